// Offscreen rendering for scene tests and benchmarks, with no X display:
// Coin's SoOffscreenRenderer gets its GL contexts from EGL surfaceless
// pbuffers (Mesa llvmpipe) through Coin's offscreen callback hook.
#ifndef DG_TEST_OFFSCREEN_H
#define DG_TEST_OFFSCREEN_H

#include <Inventor/SbColor.h>

#include <cstdint>
#include <string>
#include <vector>

class SoGLRenderAction;
class SoNode;
class SoPath;

//! An RGB image read back from a render; (0, 0) is the bottom-left pixel.
struct DgTestImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  //!< width x height x 3 bytes, bottom row first

    //! Pixel (x, y) as 0..255 channels packed 0xRRGGBB.
    uint32_t at(int x, int y) const;
    //! Pixels within tolerance (per channel) of colour 0xRRGGBB.
    int count(uint32_t color, int tolerance = 2) const;
    //! Writes a binary PPM (top row first), for looking at a failing render.
    bool savePpm(const std::string& path) const;
};

class DgTestOffscreen {
public:
    //! Initialises Coin (SoDB::init) and installs the EGL context functions
    //! once per process; false when no EGL surfaceless display is available.
    static bool init();
    //! Renders root into a width x height image through SoOffscreenRenderer
    //! (each also saved as a PPM into $DG_TEST_SAVE_DIR when that is set).
    static bool render(SoNode* root, int width, int height, DgTestImage& image,
                       const SbColor& background = SbColor(0.0f, 0.0f, 0.0f));
    //! Renders only what a path leads to (and what sets state on the way).
    static bool render(SoPath* path, int width, int height, DgTestImage& image,
                       const SbColor& background = SbColor(0.0f, 0.0f, 0.0f));
};

//! A current EGL pbuffer context, for applying render actions directly
//! (benchmarks measure drawing without the read-back).
class DgTestGLContext {
public:
    DgTestGLContext(unsigned width, unsigned height);
    ~DgTestGLContext();
    DgTestGLContext(const DgTestGLContext&) = delete;
    DgTestGLContext& operator=(const DgTestGLContext&) = delete;

    bool isValid() const { return _context != nullptr; }  //!< made and current

private:
    void* _context;  //!< the EGL context record
};

//! Renders again and again into one context with one cache context, so
//! that the toolkit's render caches built in one render serve the next
//! (each DgTestOffscreen::render starts with new ones).
class DgTestRenderer {
public:
    DgTestRenderer(int width, int height);
    ~DgTestRenderer();
    DgTestRenderer(const DgTestRenderer&) = delete;
    DgTestRenderer& operator=(const DgTestRenderer&) = delete;

    bool isValid() const { return _context.isValid(); }  //!< has a context
    //! Clears to black, renders root and reads the pixels back.
    bool render(SoNode* root, DgTestImage& image);

private:
    DgTestGLContext _context;
    int _width, _height;
    SoGLRenderAction* _action;
};

#endif
