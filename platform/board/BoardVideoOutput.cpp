/*
 * Weaves decoded fields into one interlaced frame and, when drawing is on, shows that frame in an
 * X window. presentField and repeatField run on the caller's thread and only update memory and
 * counters; drainLoop, on a thread of its own, waits on _changed and draws when a counter or the
 * screen setting differs from what it drew last. _lock guards all the shared state, and drawFrame
 * lets go of it while it talks to the X server, so a slow display does not hold up the fields.
 */
#include "platform/board/BoardVideoOutput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace {

bool sameScreen(const BoardVideoOutput::Screen& a, const BoardVideoOutput::Screen& b)
{
    return a.window == b.window && a.originX == b.originX && a.originY == b.originY &&
           a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.width == b.width &&
           a.height == b.height && a.zoomNumerator == b.zoomNumerator &&
           a.zoomDenominator == b.zoomDenominator;
}

}  // namespace

BoardVideoOutput& BoardVideoOutput::instance()
{
    static BoardVideoOutput output;
    return output;
}

BoardVideoOutput::~BoardVideoOutput()
{
    // Destroying a std::thread that is still joinable would end the program, so the drawing thread
    // is stopped first.
    setDrawing(false);
}

void BoardVideoOutput::setTiming(int timing)
{
    std::lock_guard<std::mutex> hold(_lock);
    // Any value but PAL counts as NTSC.
    _timing = timing == PAL ? PAL : NTSC;
}

int BoardVideoOutput::timing()
{
    std::lock_guard<std::mutex> hold(_lock);
    return _timing;
}

double BoardVideoOutput::fieldPeriod()
{
    std::lock_guard<std::mutex> hold(_lock);
    // In nanoseconds: 20000000 for PAL, about 16683333 for NTSC.
    return _timing == PAL ? 1e9 / 50.0 : 1e9 * 1001.0 / 60000.0;
}

void BoardVideoOutput::setRecording(bool on)
{
    std::lock_guard<std::mutex> hold(_lock);
    _recording = on;
    // Switching off clears the record as well, so read it before that.
    _record.clear();
}

std::vector<BoardVideoOutput::Shown> BoardVideoOutput::recorded()
{
    std::lock_guard<std::mutex> hold(_lock);
    return _record;
}

void BoardVideoOutput::presentField(const std::vector<unsigned char>& pixels, int width,
                                    int height, int parity, int repeat, int64_t time)
{
    std::lock_guard<std::mutex> hold(_lock);
    if (_recording && width > 0 && height > 0) {
        uint32_t centre = 0;
        // The middle pixel stands for the field: in a 4 x 2 field it is row 1, column 2, at byte
        // 24.
        std::memcpy(&centre, pixels.data() + (std::size_t(height / 2) * width + width / 2) * 4, 4);
        _record.push_back(Shown{time, centre});
    }
    int frameHeight = height * repeat * 2;
    // A new size starts from a black frame, so no lines of the old size are left between the new
    // ones.
    if (width != _width || frameHeight != _height) {
        _width = width;
        _height = frameHeight;
        _frame.assign(std::size_t(_width) * _height * 4, 0);
    }
    std::size_t stride = std::size_t(width) * 4;
    for (int line = 0; line < height; ++line)
        for (int copy = 0; copy < repeat; ++copy) {
            int row = (line * repeat + copy) * 2 + parity;
            std::memcpy(_frame.data() + stride * row, pixels.data() + stride * line, stride);
        }
    // The field of parity 1 completes the frame, so the drawer is woken and the frame counted only
    // then.
    if (parity == 1) {
        ++_shown;
        _changed.notify_all();
    }
}

void BoardVideoOutput::repeatField()
{
    std::lock_guard<std::mutex> hold(_lock);
    // Two repeated fields last as long as one frame, so every second one causes a redraw.
    if (++_repeats % 2 == 0) _changed.notify_all();
}

std::vector<unsigned char> BoardVideoOutput::frame(int* width, int* height)
{
    std::lock_guard<std::mutex> hold(_lock);
    *width = _width;
    *height = _height;
    return _frame;
}

uint64_t BoardVideoOutput::framesShown()
{
    std::lock_guard<std::mutex> hold(_lock);
    return _shown;
}

BoardVideoOutput::Screen BoardVideoOutput::screen()
{
    std::lock_guard<std::mutex> hold(_lock);
    return _screen;
}

void BoardVideoOutput::setScreen(const Screen& screen)
{
    std::lock_guard<std::mutex> hold(_lock);
    _screen = screen;
    _changed.notify_all();
}

uint64_t BoardVideoOutput::framesDrawn()
{
    std::lock_guard<std::mutex> hold(_lock);
    return _drawn;
}

