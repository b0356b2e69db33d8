#include "kinetrope/moviecopy/ErrorPost.h"

#include <string>
#include <vector>

#include "Vk/VkDialogManager.h"
#include "Vk/VkFormat.h"
#include "Vk/VkResource.h"

void postErrorWithExtraText(VkDialogManager* dialog, const char* resourceName,
                            const char* fallback, int32_t count, const char** extraTexts)
{
    if (!dialog) return;
    const char* message = resourceName ? VkGetResource(resourceName, resourceName) : nullptr;
    if (!message) message = fallback;
    if (!message) return;
    std::vector<const char*> details;
    for (int32_t i = 0; i < count; ++i) {
        const char* text = extraTexts ? extraTexts[i] : nullptr;
        details.push_back(text ? text : "Unknown Error");
    }
    // Resource texts can be set by any client of the display: they take
    // values by "%s" substitution only, never as a printf format.
    std::string text;
    switch (details.size()) {
    case 0: text = VkFormatText(message, {}); break;
    case 1: text = VkFormatText(message, {details[0]}); break;
    case 2: text = VkFormatText(message, {details[0], details[1]}); break;
    case 3: text = VkFormatText(message, {details[0], details[1], details[2]}); break;
    default: text = message; break;
    }
    // A message "xMsg" whose poster set no title is titled by "xTitle"
    // when the defaults have one, rather than by the dialog's bare kind.
    const std::string key = resourceName ? resourceName : "";
    const std::string titleKey =
        key.size() > 3 && key.compare(key.size() - 3, 3, "Msg") == 0
            ? key.substr(0, key.size() - 3) + "Title"
            : std::string();
    const bool ownTitle = !dialog->title() && !titleKey.empty() && VkGetMessageText(titleKey.c_str());
    if (ownTitle) dialog->setTitle(titleKey.c_str());
    dialog->postText(text.c_str());
    if (ownTitle) dialog->setTitle(nullptr);
}
