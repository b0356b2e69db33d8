// The offscreen drawable kept with a movie for rendering into image
// buffers: a pixmap on the default X display with a direct GLX context.
// X errors while it is made are caught, not left to the default handler,
// which would end the process.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieRender.h"

struct MVoffscreen {
    Display* display;  //!< opened by the library, closed with the movie
    Pixmap pixmap;
    int width;  //!< pixels
    int height;
    GLXPixmap glxPixmap;
    GLXContext context;
    // What was current before __mvMV_BeginOffscreen.
    Display* previousDisplay;
    GLXDrawable previousDrawable;
    GLXContext previousContext;
};

namespace {

std::atomic<bool> xFailed{false};

int noteXError(Display*, XErrorEvent*)
{
    xFailed = true;
    return 0;
}

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

void destroyDrawable(MVoffscreen* o)
{
    if (o->context) glXDestroyContext(o->display, o->context);
    if (o->glxPixmap) glXDestroyGLXPixmap(o->display, o->glxPixmap);
    if (o->pixmap) XFreePixmap(o->display, o->pixmap);
    o->context = nullptr;
    o->glxPixmap = 0;
    o->pixmap = 0;
    o->width = o->height = 0;
}

// Each step's X errors arrive by the XSync that follows it.
bool synced(Display* display)
{
    XSync(display, False);
    return !xFailed.exchange(false);
}

int makeDrawable(MVoffscreen* o, int width, int height)
{
    destroyDrawable(o);
    Display* d = o->display;
    int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
    XVisualInfo* visual = glXChooseVisual(d, DefaultScreen(d), attributes);
    if (!visual) return fail(MV_NO_VISUAL);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(noteXError);
    xFailed = false;
    int status = 0;
    o->pixmap = XCreatePixmap(d, RootWindow(d, DefaultScreen(d)), unsigned(width),
                              unsigned(height), unsigned(visual->depth));
    if (!o->pixmap || !synced(d)) {
        o->pixmap = 0;
        status = fail(MV_NO_PIXMAP);
    }
    if (status == 0) {
        o->glxPixmap = glXCreateGLXPixmap(d, visual, o->pixmap);
        if (!o->glxPixmap || !synced(d)) status = fail(MV_NO_GLXPIXMAP);
    }
    if (status == 0) {
        // Indirect contexts are refused by servers without indirect GLX.
        o->context = glXCreateContext(d, visual, nullptr, True);
        if (!o->context || !synced(d)) status = fail(MV_NO_GLXCONTEXT);
    }
    XSetErrorHandler(previous);
    XFree(visual);
    if (status != 0) {
        destroyDrawable(o);
        return -1;
    }
    o->width = width;
    o->height = height;
    return 0;
}

}  // namespace

int __mvMV_BeginOffscreen(MVmovie* movie, int width, int height)
{
    if (!movie->_offscreen) {
        movie->_offscreen = static_cast<MVoffscreen*>(std::calloc(1, sizeof(MVoffscreen)));
        if (!movie->_offscreen) return fail(MV_NOMEM);
    }
    MVoffscreen* o = movie->_offscreen;
    if (!o->display) o->display = XOpenDisplay(nullptr);
    if (!o->display) return fail(MV_NO_VISUAL);
    if (!o->context || o->width < width || o->height < height) {
        if (makeDrawable(o, width, height) != 0) return -1;
    }
    o->previousDisplay = glXGetCurrentDisplay();
    o->previousDrawable = glXGetCurrentDrawable();
    o->previousContext = glXGetCurrentContext();
    if (!glXMakeCurrent(o->display, o->glxPixmap, o->context)) return fail(MV_MAKECURRENT_FAILED);
    return 0;
}

void __mvMV_EndOffscreen(MVmovie* movie)
{
    MVoffscreen* o = movie->_offscreen;
    if (o->previousContext)
        glXMakeCurrent(o->previousDisplay, o->previousDrawable, o->previousContext);
    else
        glXMakeCurrent(o->display, None, nullptr);
}

void __mvMV_ReleaseOffscreen(MVmovie* movie)
{
    MVoffscreen* o = movie->_offscreen;
    if (!o) return;
    if (o->display) {
        if (glXGetCurrentContext() == o->context) glXMakeCurrent(o->display, None, nullptr);
        destroyDrawable(o);
        XCloseDisplay(o->display);
    }
    std::free(o);
    movie->_offscreen = nullptr;
}
