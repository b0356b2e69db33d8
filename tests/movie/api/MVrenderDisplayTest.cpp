// Rendering through GL under the test X server, with the library's own
// image medium.
// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "movie/api/MVedits.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/storage/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Width and height differ, so mixing up rows and columns changes the result.
constexpr int W = 8;
constexpr int H = 4;

// Stored pixel (column c, stored row r): X, B, G, R.
unsigned char red(int c, int) { return uint8_t(30 * c + 10); }
// Red depends only on the column and green only on the row, so together they tell where a pixel
// came from. The largest values, 220 for column 7 and 185 for row 3, still fit a byte.
unsigned char green(int, int r) { return uint8_t(60 * r + 5); }
// None of the red or green values equals 77, so a channel in the wrong place can't pass for blue.
constexpr unsigned char blue = 77;

// Builds the frame in stored row order without gaps. Column 2 of row 1 starts at byte (1 * 8 + 2)
// * 4 = 40 and holds 0, 77, 65, 70.
Bytes pattern()
{
    Bytes frame(W * H * 4);
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            unsigned char* p = &frame[size_t(r * W + c) * 4];
            p[0] = 0;
            p[1] = blue;
            p[2] = green(c, r);
            p[3] = red(c, r);
        }
    return frame;
}

// Makes small movies in a temporary directory and, for tests that call makeCurrent, a GL context
// of their own. The fixture owns both and releases them in TearDown, so tests must not destroy a
// movie they got from movie().
class RenderDisplay : public ::testing::Test {
protected:
    // The order matters: movies go while the display is still open, the context is released before
    // it is destroyed, and the GLX pixmap goes before the X pixmap it wraps. If makeCurrent
    // stopped before it had a context, closing the display frees the pixmaps on the server.
    void TearDown() override
    {
        for (MVid m : _movies) mvDestroyMovie(m);
        if (_context) {
            glXMakeCurrent(_display, None, nullptr);
            glXDestroyContext(_display, _context);
            glXDestroyGLXPixmap(_display, _glxPixmap);
            XFreePixmap(_display, _pixmap);
        }
        if (_display) XCloseDisplay(_display);
    }

    MVid movie()
    {
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        mvSetMovieDefaults(params, 2);
        MVid m = 0;
        // The number of movies made so far keeps the file names apart within one test.
        std::string name = temp.file("m" + std::to_string(_movies.size()));
        EXPECT_EQ(mvCreateFile(name.c_str(), params, nullptr, &m), 0) << mvGetErrno();
        dmParamsDestroy(params);
        _movies.push_back(m);
        return m;
    }

    //! A W x H track with one frame of `frame`.
    static MVid image(MVid movie, const Bytes& frame)
    {
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        dmSetImageDefaults(params, W, H, DM_PACKING_RGBX);
        MVid track = 0;
        EXPECT_EQ(mvAddTrack(movie, DM_IMAGE, params, nullptr, &track), 0) << mvGetErrno();
        dmParamsDestroy(params);
        // The frame must hold exactly one W x H picture of 4 bytes a pixel, 128 bytes.
        EXPECT_EQ(mvInsertFrames(track, 0, 1, uint32_t(frame.size()), frame.data()), 0)
            << mvGetErrno();
        return track;
    }

    //! Two tracks: the pattern in layer 0 over a grey frame in layer 1, so
    //! that the movie must be drawn to be seen.
    MVid layered()
    {
        MVid m = movie();
        MVid top = image(m, pattern());
        // The grey value 0x11 is 17, which the pattern never contains, so a picture drawn in the
        // wrong layer order fails on its first pixel.
        MVid below = image(m, Bytes(W * H * 4, 0x11));
        mvSetTrackLayer(top, 0);
        mvSetTrackLayer(below, 1);
        return m;
    }

