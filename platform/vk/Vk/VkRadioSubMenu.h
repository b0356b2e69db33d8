// A pull-down pane whose toggles are exclusive.
#ifndef VK_VKRADIOSUBMENU_H
#define VK_VKRADIOSUBMENU_H

#include "Vk/VkSubMenu.h"

//! Cascading pane with radio behaviour.
class VkRadioSubMenu : public VkSubMenu {
public:
    explicit VkRadioSubMenu(const char* name);
    const char* className() override;
    Boolean radioBehavior() const override { return True; }
};

#endif
