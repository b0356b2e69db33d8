// Painting bound movies from the main playback thread: the GL lock shared
// with the application, the frame-display switch, the frame and the
// background bands of each view, and the window-resize command.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>

#include "movie/api/MVerrors.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVrender.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVmovieRender.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVplaybackCommand.h"

namespace {

// Paints bound movies into their X windows with GL, one painter at a time. Each paint builds a
// PaintScope, which takes this semaphore and makes the instance's context current; on leaving it
// flushes, releases the context, syncs the connection and gives the semaphore back. The
// application takes the same semaphore around its own GL work. X errors reach the paint through
// two atomics set by a handler that is installed along with the semaphore, so __mvPB_InitGLLock
// must succeed before the first paint.
usema_t* glLock = nullptr;
std::mutex glLockMaking;
std::atomic<int> frameDisplay{1};
std::atomic<MVid> primaryAudio{MV_NO_PRIMARY_AUDIO};

// X errors on the instances' own connections (a window gone) end the paint
// (2036) instead of reaching the default handler, which would exit the
// process; errors on other connections go on to the handler before ours.
std::atomic<Display*> paintingOn{nullptr};
std::atomic<bool> paintFailed{false};
XErrorHandler previousHandler = nullptr;
std::mutex ownLock;
std::set<Display*> own;

int onXError(Display* display, XErrorEvent* event)
{
    // Only an error on the connection being painted fails the paint; one on another of our own
    // connections is swallowed below.
    if (display == paintingOn.load()) paintFailed = true;
    {
        // The lock ends with this block, so the earlier handler runs without it.
        std::lock_guard<std::mutex> lock(ownLock);
        if (own.count(display)) return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

// The instance's context current on its window, under the GL lock.
class PaintScope {
public:
    explicit PaintScope(MVplayback* p) : _p(p)
    {
        // The semaphore comes first, since the failure flag and the display below are shared by
        // all paints. It is not recursive: a thread that already holds it would block here for
        // good.
        uspsema(glLock);
        paintFailed = false;
        paintingOn = p->display;
        _current = glXMakeCurrent(p->display, p->window, p->context);
    }
    ~PaintScope()
    {
        if (_current) {
            glFlush();
            glXMakeCurrent(_p->display, None, nullptr);
        }
        // Forces errors of this paint to arrive while paintingOn still names the display; without
        // the round trip they could come after the flag was read.
        XSync(_p->display, False);
        paintingOn = nullptr;
        if (paintFailed) __mvSetError(MV_GL_ERROR, "the window of movie playback %d went away", _p->id);
        usvsema(glLock);
    }
    bool ready() const { return _current && !paintFailed; }

private:
    MVplayback* _p;
    bool _current;
};

// Fills what the picture leaves free of the view. The corners are inclusive, while glRecti
// excludes its far edge, hence the + 1. A picture 320 by 180 at y 30 in a 320 by 240 view gets
// bands from y 0 to 30 and from 210 to 240, and none at the sides.
void fillBands(MVplayback* p)
{
    int vx0 = p->viewX, vy0 = p->viewY;
    int vx1 = vx0 + p->viewWidth - 1, vy1 = vy0 + p->viewHeight - 1;
    int ix0 = p->originX, iy0 = p->originY;
    int ix1 = ix0 + p->zoomedWidth - 1, iy1 = iy0 + p->zoomedHeight - 1;
    glColor3ub(GLubyte(p->backgroundRed), GLubyte(p->backgroundGreen), GLubyte(p->backgroundBlue));
    if (ix0 > vx0) glRecti(vx0, vy0, ix0, vy1 + 1);
    if (vx1 > ix1) glRecti(ix1 + 1, vy0, vx1 + 1, vy1 + 1);
    if (vy1 > iy1) glRecti(vx0, iy1 + 1, vx1 + 1, vy1 + 1);
    if (iy0 > vy0) glRecti(vx0, vy0, vx1 + 1, iy0);
}

// Makes one GL unit one pixel with y counted upward from the window's bottom, the way view and
// origin are kept.
void setProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

int __mvPB_InitGLLock()
{
    std::lock_guard<std::mutex> hold(glLockMaking);
    if (glLock) return 0;
    usptr_t* arena = __mvPB_GetSharedArena();
    if (!arena) return -1;
    glLock = usnewsema(arena, 1);
    if (!glLock) {
        __mvSetErrno(errno);
        return -1;
    }
    static bool handling = false;
    // Installed once per process, even if the semaphore is destroyed and made again: a second call
    // would return onXError as the previous handler, and it would then call itself.
    if (!handling) previousHandler = XSetErrorHandler(onXError);
    handling = true;
    return 0;
}

void __mvPB_OwnConnection(Display* display, bool owned)
{
    std::lock_guard<std::mutex> lock(ownLock);
    if (owned) own.insert(display);
    else own.erase(display);
}

void __mvPB_DestroyGLLock()
{
    std::lock_guard<std::mutex> hold(glLockMaking);
    if (!glLock) return;
    // Nobody may still hold or wait on the semaphore here.
    usfreesema(glLock, __mvPB_GetSharedArena());
    glLock = nullptr;
}

void mvGrabOpenGL(void)
{
    // Makes the semaphore on first use, so an application may call this before any movie is bound.
    // If that fails, the call returns without locking.
    __mvPB_InitGLLock();
    if (glLock) uspsema(glLock);
}

void mvReleaseOpenGL(void)
{
    if (glLock) usvsema(glLock);
}

void mvGrabTesselGL(void) {}
void mvReleaseTesselGL(void) {}
int __mvPB_GetGrabGLStatus(void) { return 0; }
void mvSetFrameDisplay(int flag) { frameDisplay = flag; }
int mvGetFrameDisplay(void) { return frameDisplay; }

void __mvPBmain_PaintBackground(MVplayback* p)
{
    PaintScope scope(p);
    if (!scope.ready()) return;
    setProjection(p->windowWidth, p->windowHeight);
    fillBands(p);
}

void __mvPBmain_PaintFrame(MVplayback* p)
{
    if (!frameDisplay) return;
    PaintScope scope(p);
    if (!scope.ready()) return;
    setProjection(p->windowWidth, p->windowHeight);
    glColor3ub(GLubyte(p->backgroundRed), GLubyte(p->backgroundGreen), GLubyte(p->backgroundBlue));
    MVmovie* movie = reinterpret_cast<MVmovie*>(p->movie);
    // Taken after the GL semaphore and, being declared later, released before it.
    MVmovieGuard guard(__mvMV_Lock(movie));
    MVrect rect{p->originX, p->originY, p->originX + p->zoomedWidth, p->originY + p->zoomedHeight};
    mvSetMovieRect(p->movie, rect);
    int status = -1;
    if (p->videoEnable) {
        // Times the rate by 100 to keep two decimals: at 12.5 frames a second, frame 25 is time
        // 2500 in a scale of 1250, which is 2 seconds.
        int32_t scale = int32_t(p->imageRate * 100);
        status = __mvMV_RenderToGL(movie, int64_t(p->displayedFrame) * 100, scale, 1);
    }
    // A frame that could not be drawn (nothing there, or unreadable) leaves
    // the background, never the picture of an earlier frame.
    if (status != 0) {
        // Drawn in the background colour set above. The error is then cleared, so a missing frame
        // does not count as a failure of the paint.
        glRecti(rect.x0, rect.y0, rect.x1, rect.y1);
        __mvSetErrno(0);
    }
}

void __mvPBmain_Paint(MVplayback* p)
{
    if (!frameDisplay) return;
    __mvPBmain_PaintBackground(p);
    __mvPBmain_PaintFrame(p);
}

void __mvPBmain_ShowFrame(MVplayback* p)
{
    // Turns the display switch on for this one paint, so the frame shows even when the application
    // has switched it off.
    int saved = frameDisplay.exchange(1);
    __mvPBmain_Paint(p);
    frameDisplay = saved;
}

void __mvPBmain_ResizeWindow(MVpbCommand& command)
{
    // The caller's context was set in the caller's thread; here each bound
    // instance's own context follows the window's new size.
    XWindowAttributes attributes;
    // If the window cannot be read, the stored sizes stay as they were.
    if (!XGetWindowAttributes(command.display, command.window, &attributes)) return;
    __mvPB_ForEach([&](MVplayback* p) {
        if (p->window != command.window) return;
        p->windowWidth = attributes.width;
        p->windowHeight = attributes.height;
        __mvPBmain_PaintBackground(p);
    });
}

int __mvPB_ResizeCallerContext(Display* display, Window window, GLXContext context)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        __mvSetError(MV_GL_ERROR, "cannot read the attributes of window 0x%lx", window);
        return -1;
    }
    if (glLock) uspsema(glLock);
    // The calling thread may have a context of its own current; it is remembered here and put back
    // after the viewport is set.
    GLXContext previous = glXGetCurrentContext();
    GLXDrawable previousDrawable = glXGetCurrentDrawable();
    Display* previousDisplay = glXGetCurrentDisplay();
    int status = 0;
    if (glXMakeCurrent(display, window, context)) {
        setProjection(attributes.width, attributes.height);
        glFlush();
        if (previous) glXMakeCurrent(previousDisplay, previousDrawable, previous);
        else glXMakeCurrent(display, None, nullptr);
    } else {
        __mvSetError(MV_MAKECURRENT_FAILED, "cannot make the context current on window 0x%lx", window);
        status = -1;
    }
    if (glLock) usvsema(glLock);
    return status;
}

MVid __mvPB_GetPrimaryAudio() { return primaryAudio; }
// Swaps in one atomic step and returns the movie that was primary before.
MVid __mvPB_SetPrimaryAudio(MVid movie) { return primaryAudio.exchange(movie); }
MVid mvGetPrimaryAudio(void) { return primaryAudio; }
