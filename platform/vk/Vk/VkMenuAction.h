// A push-button menu entry that calls an Xt callback when chosen.
#ifndef VK_VKMENUACTION_H
#define VK_VKMENUACTION_H

#include "Vk/VkMenuItem.h"

//! Menu entry that runs a callback (widget, client data, call data).
class VkMenuAction : public VkMenuItem {
public:
    VkMenuAction(const char* name, XtCallbackProc func = nullptr, XtPointer clientData = nullptr);
    const char* className() override;
    VkMenuItemType menuType() override;
    void build(Widget parentMenuWidget) override;

protected:
    //! Runs the callback; toggles pass their own call data.
    static void activateCallback(Widget w, XtPointer clientData, XtPointer callData);

    XtCallbackProc _func;
    XtPointer _clientData;
};

#endif
