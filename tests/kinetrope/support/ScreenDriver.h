// A person at the screen, for tests of programs in processes of their own:
// finds their windows by title, looks at them (pixels read back) and uses
// pointer and keyboard through XTest. Plain Xlib: the test process needs no
// toolkit of its own.
#ifndef TESTS_KINETROPE_SUPPORT_SCREENDRIVER_H
#define TESTS_KINETROPE_SUPPORT_SCREENDRIVER_H

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

//! Pixels read back, RGB bytes row by row from the top.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    //! The colour of (x, y) as 0xRRGGBB.
    uint32_t at(int x, int y) const;
    //! Where `part` (its pixels exactly) first appears, scanning rows from
    //! the top; false when nowhere.
    bool find(const ScreenImage& part, int* x, int* y) const;
};

//! Where pixels of one kind show in an image: the smallest rectangle that
//! holds them all, and how many there are (width x height when they fill it).
struct PixelBox {
    int x = -1, y = -1, width = 0, height = 0;
    long count = 0;
};

//! The box of the pixels of image (colours as 0xRRGGBB) that match.
PixelBox boxOfPixels(const ScreenImage& image, bool (*matches)(uint32_t colour));

//! A window's place on the screen.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ScreenDriver {
public:
    //! Opens DISPLAY; X errors about windows that went away are ignored.
    ScreenDriver();
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    Display* display() const { return _display; }

    //! The viewable window whose name (WM_NAME) is title, searched from the
    //! root; None when there is none.
    Window windowNamed(const std::string& title) const;
    //! Waits for it; None after timeoutMs.
    Window awaitWindow(const std::string& title, int timeoutMs = 30000) const;
    //! Waits until no viewable window has that name.
    bool awaitGone(const std::string& title, int timeoutMs = 30000) const;
    //! The window's rectangle in root coordinates.
    ScreenRect placeOf(Window w) const;

    //! The pixels of w (on the screen: what overlaps it shows too).
    ScreenImage grab(Window w) const;
    //! Waits until the picture `part` shows in w; its place there in x, y.
    bool awaitPicture(Window w, const ScreenImage& part, int* x = nullptr, int* y = nullptr,
                      int timeoutMs = 30000) const;

    //! Moves the pointer to (x, y) of w.
    void pointerTo(Window w, int x, int y) const;
    //! Presses or releases a button where the pointer is.
    void button(unsigned button, bool press) const;
    //! Moves to (x, y) of w and clicks there.
    void click(Window w, int x, int y, unsigned button = 1) const;
    //! Presses at (x0, y0) of w, moves in steps to (x1, y1) and releases.
    void drag(Window w, int x0, int y0, int x1, int y1, unsigned button = 1) const;
    //! Presses and releases a key, holding the modifiers (ShiftMask,
    //! ControlMask, Mod1Mask) meanwhile.
    void key(unsigned long keysym, unsigned modifiers = 0) const;
    //! Types text, a key a character.
    void type(const std::string& text) const;
    //! Gives w the keyboard focus.
    void focus(Window w) const;
    //! Waits until the server has handled every request sent so far.
    void sync() const;

private:
    Display* _display = nullptr;
};

//! The children of w, lowest in the stacking order first; empty when w is
//! gone.
std::vector<Window> childWindows(Display* d, Window w);
//! Whether w is mapped and all its ancestors are; its attributes in a.
bool isViewable(Display* d, Window w, XWindowAttributes* a);

//! Frame `index` of a file of raw RGB frames of the given size (ffmpeg's
//! "-f rawvideo -pix_fmt rgb24"); empty on failure.
ScreenImage readRgbFrame(const std::string& path, int width, int height, int index = 0);

#endif
