// A Motif window's menus and dialogs used from outside as a person uses them
// with the keyboard, looking before each next key: a key sent before the
// toolkit took the previous one in may go elsewhere.
#ifndef TESTS_KINETROPE_E2E_MENUDRIVER_H
#define TESTS_KINETROPE_E2E_MENUDRIVER_H

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "ScreenDriver.h"
#include "WindowProbe.h"

class MenuDriver {
public:
    //! The menus of the main window whose shell is `shell`.
    MenuDriver(const ScreenDriver& screen, Window shell) : _screen(screen), _shell(shell) {}

    //! Posts a pane of the menu bar: F10 highlights File, Right moves on
    //! (Left wraps round to Help), Down posts the pane. Its entries, top to
    //! bottom, once one is armed; empty (see trouble()) when it fails.
    std::vector<ChildWindow> postPane(int rightSteps);
    //! The entries of the menu posted since `before`, once one is armed.
    std::vector<ChildWindow> postedEntries(const std::vector<Window>& before);
    //! Moves the highlight down, entry by entry, until target is armed.
    bool armDownTo(const std::vector<ChildWindow>& entries, const ChildWindow& target);
    //! Presses a key and waits until entry shows armed.
    bool arm(unsigned long keysym, const ChildWindow& entry);
    //! Why the last post failed.
    const std::string& trouble() const { return _trouble; }

private:
    bool highlighted(const ChildWindow& w) const;
    std::vector<ChildWindow> lost(const char* why);

    const ScreenDriver& _screen;
    Window _shell;
    std::string _trouble;
};

//! Clicks the OK button of a message-box dialog: its buttons draw in the
//! dialog's window (no windows of their own), centred below its work area.
void clickDialogOk(const ScreenDriver& screen, Window dialog);

#endif