    //! A direct context current on a W x H pixmap of the test's own.
    void makeCurrent()
    {
        // Each handle is stored in its member as soon as it exists, so TearDown can clean up after
        // an assertion that ends this function early.
        _display = XOpenDisplay(nullptr);
        ASSERT_NE(_display, nullptr);
        int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
        XVisualInfo* visual = glXChooseVisual(_display, DefaultScreen(_display), attributes);
        ASSERT_NE(visual, nullptr);
        // The pixmap needs the depth of the chosen visual, or GLX refuses to wrap it.
        _pixmap = XCreatePixmap(_display, RootWindow(_display, DefaultScreen(_display)), W, H,
                                unsigned(visual->depth));
        _glxPixmap = glXCreateGLXPixmap(_display, visual, _pixmap);
        _context = glXCreateContext(_display, visual, nullptr, True);
        XFree(visual);
        ASSERT_NE(_context, nullptr);
        ASSERT_TRUE(glXMakeCurrent(_display, _glxPixmap, _context));
    }

    TempDir temp;
    // Visible to the tests, which compare it with the current drawable after a render.
    GLXPixmap _glxPixmap = 0;

private:
    std::vector<MVid> _movies;
    Display* _display = nullptr;
    Pixmap _pixmap = 0;
    GLXContext _context = nullptr;
};

