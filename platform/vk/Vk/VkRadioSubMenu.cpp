/*
 * A VkSubMenu that differs in its class name and in reporting radio behaviour.
 */
#include "Vk/VkRadioSubMenu.h"

VkRadioSubMenu::VkRadioSubMenu(const char* name) : VkSubMenu(name) {}

const char* VkRadioSubMenu::className() { return "VkRadioSubMenu"; }
