/*
 * Holds a table of X resource lines and merges it beneath whatever the display's resource database
 * already contains. The merge needs an open display and must come before the widgets and messages
 * that look these entries up; main calls it right after creating the application object.
 */
#include "terrov/app/TerrovAppDefaults.h"

#include <X11/Xresource.h>

// Also the name under which users can address the program in their own resource files, as in
// "Terrov2*basicBackground".
const char* const kTerrovAppClass = "Terrov2";

namespace {

// One resource line per entry, ended by its comma; neighbouring literals without a comma join into
// one entry, as in usage and helpText. The doubled backslash leaves a backslash and an n for Xrm
// to turn into a line break, whereas a real newline would end the value. The loose "*" binding
// matches at any depth of the widget tree.
const char* const kDefaults[] = {
    // Messages of the top-level window.
    "*noGLX: This display has no OpenGL (GLX) support; the map viewer cannot run on it.",
    "*usage: Usage: terrov [configuration.terrov]\\n"
    "Give at most one configuration file; the File menu opens others.",
    "*noCopy: There is no map in this window to copy.",
    "*noReopen: No file has been opened in this window yet.",
    "*Help_popup*title: Viewer Help",
    "*viewer*helpText: Viewing the map\\n\\n"
    "Button 1 rotates the map, button 2 (or Ctrl + button 1) pans it,\\n"
    "Ctrl + button 2 or the mouse wheel moves it nearer or farther.\\n"
    "Esc switches between viewing and pointing at regions.\\n"
    "The wheels of the frame rotate and zoom; Home returns to the start.\\n"
    "The slider beside the map scales the heights of the blocks.",
    // Messages of the components.
    "*animateNeedsPoints: Draw a path of at least two points before animating.",
    "*pathNeedsPoints: The path needs at least two points.",
    "*ovkNoManual: The user guide is not installed.",
    "*cfOutOfColors: The display has run out of colours; some are shown in black.",
    "*ovkVarSearchBadNumber: \"%s\" is not a number.",
    "*ovkVarSearchBadPattern: The %s row's pattern \"%s\" cannot be used (%s): nothing of that row is applied.",
    "*badLowSummDataColor: The colour \"%s\" of lowSummDataColor cannot be read; white is used.",
    "*badHighSummDataColor: The colour \"%s\" of highSummDataColor cannot be read; red is used.",
    // The File menu.
    "*filePane2.labelString: File",
    "*filePane2.mnemonic: F",
    "*openButton2.labelString: Open...",
    "*openButton2.mnemonic: O",
    "*openOtherButton.labelString: Open Other...",
    "*reopenButton.labelString: Reopen",
    "*reopenButton.mnemonic: R",
    "*copyOtherButton.labelString: Copy Other",
    "*closeButton2.labelString: Close",
    "*closeButton2.mnemonic: C",
    "*exitButton2.labelString: Exit",
    "*exitButton2.mnemonic: x",
    // The viewer's menus.
    "*adjustPane.labelString: Adjust",
    "*adjustPane.mnemonic: A",
    "*filterPanel.labelString: Filter Panel...",
    "*showWindowDecorationButton.labelString: Window Decoration",
    "*showVerticalSlidersButton.labelString: Vertical Sliders",
    "*showDiscretePointsButton.labelString: Discrete Data Points",
    "*useRandomColorsButton.labelString: Random Colors",
    "*displayXYcoordsButton.labelString: X/Y Coordinates",
    "*trackPane.labelString: Track",
    "*trackPane.mnemonic: T",
    "*syncTerrovSlidersButton.labelString: Synchronize Sliders",
    // The viewer's selection view.
    "*selectionInfo*ovkSelectionLabel.labelString: Selected region",
    // Looks: readable text fields that pass for labels, bold labels, the
    // summary colours.
    "*basicBackground: #C8C8C8",
    "*readOnlyBackground: #E6E6E6",
    "*boldLabelFont: vkBold",
    "*lowSummDataColor: white",
    "*highSummDataColor: red",
    nullptr,
};

}  // namespace

void terrovMergeAppDefaults(Display* display)
{
    XrmDatabase defaults = nullptr;
    // The first call creates the database, since defaults starts null. The loop ends at the null
    // entry, so new lines must go before it.
    for (const char* const* line = kDefaults; *line; ++line) XrmPutLineResource(&defaults, *line);
    XrmDatabase db = XrmGetDatabase(display);
    // False keeps the display's value where both have the same specifier: a user's
    // "*lowSummDataColor: yellow" survives the white here. A more specific user entry is kept
    // beside the default and wins at lookup. The call also consumes defaults, which must not be
    // used or destroyed afterwards.
    XrmCombineDatabase(defaults, &db, False);
    // Needed when the display had no database: db was null and now names the merged one.
    XrmSetDatabase(display, db);
}
