// A toggle-button menu entry.
#ifndef VK_VKMENUTOGGLE_H
#define VK_VKMENUTOGGLE_H

#include "Vk/VkMenuAction.h"

//! Menu entry with an on/off state; its callback gets XmToggleButtonCallbackStruct.
class VkMenuToggle : public VkMenuAction {
public:
    VkMenuToggle(const char* name, XtCallbackProc func = nullptr, XtPointer clientData = nullptr,
                 int initialState = -1);
    const char* className() override;
    VkMenuItemType menuType() override;
    void build(Widget parentMenuWidget) override;

    //! Shows the state without calling the callback.
    void setVisualState(Boolean state);
    //! Sets the state and calls the callback.
    void setStateAndNotify(Boolean state);
    //! The current state.
    Boolean getState();

private:
    Boolean _state;
};

#endif
