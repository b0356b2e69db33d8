/*
 * Expands a template in a single pass, so a "%s" inside an inserted value stays as it is: "%s:
 * 100%%" with {"disk"} gives "disk: 100%".
 */
#include "Vk/VkFormat.h"

std::string VkFormatText(const char* templ, std::initializer_list<const char*> values)
{
    std::string out;
    if (!templ) return out;
    auto next = values.begin();
    for (const char* p = templ; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next != values.end()) {
                // A null value adds nothing but still uses up its "%s".
                if (*next) out += *next;
                ++next;
            }
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
