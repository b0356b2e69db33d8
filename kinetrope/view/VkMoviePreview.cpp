/*
 * Shows a movie by binding a playback engine to an OpenGL drawing area centred in a form. The form
 * is made at construction, but the player needs a realized window and a GL context, so it is bound
 * after realization and _bound guards the calls that need it. Engine events arrive through a file
 * descriptor watched by Xt; readEvents turns them into time and stop notices. Hiding replaces a
 * board engine with the software one and showing tries to swap it back, with _pendingFrame
 * carrying the position across. Teardown goes from input to player, then context, then widget.
 */
#include "kinetrope/view/VkMoviePreview.h"

#include <Xm/Form.h>

#include <algorithm>
#include <string>

#include "Vk/VkApp.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkFormat.h"
#include "Vk/VkGuard.h"
#include "Vk/VkResource.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/view/LiveViews.h"
#include "kinetrope/widgets/GLwDrawingArea.h"
#include "movie/api/MV2preview.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MV2player.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

const char* const kSyncErrorText =
    "Frame Error: 'Play Every Frame' is specified\t\tand one was dropped or repeated";

const char* const kFrameErrorText = "Frame Error: frame %s of the movie cannot be read.\n\n%s";

// Frame shown, stopped, error and slow play.
constexpr int kEventMask = 30;
// The error code that readEvents answers with the synchronization text instead of the frame error.
constexpr int kSyncError = 69;

}  // namespace

VkMoviePreview::VkMoviePreview(const char* name, Widget parent, Composition* document,
                               double zoom, bool useHardware)
    : VkTimeBasedMediaPreview(name, document)
{
    // The zoom and engine choice are stored first and init follows, because create already sizes
    // the drawing area from _zoom and tests _glWidget.
    _zoom = zoom;
    _useHardware = useHardware;
    init();
    create(parent);
}

VkMoviePreview::VkMoviePreview(const char* name, Widget parent, const char* fileName,
                               double zoom, bool useHardware)
    : VkTimeBasedMediaPreview(name, fileName)
{
    _zoom = zoom;
    _useHardware = useHardware;
    init();
    create(parent);
}

void VkMoviePreview::init()
{
    _playSelectionOnly = false;
    _glWidget = nullptr;
    _glxContext = nullptr;
    _softwareWhileHidden = false;
    _player = nullptr;
    _playing = false;
    _bound = false;
    _minZoom = 0.1;
    _maxZoom = 4.0;
    _lastFrame = -1;
    _seekFrame = -1;
    _eventInput = 0;
    _pendingFrame = -1;
    _downX = 0;
    _downFrame = 0;
    _dragging = false;
    _jogFramesPerPixel = 0.25f;
    _jogEnabled = 1;
    _shownCursor = None;
    _cursorsMade = false;
    _frameErrorShown = false;
    // From here on other views can find this one, although it does not count as showing a movie
    // until _bound is true.
    liveViews().insert(this);
}

VkMoviePreview::~VkMoviePreview()
{
    // Leaving the set comes first, so that no other view finds this one half destroyed or leaves
    // events in the queue for it.
    liveViews().erase(this);
    destroyPlaybackInstance(false);
    if (_cursorsMade && _baseWidget) _cursors.destroy(XtDisplay(_baseWidget));
    if (_baseWidget) {
        XtRemoveEventHandler(_baseWidget, StructureNotifyMask, False, moveCallback, this);
        XtRemoveEventHandler(_baseWidget, StructureNotifyMask, False, viewConfiguredCallback, this);
    }
}

const char* VkMoviePreview::className() { return "VkMoviePreview"; }

Widget VkMoviePreview::shell() const
{
    Widget w = _baseWidget;
    while (w && !XtIsShell(w)) w = XtParent(w);
    return w;
}

void VkMoviePreview::create(Widget parent)
{
    // Sized by the view alone: a picture smaller than the view (the drawing
    // area) does not shrink it.
    _baseWidget = XtVaCreateWidget(_name, xmFormWidgetClass, parent, XmNresizePolicy, XmRESIZE_NONE,
                                   nullptr);
    XtAddEventHandler(_baseWidget, StructureNotifyMask, False, viewConfiguredCallback, this);
    installDestroyHandler();
    XtAddEventHandler(_baseWidget, StructureNotifyMask, False, moveCallback, this);
    // Moving the window changes the view's place on the screen without changing its place in its
    // parent, so the shell has to be watched as well.
    if (Widget s = shell()) XtAddEventHandler(s, StructureNotifyMask, False, moveCallback, this);
    // A click or drag beside the picture acts as one on it.
    addMouseHandlers(_baseWidget);
    // The view is not realized yet, so the GL context is left to the drawing area's init callback.
    createGlWidget(false);
}