bool BoardVideoOutput::setDrawing(bool on)
{
    std::unique_lock<std::mutex> hold(_lock);
    if (on == _drawing) return true;
    _drawing = on;
    _changed.notify_all();
    if (on) {
        // A joinable std::thread must not be assigned over. The join is done without the lock,
        // which the old thread needs to finish.
        if (_drain.joinable()) {
            hold.unlock();
            _drain.join();
            hold.lock();
        }
        try {
            _drain = std::thread(&BoardVideoOutput::drainLoop, this);
        } catch (const std::system_error&) {
            // Out of threads or memory: no drawing, rather than an
            // exception out of the caller's thread.
            _drawing = false;
            return false;
        }
        return true;
    }
    // drainLoop must get the lock to see that _drawing is false; joining with the lock held would
    // never end.
    hold.unlock();
    if (_drain.joinable()) _drain.join();
    return true;
}

void BoardVideoOutput::drainLoop()
{
    // The thread has a connection of its own and shares none with other threads. If it cannot be
    // opened, the loop just waits until drawing is switched off.
    Display* display = XOpenDisplay(nullptr);
    std::unique_lock<std::mutex> hold(_lock);
    // A value the frame count does not start from, so the first frame is drawn whatever the count
    // is.
    uint64_t seen = ~uint64_t(0);
    uint64_t seenRepeats = 0;
    Screen drawnScreen;
    while (_drawing) {
        bool screenMoved = !sameScreen(drawnScreen, _screen);
        if (display && _screen.window != 0 && _width > 0 && (_shown != seen || _repeats / 2 != seenRepeats || screenMoved)) {
            seen = _shown;
            seenRepeats = _repeats / 2;
            drawnScreen = _screen;
            drawFrame(display);
            // The lock was free during the drawing, and a notice may have come then with nobody
            // waiting; so look again before sleeping.
            continue;
        }
        _changed.wait(hold);
    }
    hold.unlock();
    if (display) XCloseDisplay(display);
}

void BoardVideoOutput::drawFrame(void* connection)
{
    // Called with the lock held; builds the zoomed, cut picture, then draws
    // it without the lock.
    Display* display = static_cast<Display*>(connection);
    Screen s = _screen;
    // At least 1 each, since both are used as divisors.
    int n = std::max(1, s.zoomNumerator), d = std::max(1, s.zoomDenominator);
    // A size of 0 means the whole zoomed frame: 640 wide at 3/2 gives 960.
    int w = s.width > 0 ? s.width : _width * n / d;
    int h = s.height > 0 ? s.height : _height * n / d;
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> pixels(std::size_t(w) * h, 0);
    const uint32_t* source = reinterpret_cast<const uint32_t*>(_frame.data());
    for (int y = 0; y < h; ++y) {
        // Goes back from the drawn row to the frame's row: at zoom 2/1, rows 4 and 5 both show row
        // 2.
        int sy = (y - s.offsetY) * d / n;
        // The sign is tested before the division, which rounds towards zero: at 2/1, row -1 would
        // become 0 and repeat the top line. Rows outside the frame stay black.
        if (y - s.offsetY < 0 || sy >= _height) continue;
        for (int x = 0; x < w; ++x) {
            int sx = (x - s.offsetX) * d / n;
            if (x - s.offsetX < 0 || sx >= _width) continue;
            pixels[std::size_t(y) * w + x] = source[std::size_t(sy) * _width + sx];
        }
    }
    // From here on only the copies s and pixels are used, since the frame may change. drainLoop's
    // lock object still counts as the owner, so the mutex must be locked again before returning.
    _lock.unlock();
    Window window = Window(s.window);
    XWindowAttributes attributes;
    Window child;
    int x = 0, y = 0;
    // The origin is in root window coordinates, but XPutImage wants the window's own: origin
    // 300,200 with the window at 250,150 gives 50,50.
    if (XGetWindowAttributes(display, window, &attributes) &&
        XTranslateCoordinates(display, attributes.root, window, s.originX, s.originY, &x, &y,
                              &child)) {
        XImage* image = XCreateImage(display, attributes.visual, unsigned(attributes.depth),
                                     ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                                     unsigned(w), unsigned(h), 32, w * 4);
        if (image) {
            GC gc = XCreateGC(display, window, 0, nullptr);
            XPutImage(display, window, gc, image, 0, 0, x, y, unsigned(w), unsigned(h));
            XFreeGC(display, gc);
            // Otherwise XDestroyImage would free memory that belongs to the vector.
            image->data = nullptr;  // the vector owns the pixels
            XDestroyImage(image);
        }
        // Waits until the server has handled the requests, so _drawn goes up only afterwards.
        XSync(display, False);
    }
    _lock.lock();
    ++_drawn;
}
