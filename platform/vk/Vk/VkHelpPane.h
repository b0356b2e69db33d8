// The Help pane of a menu bar: context help, overview, index, keys and
// product information, answered by the help module.
#ifndef VK_VKHELPPANE_H
#define VK_VKHELPPANE_H

#include "Vk/VkSubMenu.h"

//! Help pane named "helpPane".
class VkHelpPane : public VkSubMenu {
public:
    explicit VkHelpPane(const char* name = "helpPane");
    const char* className() override;
    void build(Widget parentMenuWidget) override;

private:
    static void clickForHelpCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void overviewCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void indexCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void keysCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void productInfoCallback(Widget w, XtPointer clientData, XtPointer callData);
};

#endif