// Renders the same movie once per layout and checks each pixel through the byte positions given in
// the case.
TEST_F(RenderDisplay, OffscreenImageBufferInEveryLayout)
{
    MVid m = layered();
    struct Case {
        const char* what;
        int packing;  // 0: none given
        bool topDown;
        int stride;
        int r, g, b;  // byte positions of red, green, blue
    } cases[] = {
        {"R, G, B, A", DM_PACKING_RGBX_BYTES, false, 0, 0, 1, 2},
        {"A, B, G, R without a packing", 0, false, 0, 3, 2, 1},
        {"A, B, G, R for packing 1001", DM_PACKING_RGBX, false, 0, 3, 2, 1},
        {"top row first", DM_PACKING_RGBX_BYTES, true, 0, 0, 1, 2},
        {"rows two pixels longer", DM_PACKING_RGBX_BYTES, false, 2, 0, 1, 2},
        {"top row first, longer rows", DM_PACKING_RGBX_BYTES, true, 3, 0, 1, 2},
    };
    for (const Case& c : cases) {
        DMparams* layout = nullptr;
        dmParamsCreate(&layout);
        dmParamsSetInt(layout, DM_IMAGE_WIDTH, W);
        dmParamsSetInt(layout, DM_IMAGE_HEIGHT, H);
        // Packing, orientation and stride are set only when the case names them; otherwise the key
        // stays absent and the renderer's default is what gets tested.
        if (c.packing) dmParamsSetEnum(layout, DM_IMAGE_PACKING, c.packing);
        if (c.topDown) dmParamsSetEnum(layout, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
        if (c.stride) dmParamsSetInt(layout, MV_IMAGE_STRIDE, c.stride);
        // The stride counts extra pixels per row, not bytes: a stride of 2 gives rows of 10
        // pixels, or 40 bytes.
        int rowLength = W + c.stride;
        Bytes out(size_t(rowLength * H * 4), 0x55);
        ASSERT_EQ(mvRenderMovieToImageBuffer(m, 0, 15, out.data(), layout), 0)
            << c.what << ": " << mvGetErrno();
        for (int y = 0; y < H; ++y) {
            // Stored rows run from the bottom up, so with the top row first buffer row 0 must show
            // stored row 3.
            int stored = c.topDown ? H - 1 - y : y;
            for (int x = 0; x < W; ++x) {
                const unsigned char* p = &out[size_t(y * rowLength + x) * 4];
                ASSERT_EQ(p[c.r], red(x, stored)) << c.what << " at " << x << ", " << y;
                ASSERT_EQ(p[c.g], green(x, stored)) << c.what << " at " << x << ", " << y;
                ASSERT_EQ(p[c.b], blue) << c.what << " at " << x << ", " << y;
            }
            // The extra pixels at the end of a row belong to the caller and must keep their
            // filler.
            for (int x = W; x < rowLength; ++x)
                ASSERT_EQ(out[size_t(y * rowLength + x) * 4], 0x55) << c.what << ": stride";
        }
        dmParamsDestroy(layout);
    }
}

// Sets GL state that would spoil the drawing if it were used as it stands, then checks that the
// picture is right and that the state is back afterwards.
TEST_F(RenderDisplay, DrawingIntoTheCurrentContextKeepsItsState)
{
    MVid m = layered();
    makeCurrent();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // With this scale in effect a red of 220 would come out as 110.
    glPixelTransferf(GL_RED_SCALE, 0.5f);
    glViewport(1, 1, 2, 2);
    glMatrixMode(GL_TEXTURE);
    // The movie rectangle covers the whole pixmap at its own size, so each stored pixel lands on
    // the window pixel with the same coordinates.
    ASSERT_EQ(mvSetMovieRect(m, MVrect{0, 0, W, H}), 0);
    ASSERT_EQ(mvRenderMovieToOpenGL(m, 0, 15), 0) << mvGetErrno();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat scale = 0;
    glGetFloatv(GL_RED_SCALE, &scale);
    EXPECT_EQ(scale, 0.5f);
    GLint viewport[4], mode = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(viewport[2], 2);
    EXPECT_EQ(mode, GL_TEXTURE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // glReadPixels applies the red scale as well, so it must be back to 1 before the pixels are
    // read, and only after the check above that it was kept.
    glPixelTransferf(GL_RED_SCALE, 1.0f);
    Bytes pixels(W * H * 4);
    // Rows are read from the bottom up, the same order as the stored ones, so the comparison needs
    // no flip.
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Drawn with the plain pixel transfer, not the caller's.
            ASSERT_EQ(pixels[size_t(y * W + x) * 4], red(x, y)) << x << ", " << y;
            ASSERT_EQ(pixels[size_t(y * W + x) * 4 + 1], green(x, y)) << x << ", " << y;
        }
    // The image buffer render puts this context back.
    DMparams* layout = nullptr;
    dmParamsCreate(&layout);
    dmSetImageDefaults(layout, W, H, DM_PACKING_RGBX_BYTES);
    Bytes out(W * H * 4);
    ASSERT_EQ(mvRenderMovieToImageBuffer(m, 0, 15, out.data(), layout), 0);
    // The render ran while the test's context was current, so the test's pixmap must be the
    // drawable again.
    EXPECT_EQ(glXGetCurrentDrawable(), _glxPixmap);
    dmParamsDestroy(layout);
}

// The two render calls answer differently when nothing is drawn: the one into GL fails with an
// error, while the one into a buffer succeeds and delivers zeros.
TEST_F(RenderDisplay, ALoneDisabledTrackDrawsNothing)
{
    MVid m = movie();
    MVid track = image(m, pattern());
    mvSetTrackEnable(track, 0);
    makeCurrent();
    EXPECT_EQ(mvRenderMovieToOpenGL(m, 0, 15), -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_DATA_RENDERED);
    DMparams* layout = nullptr;
    dmParamsCreate(&layout);
    dmSetImageDefaults(layout, W, H, DM_PACKING_RGBX_BYTES);
    // Filled with a non-zero value so that the zeros expected below must have been written by the
    // render.
    Bytes out(W * H * 4, 0x55);
    // The failed GL render left its error code set, and the last check wants to see that the
    // buffer render sets none.
    mvClearErrno();
    EXPECT_EQ(mvRenderMovieToImageBuffer(m, 0, 15, out.data(), layout), 0);
    EXPECT_EQ(out, Bytes(W * H * 4, 0));
    EXPECT_EQ(mvGetErrno(), 0);
    dmParamsDestroy(layout);
}

TEST_F(RenderDisplay, NoDisplayIsNoVisual)
{
    // The two layers force the movie to be drawn, which is what needs a display.
    MVid m = layered();
    // The value is copied into a string because the pointer from getenv may not survive unsetenv.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    DMparams* layout = nullptr;
    dmParamsCreate(&layout);
    dmSetImageDefaults(layout, W, H, DM_PACKING_RGBX_BYTES);
    Bytes out(W * H * 4);
    EXPECT_EQ(mvRenderMovieToImageBuffer(m, 0, 15, out.data(), layout), -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_VISUAL);
    // Put back before the second render, which has to open the display, and for the tests that run
    // later in the same process.
    setenv("DISPLAY", display.c_str(), 1);
    // The view rectangle is back and the next try finds the display.
    EXPECT_EQ(mvRenderMovieToImageBuffer(m, 0, 15, out.data(), layout), 0) << mvGetErrno();
    dmParamsDestroy(layout);
}

}  // namespace
