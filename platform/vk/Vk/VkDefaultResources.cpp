#include "Vk/VkDefaultResources.h"

#include <X11/Xresource.h>

namespace {
// Xft render table with DejaVu Sans: scalable, anti-aliased and always
// installed; a plain and a bold rendition. Core-font lists stay usable
// through "fontList" resources, which Motif consults when no render table
// is given for a widget.
const char* const kDefaults[] = {
    "*renderTable: vkPlain,vkBold",
    "*renderTable.vkPlain.fontType: FONT_IS_XFT",
    "*renderTable.vkPlain.fontName: DejaVu Sans",
    "*renderTable.vkPlain.fontSize: 10",
    "*renderTable.vkBold.fontType: FONT_IS_XFT",
    "*renderTable.vkBold.fontName: DejaVu Sans",
    "*renderTable.vkBold.fontStyle: Bold",
    "*renderTable.vkBold.fontSize: 10",
    "*XmText.renderTable: vkPlain",
    "*XmTextField.renderTable: vkPlain",
    "*helpPane.labelString: Help",
    "*helpPane.mnemonic: H",
    "*helpPane*clickForHelp.labelString: Click for Help",
    "*helpPane*overview.labelString: Overview",
    "*helpPane*index.labelString: Index",
    "*helpPane*keysAndShortcuts.labelString: Keys & Shortcuts",
    "*helpPane*productInfo.labelString: Product Information",
    "*XmMessageBox.marginWidth: 12",
    "*XmMessageBox.marginHeight: 12",
    nullptr,
};
}  // namespace

void VkMergeDefaultResources(Display* display)
{
    XrmDatabase defaults = nullptr;
    for (const char* const* line = kDefaults; *line; ++line) XrmPutLineResource(&defaults, *line);
    XrmDatabase db = XrmGetDatabase(display);
    XrmCombineDatabase(defaults, &db, False);
    XrmSetDatabase(display, db);
}
