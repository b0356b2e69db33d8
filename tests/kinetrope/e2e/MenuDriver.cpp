/*
 * Walks a window's menus by key presses and judges each step by the screen: a window whose grab
 * looks raised counts as armed. postPane goes from the menu bar to an open pane and hands over to
 * postedEntries, which reads the entries; armDownTo then works on such a list. A failure to post
 * passes through lost, which keeps the reason and returns an empty list.
 */
#include "MenuDriver.h"

#include <X11/keysym.h>

#include <algorithm>

#include "PlayerProcess.h"

std::vector<ChildWindow> MenuDriver::postPane(int rightSteps)
{
    std::vector<ChildWindow> bar = menuBarButtons(_screen.display(), _shell);
    if (bar.size() < 4) return lost("no menu bar");
    // Taken before any key, so the menu can be told as the top level that was not there yet.
    std::vector<Window> before = mappedTopLevels(_screen.display());
    // The keyboard goes to the window, whatever an earlier program left the
    // focus to.
    _screen.pointerTo(_shell, 10, 10);
    _screen.focus(_shell);
    _screen.key(XK_F10);
    size_t at = 0;
    if (!highlighted(bar[at])) return lost("F10 highlights nothing");
    for (; rightSteps != 0; rightSteps += rightSteps > 0 ? -1 : 1) {
        _screen.key(rightSteps > 0 ? XK_Right : XK_Left);
        // Adding size - 1 steps left without going below zero: in a bar of 6, Left from 0 gives (0
        // + 5) % 6 = 5.
        at = (at + (rightSteps > 0 ? 1 : bar.size() - 1)) % bar.size();
        if (!highlighted(bar[at])) return lost("the highlight does not move");
    }
    _screen.key(XK_Down);
    return postedEntries(before);
}

std::vector<ChildWindow> MenuDriver::postedEntries(const std::vector<Window>& before)
{
    Window menu = awaitNewTopLevel(_screen.display(), before);
    if (menu == None) return lost("no menu posted");
    std::vector<ChildWindow> entries;
    bool armed = waitFor([&] {
        entries = mappedLeaves(_screen.display(), menu);
        return std::any_of(entries.begin(), entries.end(),
                           [&](const ChildWindow& e) { return raised(_screen.grab(e.window)); });
    });
    return armed ? entries : lost("no entry armed");
}

bool MenuDriver::armDownTo(const std::vector<ChildWindow>& entries, const ChildWindow& target)
{
    // One look more than there are entries, so the last press is still checked.
    for (size_t presses = 0; presses <= entries.size(); ++presses) {
        if (raised(_screen.grab(target.window))) return true;
        auto armed = std::find_if(entries.begin(), entries.end(), [&](const ChildWindow& e) {
            return raised(_screen.grab(e.window));
        });
        if (armed == entries.end()) return false;
        const Window was = armed->window;
        _screen.key(XK_Down);
        // Until the old entry drops its shadow, the next look could find it again and press Down
        // once too often.
        if (!waitFor([&] { return !raised(_screen.grab(was)); })) return false;
    }
    return false;
}

bool MenuDriver::arm(unsigned long keysym, const ChildWindow& entry)
{
    _screen.key(keysym);
    return highlighted(entry);
}

bool MenuDriver::highlighted(const ChildWindow& w) const
{
    return waitFor([&] { return raised(_screen.grab(w.window)); });
}

std::vector<ChildWindow> MenuDriver::lost(const char* why)
{
    _trouble = why;
    return {};
}

void clickDialogOk(const ScreenDriver& screen, Window dialog)
{
    std::vector<ChildWindow> box = mappedChildren(screen.display(), dialog);
    if (box.empty()) return;
    // The click goes halfway between the work area's lowest edge and the dialog's: 80 and 120 give
    // y 100.
    int workBottom = 0;
    for (const ChildWindow& c : mappedChildren(screen.display(), box.front().window))
        workBottom = std::max(workBottom, c.place.y + c.place.height);
    const ScreenRect whole = screen.placeOf(dialog);
    screen.click(dialog, whole.width / 2, (workBottom + whole.height) / 2);
}
