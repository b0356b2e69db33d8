/*
 * Finds the menu entry whose accelerator matches a key press and runs its activate callbacks. The
 * search walks the menu bar's children depth first, going down through cascade buttons, and parses
 * each push button's accelerator text anew on the way. It ends at the first match, so of two
 * entries with the same accelerator the earlier one wins.
 */
#include "kinetrope/window/MenuAccelerators.h"

#include <X11/Xutil.h>
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>

#include <sstream>
#include <string>

namespace {

// Only these modifiers are compared, so Caps Lock or a pressed mouse button does not prevent a
// match.
constexpr unsigned kModifiers = ControlMask | ShiftMask | Mod1Mask;

// The modifiers and key of an accelerator such as "Ctrl<Key>q" or
// "Shift Ctrl<Key>F1"; false when it is not of that form.
bool parseAccelerator(const std::string& text, unsigned* modifiers, KeySym* key)
{
    const size_t at = text.find("<Key>");
    if (at == std::string::npos) return false;
    *modifiers = 0;
    std::istringstream words(text.substr(0, at));
    std::string word;
    while (words >> word) {
        if (word == "Ctrl") {
            *modifiers |= ControlMask;
        } else if (word == "Shift") {
            *modifiers |= ShiftMask;
        } else if (word == "Alt" || word == "Meta" || word == "Mod1") {
            *modifiers |= Mod1Mask;
        } else {
            // An unknown modifier word rejects the whole accelerator, so it cannot match with
            // fewer keys than it asks for.
            return false;
        }
    }
    // Five is the length of "<Key>".
    std::istringstream rest(text.substr(at + 5));
    std::string name;
    rest >> name;
    *key = XStringToKeysym(name.c_str());
    return *key != NoSymbol;
}

bool matches(Widget entry, XKeyEvent* event)
{
    String accelerator = nullptr;
    XtVaGetValues(entry, XmNaccelerator, &accelerator, nullptr);
    unsigned modifiers = 0;
    KeySym wanted = NoSymbol;
    if (!accelerator || !parseAccelerator(accelerator, &modifiers, &wanted)) return false;
    // The modifiers must be equal: Ctrl+Shift+Q does not trigger "Ctrl<Key>q".
    if ((event->state & kModifiers) != modifiers) return false;
    KeySym lower = NoSymbol, upper = NoSymbol, pressedLower = NoSymbol;
    XConvertCase(wanted, &lower, &upper);
    // Index 0 is the key's unshifted symbol, and both sides are lowered, so "Q" and "q" in an
    // accelerator mean the same key.
    XConvertCase(XLookupKeysym(event, 0), &pressedLower, &upper);
    return lower == pressedLower;
}

bool activateIn(Widget pane, XKeyEvent* event)
{
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(pane, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; ++i) {
        Widget entry = children[i];
        // Skipping a cascade button that is unmanaged or insensitive also skips its whole submenu.
        if (!XtIsManaged(entry) || !XtIsSensitive(entry)) continue;
        if (XmIsCascadeButton(entry) || XmIsCascadeButtonGadget(entry)) {
            Widget sub = nullptr;
            XtVaGetValues(entry, XmNsubMenuId, &sub, nullptr);
            if (sub && activateIn(sub, event)) return true;
        } else if ((XmIsPushButton(entry) || XmIsPushButtonGadget(entry)) && matches(entry, event)) {
            // The callbacks get the structure a real click would give them, with the key event and
            // a click count of 1.
            XmPushButtonCallbackStruct call{XmCR_ACTIVATE, reinterpret_cast<XEvent*>(event), 1};
            XtCallCallbacks(entry, XmNactivateCallback, &call);
            return true;
        }
    }
    return false;
}

}  // namespace

bool activateMenuAccelerator(Widget menuBar, XKeyEvent* event)
{
    return menuBar && event && event->type == KeyPress && activateIn(menuBar, event);
}
