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
    // The Help entries live in the pulldown "helpPanePane", which Motif
    // makes a child of the menu bar, not of the "helpPane" cascade.
    "*helpPanePane.clickForHelp.labelString: Click for Help",
    "*helpPanePane.overview.labelString: Overview",
    "*helpPanePane.index.labelString: Index",
    "*helpPanePane.keysAndShortcuts.labelString: Keys and Shortcuts",
    "*helpPanePane.productInfo.labelString: Product Information",
    "*helpPanePane.ovkManualButton.labelString: User Guide",
    "*productInfoTitle: Product Information",
    "*noHelpAvailable: No help has been written for this yet.",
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