void VkMoviePreview::getMovieSize(int* width, int* height)
{
    // The view asks for at least 160 x 120, even for a tiny movie or one without images.
    imageSize(width, height);
    *width = std::max(*width, 160);
    *height = std::max(*height, 120);
}

void VkMoviePreview::imageSize(int* width, int* height)
{
    int w = 0, h = 0;
    // Without a composition the track count is 0, so the result is 0 x 0, which sizeDrawingArea
    // takes as having no picture.
    MVid movie = _composition ? _composition->getMovie() : 0;
    int tracks = _composition ? _composition->getNumTracks() : 0;
    for (int i = 0; i < tracks; ++i) {
        MVid track = 0;
        if (mvFindTrackByIndex(movie, i, &track) != 0 || mvGetTrackMedium(track) != DM_IMAGE) {
            continue;
        }
        // Width and height are maximized separately: tracks of 320 x 240 and 200 x 300 give 320 x
        // 300.
        w = std::max(w, mvGetImageWidth(track));
        h = std::max(h, mv2GetImageActualHeight(track));
    }
    *width = w;
    *height = h;
}

// The engine fits the picture to its window: the drawing area is the
// picture's own size at the zoom, so that 100% shows the movie pixel for
// pixel, and it sits centred in the view, which the minimum size or a wider
// window makes larger. Without images the area is the whole view.
void VkMoviePreview::sizeDrawingArea()
{
    if (!_glWidget) return;
    int w = 0, h = 0;
    getMovieSize(&w, &h);
    int pictureWidth = 0, pictureHeight = 0;
    imageSize(&pictureWidth, &pictureHeight);
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        pictureWidth = w;
        pictureHeight = h;
    }
    // Sizes are cut to whole pixels and kept at 1 or more, since X does not allow a window of zero
    // width or height. A 100 x 80 picture at zoom 1.0 gets an area of that size in a view that
    // asks for 160 x 120.
    auto zoomed = [this](int side) { return static_cast<Dimension>(std::max(1.0, side * _zoom)); };
    // The view's form asks for the movie's size too: the window's form
    // keeps the size a child last asked for, and after a zoom that the
    // menus or controls made wider, a window without them would shrink
    // back to it.
    XtVaSetValues(_baseWidget, XmNwidth, zoomed(w), XmNheight, zoomed(h), nullptr);
    XtVaSetValues(_glWidget, XmNwidth, zoomed(pictureWidth), XmNheight, zoomed(pictureHeight), nullptr);
    centreDrawingArea();
}

void VkMoviePreview::centreDrawingArea()
{
    Dimension viewWidth = 0, viewHeight = 0, width = 0, height = 0;
    XtVaGetValues(_baseWidget, XmNwidth, &viewWidth, XmNheight, &viewHeight, nullptr);
    XtVaGetValues(_glWidget, XmNwidth, &width, XmNheight, &height, nullptr);
    // Dimension is unsigned but is promoted to int before the subtraction, so a view smaller than
    // the picture gives a negative offset and crops both sides evenly. Widths of 160 and 100 give
    // 30; 100 and 160 give -30.
    XtVaSetValues(_glWidget, XmNleftOffset, (viewWidth - width) / 2, XmNtopOffset,
                  (viewHeight - height) / 2, nullptr);
}

void VkMoviePreview::createGlWidget(bool initNow)
{
    _glWidget = XtVaCreateManagedWidget(
        "glwidget", glwMDrawingAreaWidgetClass, _baseWidget, GLwNrgba, True, GLwNallocateBackground,
        True, GLwNdoublebuffer, False, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
        XmATTACH_FORM, nullptr);
    sizeDrawingArea();
    XtAddCallback(_glWidget, GLwNginitCallback, ginitCallback, this);
    XtAddCallback(_glWidget, GLwNresizeCallback, resizeCallback, this);
    XtAddCallback(_glWidget, GLwNexposeCallback, exposeCallback, this);
    addMouseHandlers(_glWidget);
    // Used when the drawing area is rebuilt in a live view: createPlayer runs straight afterwards
    // and returns without binding if there is no GL context yet.
    if (initNow) ginit(_glWidget, nullptr);
}

void VkMoviePreview::addMouseHandlers(Widget w)
{
    XtAddEventHandler(w, ButtonPressMask, False, downCallback, this);
    XtAddEventHandler(w, ButtonReleaseMask, False, releaseCallback, this);
    // Drags are followed only while the first button is held, whereas presses and releases of any
    // button are delivered.
    XtAddEventHandler(w, Button1MotionMask, False, dragCallback, this);
}

