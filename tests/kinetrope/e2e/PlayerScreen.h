// What a person finds on the player's window without widget names: the
// menu bar and posted menus through the window tree, the ruler by its
// height, radio entries by their indicators and texts drawn in a named
// font.
#ifndef TESTS_KINETROPE_E2E_PLAYERSCREEN_H
#define TESTS_KINETROPE_E2E_PLAYERSCREEN_H

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "ScreenDriver.h"

//! The viewable children of w, top to bottom, then left to right.
std::vector<Window> viewableChildren(Display* d, Window w);
//! The first viewable descendant of w (breadth first) of that height.
Window descendantOfHeight(Display* d, Window w, int height);

//! The posted menus (viewable override-redirect top-levels), bottom to top
//! of the stacking order.
std::vector<Window> postedMenus(const ScreenDriver& screen);

//! Menus of one player window, used with the pointer.
class PlayerMenus {
public:
    PlayerMenus(const ScreenDriver& screen, Window top) : _screen(screen), _top(top) {}

    //! Posts the pane at index (File 0, Edit 1, View 2) of the menu bar;
    //! its entries top to bottom, empty when it did not post.
    std::vector<Window> pane(int index) const;
    //! Clicks the cascade entry and answers the submenu's entries.
    std::vector<Window> cascade(Window entry) const;
    //! Clicks an entry of a posted menu; true once every menu went.
    bool choose(Window entry) const;
    //! Unposts every menu (Escape).
    bool closeAll() const;
    //! Waits for a posted menu not among before; its entries.
    std::vector<Window> awaitNewMenu(const std::vector<Window>& before) const;

private:

    const ScreenDriver& _screen;
    Window _top;
};

//! The viewable top-level window other than `except` that is no menu,
//! once it holds still; None after timeoutMs.
Window awaitDialog(const ScreenDriver& screen, Window except, int timeoutMs = 30000);
//! Waits until w's picture holds still for half a second (laid out,
//! listed).
bool awaitStill(const ScreenDriver& screen, Window w, int timeoutMs = 30000);
//! Replaces the text of a file-selection dialog's selection field (its
//! lowest field) with text and presses Return there.
void enterFileName(const ScreenDriver& screen, Window dialog, const std::string& text);

//! The entry among radio entries whose indicator differs from all the
//! others' (the set one), or -1 when not exactly one does.
int setEntry(const ScreenDriver& screen, const std::vector<Window>& entries);

//! text as the toolkit draws it in the client-side font named (a
//! fontconfig name), in foreground on background (0xRRGGBB); empty when no
//! font opens.
ScreenImage drawnText(Display* d, const char* font, const std::string& text,
                      uint32_t foreground, uint32_t background);

//! The colour most pixels of image have (a background's).
uint32_t commonestColour(const ScreenImage& image);

//! The part of image from row top down.
ScreenImage below(const ScreenImage& image, int top);

#endif
