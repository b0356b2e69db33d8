// A pull-down pane reached through a cascade button.
#ifndef VK_VKSUBMENU_H
#define VK_VKSUBMENU_H

#include "Vk/VkMenu.h"

//! Cascading pane; the base widget is the cascade button.
class VkSubMenu : public VkMenu {
public:
    explicit VkSubMenu(const char* name);
    ~VkSubMenu() override;
    const char* className() override;
    VkMenuItemType menuType() override;
    void build(Widget parentMenuWidget) override;
    //! Shows the cascade button (the pane stays reachable).
    void show() override;
    //! Hides the cascade button.
    void hide() override;
    //! Whether entries of this pane are exclusive.
    virtual Boolean radioBehavior() const { return False; }
    //! Tear-off control of the pane (XmTEAR_OFF_ENABLED or XmTEAR_OFF_DISABLED).
    void showTearOff(Boolean show);
};

#endif