void VkMoviePreview::destroyGlWidget()
{
    if (!_glWidget) return;
    Display* display = XtDisplay(_glWidget);
    if (_glxContext) {
        // A context that is still current is not really destroyed until it is released, so it is
        // released first. Both steps come before the widget, whose window the context draws to.
        if (glXGetCurrentContext() == _glxContext) glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, _glxContext);
        _glxContext = nullptr;
    }
    XtDestroyWidget(_glWidget);
    _glWidget = nullptr;
    // The cursor was defined on the window that is now going, so a new one starts with none
    // recorded.
    _shownCursor = None;
}

void VkMoviePreview::ginit(Widget w, XtPointer)
{
    if (!XtIsRealized(w)) return;
    XVisualInfo* visual = nullptr;
    XtVaGetValues(w, GLwNvisualInfo, &visual, nullptr);
    if (!visual) return;
    _glxContext = glXCreateContext(XtDisplay(w), visual, nullptr, True);
    // The cursors are made once and outlive the drawing area, which may be rebuilt several times;
    // the destructor frees them.
    if (!_cursorsMade) {
        _cursors.create(XtDisplay(w), XScreenNumberOfScreen(XtScreen(w)));
        _cursorsMade = true;
    }
    showCursor(_cursors.idle);
}

void VkMoviePreview::showCursor(Cursor cursor)
{
    if (!_glWidget || !XtIsRealized(_glWidget)) return;
    XDefineCursor(XtDisplay(_glWidget), XtWindow(_glWidget), cursor);
    XDefineCursor(XtDisplay(_baseWidget), XtWindow(_baseWidget), cursor);  // beside the picture
    // Sends the change to the server at once instead of waiting for the event loop to do so.
    XFlush(XtDisplay(_glWidget));
    _shownCursor = cursor;
}

void VkMoviePreview::afterRealizeHook() { createPlayer(_useHardware, true); }

void VkMoviePreview::createPlayer(bool useHardware, bool showVideo)
{
    // When a player is already bound, only the pending seek at the end is carried out.
    if (!_bound) {
        // If any part is missing the view stays unbound, and _pendingFrame is kept for a later
        // attempt.
        if (!_glWidget || !XtIsRealized(_glWidget) || !_glxContext || !_composition) return;
        Display* display = XtDisplay(_glWidget);
        Window window = XtWindow(_glWidget);
        MVid movie = _composition->getMovie();
        int rc = useHardware ? mv2Bind(&_player, movie, display, window, _glxContext)
                             : mv2BindSw(&_player, movie, display, window, _glxContext);
        // A failed bind leaves _player null and _bound false, the state in which the drawing
        // methods do nothing.
        if (rc != 0 || !_player) {
            _player = nullptr;
            return;
        }
        _bound = true;
        sizeDrawingArea();
        // The area may have changed size just above, so the engine is told of the window again
        // before it shows anything.
        mv2ResizeWindow(_player, display, window, _glxContext);
        _playing = false;
        mv2SetSelectEvents(kEventMask);
        mvSetFrameDisplay(showVideo ? 1 : 0);
        __mvSetEnableVideo(movie, showVideo ? 1 : 0);
        if (engineKind() == MV2_NONE) return;
        int fd = -1;
        if (mv2GetEventFD(&fd) == 0 && fd >= 0) {
            // The input id is kept because the watch has to be removed before the player is
            // unbound.
            _eventInput = XtAppAddInput(theApplication->appContext(), fd,
                                        reinterpret_cast<XtPointer>(XtInputReadMask),
                                        handleMovieEvents, this);
        }
    }
    _seekFrame = -1;
    if (_pendingFrame != -1) {
        // Restores the position saved by hide or show when one engine took the place of another.
        seek(_pendingFrame);
        _pendingFrame = -1;
    }
}

void VkMoviePreview::seek(int frame)
{
    mv2SetCurrentFrame(_player, frame);
    // The software engine shows the frame it clamped the request to, and
    // announces nothing when that frame already shows with no seek pending.
    int target = engineKind() == MV2_SOFTWARE ? mv2GetCurrentFrame(_player) : -1;
    // A value of 0 or more makes readEvents wait for that frame; -1 accepts the next one. In a
    // 100-frame movie a software seek to 500 lands on 99: if 99 already shows and no seek is
    // pending, nothing is awaited, because no event would come. With a seek pending, 99 is awaited
    // so that the earlier seek's frame is passed over. For other engines the target is not known
    // here, so the result is -1.
    _seekFrame = target == _lastFrame && _seekFrame < 0 ? -1 : target;
}

