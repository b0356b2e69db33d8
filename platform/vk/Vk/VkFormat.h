// Texts from resources and messages are never used as printf formats: each
// "%s" is replaced here by the next value, "%%" by one '%', and everything
// else is kept as written.
#ifndef VK_VKFORMAT_H
#define VK_VKFORMAT_H

#include <initializer_list>
#include <string>

//! The template with each "%s" replaced by the next value ("" when none is left).
std::string VkFormatText(const char* templ, std::initializer_list<const char*> values);

#endif
