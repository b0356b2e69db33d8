// A splat drawn as a square textured with the image of a soft blob, in
// its colour and opacity (the texture modulates both). The image is read
// once from a one-channel file whose bytes alternate luminance and alpha;
// each GL context gets one texture object and one display list that binds
// it and draws the square. A missing file leaves plain squares. Splats of
// an opacity of 0.0118 or less are not drawn at all.
#ifndef DGSPLATTEXTURE_H
#define DGSPLATTEXTURE_H

#include <GL/gl.h>

#include <cstdint>
#include <map>
#include <string>

#include "lib/dg/nodes/DgSplat.h"

class SoTexture2;

//! Textured splat.
class DgSplatTexture : public DgSplat {
    SO_NODE_HEADER(DgSplatTexture);

public:
    //! Registers "DgSplatTexture" under "DgSplat" (once).
    static void initClass();
    DgSplatTexture();

    //! The image file; "/usr/lib/Orelane2/dabbleon/Splat.bw" by default.
    static const char* getTextureFile();
    //! Names another image file, read at the next run of splats.
    static void setTextureFile(const char* path);
    //! How many times a texture was built (once per GL context and file).
    static unsigned textureBuilds() { return _builds; }

    //! The shared set-up, the texture of the current GL context (built at
    //! its first run) and texturing on; the shared take-down turns
    //! texturing off and restores the bound texture.
    void initGLRender(SoGLRenderAction* action) override;

protected:
    ~DgSplatTexture() override;
    //! None: a splat is never hit.
    void generatePrimitives(SoAction*) override {}
    void drawSplat(SoGLRenderAction* action) override;

private:
    //! What one GL context holds.
    struct Built {
        GLuint list = 0;          //!< binds the texture and draws the square
        GLuint texture = 0;       //!< the image's texture object
        unsigned generation = 0;  //!< of the file it was made from
        bool textured = false;    //!< the image was read (else plain squares)
    };

    //! Reads the image file once per file name.
    static void loadImage();
    //! Makes the texture and the list in the current context.
    void build(Built& built);

    GLuint _list;  //!< the list of the context of the current run

    static SoTexture2* _texture;              //!< reads and holds the image (held)
    static std::string _file;                 //!< the image file
    static unsigned _generation;              //!< counts file changes (from 1)
    static unsigned _loadedGeneration;        //!< the file _texture read
    static std::map<uint32_t, Built> _built;  //!< by GL cache context
    static unsigned _builds;                  //!< textures built
};

#endif