int VkMoviePreview::engineKind() const { return _player ? _player->engine : -1; }

void VkMoviePreview::removeEventInput()
{
    if (_eventInput) XtRemoveInput(_eventInput);
    _eventInput = 0;
}

void VkMoviePreview::destroyPlaybackInstance(bool rebind)
{
    if (Widget s = shell()) XtRemoveEventHandler(s, StructureNotifyMask, False, moveCallback, this);
    if (_player) {
        // The watch goes first, so Xt cannot call readEvents for a player that has been unbound.
        removeEventInput();
        mv2Unbind(_player);
    }
    _bound = false;
    _player = nullptr;
    _playing = false;
    // The player was bound to this window and context, so they are destroyed only after the
    // unbind.
    destroyGlWidget();
    if (rebind) {
        createGlWidget(true);
        createPlayer(_useHardware, true);
    }
}

void VkMoviePreview::hide()
{
    // Only the board engine is replaced while hidden. The current frame is saved before the
    // teardown, and the drawing area is rebuilt so that the software engine gets a fresh window
    // and context.
    if (_bound && engineKind() == MV2_BOARD) {
        _pendingFrame = mv2GetCurrentFrame(_player);
        destroyPlaybackInstance(false);
        createGlWidget(true);
        createPlayer(false, false);
        _softwareWhileHidden = true;
    }
    mvSetFrameDisplay(0);
    if (_composition) __mvSetEnableVideo(_composition->getMovie(), 0);
    VkTimeBasedMediaPreview::hide();
}

void VkMoviePreview::show()
{
    // Unlike hide, this keeps the drawing area and its context and exchanges only the player bound
    // to them.
    if (_softwareWhileHidden && _useHardware && _player) {
        removeEventInput();
        _pendingFrame = mv2GetCurrentFrame(_player);
        mv2Unbind(_player);
        _bound = false;
        _player = nullptr;
        createPlayer(true, true);
        // The flag is cleared only if the board engine was really obtained; a failed bind gives
        // the kind -1 and leaves it set.
        _softwareWhileHidden = engineKind() != MV2_BOARD;
    }
    mvSetFrameDisplay(1);
    if (_composition) __mvSetEnableVideo(_composition->getMovie(), 1);
    VkTimeBasedMediaPreview::show();
}

void VkMoviePreview::getZoomBounds(double* minimum, double* maximum)
{
    *minimum = _minZoom;
    *maximum = _maxZoom;
}

void VkMoviePreview::setZoom(double zoom)
{
    if (zoom < _minZoom || zoom > _maxZoom) return;
    _zoom = zoom;
    // The widgets are sized even without a player, so the layout follows the zoom before binding.
    // With one, the engine has to learn the new size before it redraws the frame.
    sizeDrawingArea();
    if (!_bound) return;
    mv2ResizeWindow(_player, XtDisplay(_glWidget), XtWindow(_glWidget), _glxContext);
    mv2ShowCurrentFrame(_player);
}

double VkMoviePreview::getZoom() { return _zoom; }

void VkMoviePreview::expose(Widget, XtPointer callData)
{
    auto* cb = static_cast<GLwDrawingAreaCallbackStruct*>(callData);
    // X sends exposures in a series in which count tells how many follow, so only the last one,
    // with count 0, redraws. A call without an event redraws too.
    if (!_bound || (cb && cb->event && cb->event->type == Expose && cb->event->xexpose.count != 0)) {
        return;
    }
    if (engineKind() == MV2_BOARD) {
        mv2ResizeWindow(_player, XtDisplay(_glWidget), XtWindow(_glWidget), _glxContext);
    }
    mv2ShowCurrentFrame(_player);
}

void VkMoviePreview::resize(Widget, XtPointer)
{
    if (_bound) mv2ResizeWindow(_player, XtDisplay(_glWidget), XtWindow(_glWidget), _glxContext);
}

void VkMoviePreview::move(XEvent*)
{
    // Only the board engine is told when the window moves; for the others a move changes nothing.
    if (_bound && engineKind() == MV2_BOARD) {
        mv2ResizeWindow(_player, XtDisplay(_glWidget), XtWindow(_glWidget), _glxContext);
    }
}

void VkMoviePreview::handleMovieEvents(XtPointer clientData, int*, XtInputId*)
{
    vkGuard("movie events", [&] { static_cast<VkMoviePreview*>(clientData)->readEvents(); });
}

