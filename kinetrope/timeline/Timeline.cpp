/*
 * Paints the ruler in layers and converts between movie times and pixel columns. The background
 * pixmap is redrawn when the size or the movie changes; showView copies part of it to the window,
 * then draws the selection and the marker straight onto the window. The pixmap's id is kept in the
 * drawing area's user data, which allocation, painting and freeing all go through. Nothing is
 * painted and no announced time is taken until buildBackgroundPixmap has run through once and set
 * _ready.
 */
#include "kinetrope/timeline/Timeline.h"

#include <X11/cursorfont.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>

#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "platform/mediaparams/ImageParams.h"

const char* const Timeline::currentTimeChangedCallback = "currentTimeChangedCallback";
const char* const Timeline::selectionChangedCallback = "selectionChangedCallback";

namespace {
const char* const kColorResources[] = {"basicBackground", "checkColor", "radioColor",
                                       "textFieldBackground", "textForeground"};
const char kFontName[] = "-*-clean-medium-r-*-*-8-*-*-*-*-70-*";
const char kFallbackFont[] = "fixed";
constexpr int kMargin = 4;  // columns left free at each end
}  // namespace

Timeline::Timeline(const char* name, Widget parent, Composition* document)
    : TimelineUI(name, parent), _document(document)
{
    // The ruler listens to its own announcements, so a selection sent out by the mouse handlers
    // comes back here and repaints the window.
    addCallback(currentTimeChangedCallback, this,
                static_cast<VkCallbackMethod>(&Timeline::newCurrentTime_CB));
    addCallback(selectionChangedCallback, this,
                static_cast<VkCallbackMethod>(&Timeline::newSelection_CB));
}

Timeline::Timeline(const char* name) : TimelineUI(name) {}

Timeline::~Timeline()
{
    // Null when the ruler was built by name alone; no server resource exists then. The context and
    // the font are tested separately, as widgets that were never realized have neither.
    if (_timelinepixmap) {
        freeBackgroundPixmap();
        Display* display = XtDisplay(_timelinepixmap);
        if (_gc) XFreeGC(display, _gc);
        if (_font) XFreeFont(display, _font);
    }
}

const char* Timeline::className() { return "Timeline"; }

void Timeline::afterRealizeHook()
{
    // The order matters: setupGC reads the background colour and the font, the cursor and the
    // pixmap need the window, and buildBackgroundPixmap draws with the context.
    setupColors();
    setupFonts();
    setupGC();
    Display* display = XtDisplay(_timelinepixmap);
    XDefineCursor(display, XtWindow(_timelinepixmap), XCreateFontCursor(display, XC_xterm));
    allocBackgroundPixmap();
    buildBackgroundPixmap();
}

void Timeline::setupColors()
{
    Display* display = XtDisplay(_timelinepixmap);
    int screen = DefaultScreen(display);
    Colormap colormap = DefaultColormap(display, screen);
    String appName = nullptr, appClass = nullptr;
    XtGetApplicationNameAndClass(display, &appName, &appClass);
    for (int i = 0; i < COLOR_COUNT; ++i) {
        const char* value = XGetDefault(display, appName, kColorResources[i]);
        XColor exact;
        // A resource that is unset, or whose colour cannot be allocated, falls through to white
        // for the background and black for the rest.
        if (value && XAllocNamedColor(display, colormap, value, &_colors[i], &exact)) continue;
        _colors[i].pixel =
            i == BASIC_BACKGROUND ? WhitePixel(display, screen) : BlackPixel(display, screen);
        // Only the pixel is set at this point; the query fills in the matching red, green and
        // blue.
        XQueryColor(display, colormap, &_colors[i]);
    }
}

// The ruler draws no text: the font only furnishes the drawing context, so a
// missing one quietly gives way to "fixed".
void Timeline::setupFonts()
{
    Display* display = XtDisplay(_timelinepixmap);
    _font = XLoadQueryFont(display, kFontName);
    if (!_font) _font = XLoadQueryFont(display, kFallbackFont);
}

void Timeline::setupGC()
{
    XGCValues values;
    unsigned long mask = GCForeground;
    values.foreground = _colors[BASIC_BACKGROUND].pixel;
    // With neither font loaded the mask leaves GCFont out, and values.font is not read.
    if (_font) {
        values.font = _font->fid;
        mask |= GCFont;
    }
    _gc = XCreateGC(XtDisplay(_timelinepixmap), XtWindow(_timelinepixmap), mask, &values);
}

