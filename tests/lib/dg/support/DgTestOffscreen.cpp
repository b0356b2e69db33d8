/*
 * Supplies GL contexts without a window system and renders scenes into RGB images on top of them.
 * Four callbacks create, bind, unbind and destroy a pbuffer context; init registers them with
 * Coin, so SoOffscreenRenderer uses them, while DgTestGLContext calls them directly. One EGL
 * display is shared by the whole process, and the rendering entry points go through init before
 * they need it. DgTestRenderer keeps a context and a render action alive across renders, whereas
 * renderScene makes a new renderer for each call.
 */
#include "tests/lib/dg/support/DgTestOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <Inventor/C/glue/gl.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <GL/gl.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/errors/SoDebugError.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One pbuffer surface with its context, and what was current before it.
struct EglContext {
    EGLSurface surface;
    EGLContext context;
    // The previous bindings start out empty and are filled by makeCurrent; there is room for one
    // level, so each makeCurrent overwrites what the last one saved.
    EGLDisplay prevDisplay;
    EGLSurface prevDraw;
    EGLSurface prevRead;
    EGLContext prevContext;
};

EGLDisplay eglDisplay()
{
    // The static runs the set-up once and remembers the outcome, a failure included.
    static EGLDisplay display = [] {
        // The function belongs to an EGL extension, so it is looked up at run time and may be
        // absent.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

void* createContext(unsigned width, unsigned height)
{
    EGLDisplay display = eglDisplay();
    // EGL creates contexts for the bound API, which is OpenGL ES by default; desktop GL has to be
    // bound before eglCreateContext.
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return nullptr;
    static const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config;
    EGLint n = 0;
    // The call can succeed with no matching configuration, so the count is checked as well.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &n) || n < 1) return nullptr;
    const EGLint surfaceAttribs[] = {EGL_WIDTH, EGLint(width), EGL_HEIGHT, EGLint(height), EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) return nullptr;
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        eglDestroySurface(display, surface);
        return nullptr;
    }
    return new EglContext{surface, context, EGL_NO_DISPLAY, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT};
}

SbBool makeCurrent(void* data)
{
    EglContext* c = static_cast<EglContext*>(data);
    c->prevDisplay = eglGetCurrentDisplay();
    c->prevDraw = eglGetCurrentSurface(EGL_DRAW);
    c->prevRead = eglGetCurrentSurface(EGL_READ);
    c->prevContext = eglGetCurrentContext();
    return eglMakeCurrent(eglDisplay(), c->surface, c->surface, c->context) ? TRUE : FALSE;
}

void reinstatePrevious(void* data)
{
    EglContext* c = static_cast<EglContext*>(data);
    // With nothing current before, the context is just released, which still needs a display.
    if (c->prevContext != EGL_NO_CONTEXT && c->prevDisplay != EGL_NO_DISPLAY)
        eglMakeCurrent(c->prevDisplay, c->prevDraw, c->prevRead, c->prevContext);
    else
        eglMakeCurrent(eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void destruct(void* data)
{
    EglContext* c = static_cast<EglContext*>(data);
    // EGL puts off destroying a context while it is current, so it is unbound first.
    if (eglGetCurrentContext() == c->context)
        eglMakeCurrent(eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(eglDisplay(), c->context);
    eglDestroySurface(eglDisplay(), c->surface);
    delete c;
}

cc_glglue_offscreen_cb_functions eglFunctions = {createContext, makeCurrent, reinstatePrevious, destruct};

// Mesa unloads its driver with the last context; the leak checker could then
// no longer name (and so suppress) the driver's process-lifetime memory.
void pinGLDrivers()
{
    // RTLD_NODELETE keeps a library mapped for the life of the process; a path that does not exist
    // just makes dlopen fail, and the result is not needed.
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(path, RTLD_LAZY | RTLD_GLOBAL | RTLD_NODELETE);
}

// Coin asks GLX whether its context renders directly; with EGL contexts
// there is none, and the warning it prints on every render says nothing.
SoErrorCB* coinHandler = nullptr;
void* coinHandlerData = nullptr;

void quietGlxWarning(const SoError* error, void* data)
{
    // Matches on the message text and drops that one warning; other errors go to the handler saved
    // by init, with its own data, or to stderr if there was none.
    if (std::strstr(error->getDebugString().getString(), "glxglue_isdirect") != nullptr) return;
    if (coinHandler != nullptr) coinHandler(error, coinHandlerData);
    else std::fprintf(stderr, "%s\n", error->getDebugString().getString());
    (void)data;
}

}  // namespace

uint32_t DgTestImage::at(int x, int y) const
{
    // Outside the image the result has its top byte set, which no real pixel has, so it cannot be
    // mistaken for white (0x00FFFFFF).
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

int DgTestImage::count(uint32_t color, int tolerance) const
{
    const int r = int(color >> 16 & 0xFF), g = int(color >> 8 & 0xFF), b = int(color & 0xFF);
    int n = 0;
    // Channels are compared as ints, so differences may be negative: tolerance 2 around 0x80
    // accepts 126 to 130.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (std::abs(rgb[i] - r) <= tolerance && std::abs(rgb[i + 1] - g) <= tolerance &&
            std::abs(rgb[i + 2] - b) <= tolerance)
            n++;
    }
    return n;
}

bool DgTestImage::savePpm(const std::string& path) const
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    // PPM stores the top row first while rgb starts at the bottom, so the rows are written in
    // reverse.
    for (int y = height - 1; y >= 0; y--) std::fwrite(&rgb[size_t(y) * width * 3], 1, size_t(width) * 3, f);
    // Closing flushes the buffered data, so a full disk can show up here.
    return std::fclose(f) == 0;
}

bool DgTestOffscreen::init()
{
    static const bool ok = [] {
        pinGLDrivers();
        SoDB::init();
        if (eglDisplay() == EGL_NO_DISPLAY) return false;
        cc_glglue_context_set_offscreen_cb_functions(&eglFunctions);
        // The current handler is saved before it is replaced, since quietGlxWarning forwards to
        // it; running this once keeps it from saving itself.
        coinHandler = SoDebugError::getHandlerCallback();
        coinHandlerData = SoDebugError::getHandlerData();
        SoDebugError::setHandlerCallback(quietGlxWarning, nullptr);
        return true;
    }();
    return ok;
}

namespace {

// A template because SoOffscreenRenderer has separate overloads for a node and a path. On failure
// the image is left unchanged.
template <typename Scene>
bool renderScene(Scene* scene, int width, int height, DgTestImage& image, const SbColor& background)
{
    if (!DgTestOffscreen::init()) return false;
    SoOffscreenRenderer renderer{SbViewportRegion(short(width), short(height))};
    renderer.setComponents(SoOffscreenRenderer::RGB);
    renderer.setBackgroundColor(background);
    if (!renderer.render(scene)) return false;
    image.width = width;
    image.height = height;
    const unsigned char* buffer = renderer.getBuffer();
    // The buffer belongs to the local renderer, so the pixels are copied out before it is
    // destroyed.
    image.rgb.assign(buffer, buffer + size_t(width) * height * 3);
    // To look at what a test drew: DG_TEST_SAVE_DIR=/tmp/x keeps every render.
    if (const char* dir = std::getenv("DG_TEST_SAVE_DIR")) {
        static int n = 0;
        image.savePpm(std::string(dir) + "/render" + std::to_string(n++) + ".ppm");
    }
    return true;
}

}  // namespace

bool DgTestOffscreen::render(SoNode* root, int width, int height, DgTestImage& image,
                             const SbColor& background)
{
    return renderScene(root, width, height, image, background);
}

bool DgTestOffscreen::render(SoPath* path, int width, int height, DgTestImage& image,
                             const SbColor& background)
{
    return renderScene(path, width, height, image, background);
}

DgTestGLContext::DgTestGLContext(unsigned width, unsigned height) : _context(nullptr)
{
    if (!DgTestOffscreen::init()) return;
    _context = createContext(width, height);
    // A context that cannot be made current is destroyed at once, so a non-null _context means
    // both steps worked.
    if (_context != nullptr && !makeCurrent(_context)) {
        destruct(_context);
        _context = nullptr;
    }
}

DgTestGLContext::~DgTestGLContext()
{
    if (_context != nullptr) destruct(_context);
}

DgTestRenderer::DgTestRenderer(int width, int height)
    : _context(unsigned(width), unsigned(height)), _width(width), _height(height),
      _action(new SoGLRenderAction(SbViewportRegion(short(width), short(height))))
{
    // One id for the life of the action lets caches be reused between renders, and a unique id
    // keeps them apart from those of other contexts.
    _action->setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
}

DgTestRenderer::~DgTestRenderer()
{
    // The body runs before the members are destroyed, so the action goes while its context still
    // exists.
    delete _action;
}

bool DgTestRenderer::render(SoNode* root, DgTestImage& image)
{
    if (!isValid()) return false;
    // Applying the action directly neither enables depth testing nor clears the buffers, so both
    // are done here.
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _action->apply(root);
    glFinish();
    image.width = _width;
    image.height = _height;
    image.rgb.resize(size_t(_width) * _height * 3);
    // By default GL pads rows to 4 bytes: a width of 5 would write 16 bytes per row instead of 15
    // and overrun the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
    return true;
}
