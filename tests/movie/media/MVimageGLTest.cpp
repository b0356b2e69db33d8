// Drawing an image track's frame with GL under the test display, read back
// and compared with the frame and with the picture rendered into a buffer.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "movie/internal/MVimageTrack.h"
#include "tests/movie/media/MediaFixture.h"

namespace {

// A direct context on a window of w x h, drawing and reading its back
// buffer.
class GlWindow {
public:
    GlWindow(int w, int h) : _w(w), _h(h)
    {
        _dpy = XOpenDisplay(nullptr);
        if (!_dpy) return;
        int attrs[] = {
            GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
        _vi = glXChooseVisual(_dpy, DefaultScreen(_dpy), attrs);
        if (!_vi) return;
        XSetWindowAttributes swa{};
        swa.colormap = XCreateColormap(_dpy, RootWindow(_dpy, _vi->screen), _vi->visual, AllocNone);
        _colormap = swa.colormap;
        _win = XCreateWindow(_dpy, RootWindow(_dpy, _vi->screen), 0, 0, unsigned(w), unsigned(h), 0,
                             _vi->depth, InputOutput, _vi->visual, CWColormap, &swa);
        _ctx = glXCreateContext(_dpy, _vi, nullptr, True);
        _ready = _ctx && glXMakeCurrent(_dpy, _win, _ctx);
    }
    ~GlWindow()
    {
        if (!_dpy) return;
        if (_ctx) {
            glXMakeCurrent(_dpy, None, nullptr);
            glXDestroyContext(_dpy, _ctx);
        }
        if (_win) XDestroyWindow(_dpy, _win);
        if (_colormap) XFreeColormap(_dpy, _colormap);
        if (_vi) XFree(_vi);
        XCloseDisplay(_dpy);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ready() const { return _ready; }

    //! Window coordinates x0..x1, y0..y1 onto the whole window, cleared.
    void view(float x0, float x1, float y0, float y1)
    {
        glViewport(0, 0, _w, _h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(x0, x1, y0, y1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    //! The window's pixels as X, B, G, R, bottom row first.
    Bytes read()
    {
        glFinish();
        Bytes rgba(std::size_t(_w) * _h * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _w, _h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        Bytes xbgr(rgba.size());
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            xbgr[i] = 0;
            xbgr[i + 1] = rgba[i + 2];
            xbgr[i + 2] = rgba[i + 1];
            xbgr[i + 3] = rgba[i];
        }
        return xbgr;
    }

private:
    int _w;
    int _h;
    Display* _dpy = nullptr;
    XVisualInfo* _vi = nullptr;
    Colormap _colormap = 0;
    Window _win = 0;
    GLXContext _ctx = nullptr;
    bool _ready = false;
};

Bytes rowsReversed(const Bytes& frame, int width)
{
    Bytes out(frame.size());
    std::size_t row = std::size_t(width) * 4;
    std::size_t rows = frame.size() / row;
    for (std::size_t r = 0; r < rows; ++r)
        std::copy(frame.begin() + std::ptrdiff_t((rows - 1 - r) * row),
                  frame.begin() + std::ptrdiff_t((rows - r) * row),
                  out.begin() + std::ptrdiff_t(r * row));
    return out;
}

struct ImageGL : MediaFixture {
    // A track whose one frame is stored with the given row order.
    MVtrack* stored(MVmovie* movie, int w, int h, int orientation, const Bytes& frame)
    {
        Params p;
        imageSettings(p, w, h, DM_IMAGE_UNCOMPRESSED);
        dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, orientation);
        MVtrack* track = nullptr;
        EXPECT_EQ(__mvMV_AddTrack(movie, DM_IMAGE, p, nullptr, &track), 0);
        int32_t scale = __mvT_GetTimeScale(track);
        EXPECT_EQ(__mvT_InsertFramesAtTime(track, 0, __mvT_GetTrackTime(track, 1), scale,
                                           frame.data(), uint32_t(frame.size()), p, 0),
                  0);
        return track;
    }
};

TEST_F(ImageGL, DrawnFramesReadBackAsStoredInEitherRowOrder)
{
    const int w = 32, h = 24;
    GlWindow gl(w, h);
    ASSERT_TRUE(gl.ready());
    Bytes frame = testPicture(w, h);
    for (int orientation : {DM_BOTTOM_TO_TOP, DM_TOP_TO_BOTTOM}) {
        SCOPED_TRACE(orientation);
        MVmovie* movie = newMovie();
        MVtrack* track = stored(movie, w, h, orientation, frame);
        gl.view(0, w, 0, h);
        usedChunks().clear();
        ASSERT_EQ(__mvIT_RenderToGL(track, 0, __mvT_GetTimeScale(track)), 0)
            << mvGetErrorStr(mvGetErrno());
        EXPECT_EQ(usedChunks(), std::vector<int>{0});
        Bytes expected = orientation == DM_BOTTOM_TO_TOP ? frame : rowsReversed(frame, w);
        EXPECT_EQ(gl.read(), expected);
        // The same time again draws the prepared frame.
        gl.view(0, w, 0, h);
        usedChunks().clear();
        ASSERT_EQ(__mvIT_RenderToGL(track, 0, __mvT_GetTimeScale(track)), 0);
        EXPECT_TRUE(usedChunks().empty());
        EXPECT_EQ(gl.read(), expected);
        // Exactly at the end the last frame is drawn; past it nothing.
        int32_t scale = __mvT_GetTimeScale(track);
        EXPECT_EQ(__mvIT_RenderToGL(track, __mvT_GetDuration(track, scale), scale), 0);
        EXPECT_EQ(__mvIT_RenderToGL(track, __mvT_GetDuration(track, scale) + 1, scale), -1);
        EXPECT_EQ(mvGetErrno(), MV_NO_DATA_RENDERED);
    }
}

// With the movie's bounding rectangle mapped onto the view, a moved track
// draws what rendering into a picture of the view's size gives.
TEST_F(ImageGL, AMovedTrackDrawsAsItRendersIntoAPicture)
{
    const int w = 32, h = 24;
    GlWindow gl(w, h);
    ASSERT_TRUE(gl.ready());
    MVmovie* movie = newMovie();
    MVtrack* track = stored(movie, w, h, DM_BOTTOM_TO_TOP, testPicture(w, h, 2));
    float m[3][3] = {{1, 0, 100}, {0, 1, 50}, {0, 0, 1}};
    __mvT_SetMatrix2d(track, m);
    int32_t b[4];
    __mvMV_GetBoundingRect(movie, b);
    gl.view(float(b[0]), float(b[2]), float(b[1]), float(b[3]));
    ASSERT_EQ(__mvIT_RenderToGL(track, 0, __mvT_GetTimeScale(track)), 0);
    Params p;
    dmSetImageDefaults(p, w, h, DM_PACKING_RGBX);
    Bytes picture(std::size_t(w) * h * 4);
    ASSERT_EQ(__mvIT_RenderToImageBuffer(track, 0, __mvT_GetTimeScale(track), picture.data(), p),
              0);
    EXPECT_TRUE(sameColours(gl.read().data(), picture.data(), picture.size()));
    EXPECT_TRUE(sameColours(picture.data(), testPicture(w, h, 2).data(), picture.size()));
}

}  // namespace