Pixmap Timeline::storedPixmap() const
{
    // The resource holds a pointer, and the pixmap's integer id travels inside it; a null pointer
    // reads back as None.
    XtPointer data = nullptr;
    XtVaGetValues(_timelinepixmap, XmNuserData, &data, nullptr);
    return static_cast<Pixmap>(reinterpret_cast<uintptr_t>(data));
}

void Timeline::freeBackgroundPixmap()
{
    Pixmap pixmap = storedPixmap();
    if (pixmap != None) XFreePixmap(XtDisplay(_timelinepixmap), pixmap);
    // Emptying the slot keeps a later call from freeing the same pixmap twice.
    XtVaSetValues(_timelinepixmap, XmNuserData, nullptr, nullptr);
}

void Timeline::allocBackgroundPixmap()
{
    Display* display = XtDisplay(_timelinepixmap);
    // Xt writes through these addresses in the resource's own size, so they must be Dimension and
    // not int.
    Dimension width = 0, height = 0;
    XtVaGetValues(_timelinepixmap, XmNwidth, &width, XmNheight, &height, nullptr);
    _width = width;
    // X refuses a pixmap with a zero side, hence at least 1 each way, while _width keeps the real
    // value for the column arithmetic.
    Pixmap pixmap =
        XCreatePixmap(display, XtWindow(_timelinepixmap), std::max<Dimension>(width, 1),
                      std::max<Dimension>(height, 1),
                      static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))));
    // The server never clears the window between exposes: the pixmap paints it.
    XSetWindowBackgroundPixmap(display, XtWindow(_timelinepixmap), None);
    // This overwrites the slot without freeing an earlier pixmap, so resize calls
    // freeBackgroundPixmap first.
    XtVaSetValues(_timelinepixmap, XmNuserData, reinterpret_cast<XtPointer>(pixmap), nullptr);
}

void Timeline::buildBackgroundPixmap()
{
    Pixmap pixmap = storedPixmap();
    if (!XtIsManaged(_timelinepixmap) || pixmap == None || !_gc) return;
    Display* display = XtDisplay(_timelinepixmap);
    XSetForeground(display, _gc, _colors[BASIC_BACKGROUND].pixel);
    XFillRectangle(display, pixmap, _gc, 0, 0, _width, GLOBAL_HEIGHT);
    // The bar runs between the margins: on a ruler 208 wide, from column 4 to column 204. For an
    // empty movie both ends are 4 and the bar has no width.
    int start = columnOf(0, movieScale());
    int end = columnOf(movieDuration(), movieScale());
    XSetForeground(display, _gc, _colors[FIELD_BACKGROUND].pixel);
    XFillRectangle(display, pixmap, _gc, start, (GLOBAL_HEIGHT - HEIGHT) / 2,
                   static_cast<unsigned>(std::max(end - start, 0)), HEIGHT);
    // The window has no background, so this erases nothing; True makes the server send an expose
    // event, and the new picture arrives through expose and showView.
    XClearArea(display, XtWindow(_timelinepixmap), 0, 0, _width, GLOBAL_HEIGHT, True);
    _ready = true;
}

void Timeline::showView(int x, int y, int width, int height)
{
    if (!_ready) return;
    Display* display = XtDisplay(_timelinepixmap);
    Window window = XtWindow(_timelinepixmap);
    // The copy wipes the old marker and selection inside the rectangle. Both are then drawn at
    // full size, not clipped to it, with the marker last so that it stays on top.
    XCopyArea(display, storedPixmap(), window, _gc, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height), x, y);
    MediaSelection* selection = _document ? _document->getGlobalSelection() : nullptr;
    if (selection) {
        auto scale = static_cast<uint32_t>(selection->GetSelectionTimeScale());
        int from = columnOf(selection->GetSelectionStart(), scale);
        int to =
            columnOf(selection->GetSelectionStart() + selection->GetSelectionDuration(), scale);
        XSetForeground(display, _gc, _colors[RADIO_COLOR].pixel);
        XFillRectangle(display, window, _gc, from, (GLOBAL_HEIGHT - HEIGHT) / 2,
                       static_cast<unsigned>(std::max(to - from, 0)), HEIGHT);
    }
    showCurrentTime();
}

void Timeline::showCurrentTime()
{
    if (!_ready) return;
    Display* display = XtDisplay(_timelinepixmap);
    Dimension height = 0;
    XtVaGetValues(_timelinepixmap, XmNheight, &height, nullptr);
    int column = columnOf(_currentTime, _currentTimeScale);
    XSetForeground(display, _gc, _colors[CHECK_COLOR].pixel);
    XDrawLine(display, XtWindow(_timelinepixmap), _gc, column, 0, column, height);
    // Remembers what is on the screen, so that newCurrentTime_CB knows which column to wipe.
    _markerX = column;
}

