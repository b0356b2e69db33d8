// A label entry: text that cannot be chosen.
#ifndef VK_VKMENULABEL_H
#define VK_VKMENULABEL_H

#include "Vk/VkMenuItem.h"

//! Label entry.
class VkMenuLabel : public VkMenuItem {
public:
    explicit VkMenuLabel(const char* name);
    const char* className() override;
    VkMenuItemType menuType() override;
    void build(Widget parentMenuWidget) override;
};

#endif