void VkMoviePreview::readEvents()
{
    MVid movie = _composition ? _composition->getMovie() : 0;
    bool frameArrived = false, stopped = false;
    int frame = _lastFrame;
    while (mv2PendingEvents() > 0) {
        MVevent event{};
        // The queue is shared by all views, so the event is looked at before it is taken. One that
        // belongs to another live view stays in place and ends this reading, since events can only
        // be taken in order.
        mv2PeekEvent(&event);
        if (event.movie != movie && movieHasLiveView(event.movie)) break;  // that view's own
        // Ours, or of a movie no view shows any more (its view is gone): take it.
        if (mv2NextEvent(&event) != 0) break;
        if (event.movie != movie) continue;
        switch (event.kind) {
        case MV_EVENT_FRAME:
            // While paused, frames of overtaken seeks are skipped: after seeks to 10 and then 20,
            // the event for 10 is dropped and the one for 20 ends the wait. During playback no
            // frame is held back.
            if (!_playing && _seekFrame >= 0) {
                if (event.frame != _seekFrame) break;  // an earlier seek's, passed since
                _seekFrame = -1;
            }
            frame = event.frame;
            frameArrived = true;
            break;
        case MV_EVENT_STOP:
            // A stop names its frame as well, so the time is brought up to date before the stop is
            // announced.
            frame = event.frame;
            frameArrived = stopped = true;
            break;
        case MV_EVENT_ERROR:
            if (event.error == kSyncError) {
                auto* text = static_cast<const char*>(
                    VkGetResource(_baseWidget, "synchronizationErrorMsg",
                                  "SynchronizationErrorMsg", XmRString, kSyncErrorText));
                getTheErrorDialog()->postText(text);
            } else {
                showFrameError(event.frame, event.error);
            }
            break;
        default:
            break;
        }
    }
    uint32_t scale = frameTimeScale();
    // Only the last frame of a batch is announced: events for 5, 6 and 7 give one time update, for
    // 7. A frame that is already shown gives none.
    if (frameArrived && frame != _lastFrame) {
        // Times count 100 units a frame, so frame 7 is time 700. The cast comes first so that the
        // product is computed in 64 bits.
        updateTime(static_cast<int64_t>(frame) * 100, scale);
        _lastFrame = frame;
    }
    if (stopped) {
        // Cleared before the notice, so whoever reacts to the stop finds the view no longer
        // playing.
        _playing = false;
        updateStop(static_cast<int64_t>(frame) * 100, scale);
    }
}

// The picture stays at the last frame read, which is not the one the time
// names: the user is told, once a play (or once before the first play).
void VkMoviePreview::showFrameError(int frame, int error)
{
    if (_frameErrorShown) return;
    _frameErrorShown = true;
    auto* text = static_cast<const char*>(VkGetResource(
        _baseWidget, "frameReadErrorMsg", "FrameReadErrorMsg", XmRString, kFrameErrorText));
    const std::string number = std::to_string(frame);
    const char* why = mvGetErrorStr(error);
    getTheErrorDialog()->setTitle("frameReadErrorTitle");
    // An error without a text of its own, null or empty, is shown as "Unknown error", so the
    // second %s is filled in either case.
    getTheErrorDialog()->postText(
        VkFormatText(text, {number.c_str(), why && *why ? why : "Unknown error"}).c_str());
    // The error dialog is shared, so the title set for this message is taken back; otherwise later
    // messages would appear under it.
    getTheErrorDialog()->setTitle(nullptr);
}

void VkMoviePreview::exposeCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("movie view expose", [&] { static_cast<VkMoviePreview*>(clientData)->expose(w, callData); });
}

void VkMoviePreview::resizeCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("movie view resize", [&] { static_cast<VkMoviePreview*>(clientData)->resize(w, callData); });
}

void VkMoviePreview::ginitCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("movie view init", [&] { static_cast<VkMoviePreview*>(clientData)->ginit(w, callData); });
}

void VkMoviePreview::viewConfiguredCallback(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    auto* view = static_cast<VkMoviePreview*>(clientData);
    // The event mask also delivers mapping and unmapping, which do not change the size. The
    // drawing area can be absent while it is being replaced, and centring needs it.
    if (event->type != ConfigureNotify || !view->_glWidget) return;
    vkGuard("movie view size", [&] { view->centreDrawingArea(); });
}

void VkMoviePreview::moveCallback(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    // The event type is not tested here, so mapping the window, like moving it, makes a board
    // engine refit to it.
    vkGuard("movie view move", [&] { static_cast<VkMoviePreview*>(clientData)->move(event); });
}