void Timeline::expose(XEvent* event)
{
    if (!XtIsRealized(_timelinepixmap)) return;
    const XExposeEvent& e = event->xexpose;
    showView(e.x, e.y, e.width, e.height);
}

void Timeline::resize()
{
    // A resize can arrive before the window or the context exists; afterRealizeHook then makes the
    // first pixmap at the size found at that time.
    if (!XtIsRealized(_timelinepixmap) || !_gc) return;
    freeBackgroundPixmap();
    allocBackgroundPixmap();
    buildBackgroundPixmap();
}

void Timeline::newSelection_CB(VkCallbackObject*, void*, void*)
{
    showView(0, 0, _width, GLOBAL_HEIGHT);
}

void Timeline::newTrackStructure_CB(VkCallbackObject*, void*, void*) { buildBackgroundPixmap(); }

void Timeline::newCurrentTime_CB(VkCallbackObject*, void*, void* callData)
{
    // During a drag the marker follows the pointer, so times announced meanwhile, the ruler's own
    // included, are dropped.
    if (!_ready || _dragging) return;
    auto* t = static_cast<MediaTime_CBStruct*>(callData);
    if (_markerX == -1 || !t) {
        showView(0, 0, _width, GLOBAL_HEIGHT);
        return;
    }
    int column = columnOf(t->time, t->timeScale);
    _currentTime = t->time;
    _currentTimeScale = t->timeScale;
    // The time is stored before this test, so a step smaller than one column is kept even though
    // nothing is redrawn.
    if (column == _markerX) return;
    int from = std::min(column, _markerX);
    // The strip includes both the old and the new column: a move from 40 to 43 repaints four
    // columns from 40 on.
    showView(from, 0, std::abs(column - _markerX) + 1, GLOBAL_HEIGHT);
}

int Timeline::timeToXValue(int64_t t, uint32_t scale, int64_t duration, uint32_t durationScale)
{
    // An empty movie has no length to divide by: everything sits at the start.
    if (duration <= 0 || scale == 0) return kMargin;
    // The two scales may differ: on a width of 208, time 90 in scale 30 of a movie of 6000 in
    // scale 600 is 3 of 10 seconds, so 60 of the 200 usable columns, and the result is 64.
    float x = kMargin + static_cast<float>(_width - 2 * kMargin) * static_cast<float>(t) *
                            static_cast<float>(durationScale) /
                            (static_cast<float>(duration) * static_cast<float>(scale));
    // Converting a float beyond the range of int is undefined. The negated test also catches NaN,
    // which goes to the low limit.
    if (!(x > -1e9f && x < 1e9f)) return x > 0 ? 1000000000 : -1000000000;
    return static_cast<int>(x);
}

int64_t Timeline::xValueToTime(int x)
{
    // Leaves no usable column, and the division below would be by zero or less.
    if (_width <= 2 * kMargin) return 0;
    int64_t duration = movieDuration();
    if (x < kMargin) return 0;
    if (x >= _width - kMargin) return duration;
    float raw = static_cast<float>(x - kMargin) * static_cast<float>(duration) /
                static_cast<float>(_width - 2 * kMargin);
    auto t = static_cast<int64_t>(raw);
    double rate = _document ? _document->getImageRate() : 0.0;
    if (_document && _document->getNumTracksOfType(DM_IMAGE) >= 1 && rate > 0.0) {
        // Length of a frame in movie units, used to round to the nearest frame: at scale 600 and
        // rate 24 it is 25, so 130 snaps to 125 and 140 to 150.
        auto frame = static_cast<float>(movieScale() / rate);
        auto frames = static_cast<int64_t>(static_cast<float>(t) / frame + 0.5f);
        t = static_cast<int64_t>(static_cast<float>(frames) * frame);
    }
    // Rounding up can pass the end when the length is not a whole number of frames: with frames of
    // 25 and a duration of 615, 613 snaps to 625 and is cut to 615.
    return clampToMovie(t);
}

int Timeline::columnOf(int64_t t, uint32_t scale)
{
    return timeToXValue(t, scale, movieDuration(), movieScale());
}

int64_t Timeline::movieDuration() { return _document ? _document->getDuration() : 0; }

uint32_t Timeline::movieScale() { return _document ? _document->getTimeScale() : 600; }

int64_t Timeline::clampToMovie(int64_t t)
{
    return std::max<int64_t>(0, std::min(t, movieDuration()));
}
