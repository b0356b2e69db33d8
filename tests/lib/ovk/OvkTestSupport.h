// Shared by the display tests of the components: one message application
// per process (class "OvkTest", resources written here), event pumping with
// deadlines, harness windows, real pointer and keys through XTest, and
// pixels read back from windows.
#ifndef TESTS_LIB_OVK_OVKTESTSUPPORT_H
#define TESTS_LIB_OVK_OVKTESTSUPPORT_H

#include <X11/Intrinsic.h>

#include <functional>
#include <string>

class VkMsgApp;
class VkSimpleWindow;

namespace ovktest {

//! The process's application ("OvkTest" class), made on first use.
VkMsgApp* app();
//! Processes events until pred holds or timeoutMs passes; returns pred().
bool runUntil(const std::function<bool()>& pred, int timeoutMs = 10000);
//! Processes the events that arrive within ms.
void runFor(int ms);
//! Waits until the server has turned every request sent so far (XTest input
//! included) into events and all X events have been handled, however loaded
//! the machine.
void settle();

//! A top-level window at a fixed place whose view is a form to build in.
class Harness {
public:
    Harness(const char* name, int width, int height);
    ~Harness();
    //! The form that holds the components under test.
    Widget form() const { return _form; }
    //! The window.
    VkSimpleWindow* window() const { return _window; }
    //! Realizes and shows the window (its pixels kept off screen when the
    //! server can) and waits until it and w (default: the form) are viewable.
    void show(Widget w = nullptr);

private:
    VkSimpleWindow* _window;
    Widget _form;
};

//! Whether w is realized and mapped on the screen.
bool isViewable(Widget w);
//! Moves the pointer to (x, y) of w (the middle when x or y is -1); the
//! move has been handled when this returns.
void pointerTo(Widget w, int x = -1, int y = -1);
//! The same move, its events left for the caller's event loop: for a caller
//! inside a loop of the code under test that must see them itself.
void pointerToRaw(Widget w, int x = -1, int y = -1);
//! Presses or releases a pointer button where the pointer is, handled on
//! return.
void pointerButton(unsigned button, bool press);
//! Moves to the middle of w and clicks.
void clickWidget(Widget w, unsigned button = 1);
//! Types text into whatever has the keyboard focus.
void typeText(const char* text);
//! Presses and releases one key (a keysym).
void typeKey(unsigned long keysym);
//! Chooses item of an option menu: press on the menu, release on the item.
void chooseOption(Widget optionMenu, Widget item);

//! The colour (0xRRGGBB) of pixel (x, y) of w's window.
unsigned long pixelAt(Widget w, int x, int y);
//! How many pixels of w's area have the colour rgb.
int countColor(Widget w, unsigned long rgb);
//! The colour (0xRRGGBB) of a pixel value in w's colormap.
unsigned long rgbOf(Widget w, unsigned long pixel);

//! The text of a compound-string resource of w (separators as new-lines).
std::string compoundText(Widget w, const char* resource);
//! The text of a text field.
std::string fieldText(Widget textField);

//! Makes a temporary folder and returns its path.
std::string makeTempDir();

}  // namespace ovktest

#endif
