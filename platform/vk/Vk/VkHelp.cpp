/*
 * Turns a help key into text from the message resources and shows it in the shared information
 * dialog. VkHelpText composes the body, VkHelpMsg adds the title and posts it, and
 * VkHelpAnswerForWidget picks the key by climbing the widget tree.
 */
#include "Vk/VkHelp.h"

#include "Vk/VkFormat.h"
#include "Vk/VkInfoDialog.h"
#include "Vk/VkResource.h"

namespace {
const char* helpTextFor(const char* key)
{
    // A null or empty key counts as having no text, so ".helpText" alone is never looked up.
    if (!key || !*key) return nullptr;
    return VkGetMessageText((std::string(key) + ".helpText").c_str());
}
}  // namespace

std::string VkHelpText(const char* key, const char* extra)
{
    std::string text;
    if (const char* found = helpTextFor(key)) {
        text = found;
    } else {
        const char* templ = VkGetMessageText("noHelpAvailable");
        text = VkFormatText(templ ? templ : "No help is available for \"%s\".", {key ? key : ""});
    }
    if (extra && *extra) text += std::string("\n\n") + extra;
    return text;
}

bool VkHelpMsg(const char* key, const char* book, const char* extra)
{
    // Asked separately, because VkHelpText returns a message even when there is no help.
    bool found = helpTextFor(key) != nullptr;
    std::string text = VkHelpText(key, extra);
    std::string titleKey = std::string(key ? key : "") + ".helpTitle";
    const char* title = VkGetMessageText(titleKey.c_str());
    if (!title) title = VkGetMessageText("helpTitle");
    std::string fullTitle = title ? title : "Help";
    if (book && *book) fullTitle += std::string(": ") + book;
    VkInfoDialog* dialog = getTheInfoDialog();
    dialog->setTitle(fullTitle.c_str());
    dialog->postText(text.c_str());
    return found;
}

bool VkHelpAnswerForWidget(Widget w)
{
    // If button "apply" has no text but its parent "printForm" does, the key becomes "printForm".
    for (Widget p = w; p; p = XtParent(p)) {
        if (helpTextFor(XtName(p))) return VkHelpMsg(XtName(p));
    }
    // Falls back to the starting widget's name, so the no-help message names what the user picked.
    return VkHelpMsg(w ? XtName(w) : nullptr);
}
