#include "lib/dg/nodes/DgSplatTexture.h"

#include <GL/glu.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoTexture2.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSplatTexture.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSplatTexture);

SoTexture2* DgSplatTexture::_texture = nullptr;
std::string DgSplatTexture::_file = "/usr/lib/Orelane2/dabbleon/Splat.bw";
unsigned DgSplatTexture::_generation = 1;
unsigned DgSplatTexture::_loadedGeneration = 0;
std::map<uint32_t, DgSplatTexture::Built> DgSplatTexture::_built;
unsigned DgSplatTexture::_builds = 0;

void DgSplatTexture::initClass()
{
    DG_NODE_INIT_CLASS(DgSplatTexture, DgSplat, "DgSplat");
}

DgSplatTexture::DgSplatTexture() : _list(0)
{
    SO_NODE_CONSTRUCTOR(DgSplatTexture);
}

DgSplatTexture::~DgSplatTexture() {}

const char* DgSplatTexture::getTextureFile()
{
    return _file.c_str();
}

void DgSplatTexture::setTextureFile(const char* path)
{
    _file = path ? path : "";
    _generation++;
}

void DgSplatTexture::loadImage()
{
    if (_loadedGeneration == _generation) return;
    _loadedGeneration = _generation;
    // A new node each time: one that read an image before would keep it
    // when the next file cannot be read.
    if (_texture) _texture->unref();
    _texture = new SoTexture2;
    _texture->ref();
    // The node reads the file as its name is set; a missing file leaves
    // an empty image (and the toolkit's warning).
    _texture->filename.setValue(_file.c_str());
}

void DgSplatTexture::initGLRender(SoGLRenderAction* action)
{
    DgSplat::initGLRender(action);
    Built& built = _built[SoGLCacheContextElement::get(action->getState())];
    if (built.generation != _generation) build(built);
    _list = built.list;
    // Without an image GL would draw an incomplete texture black.
    if (built.textured) glEnable(GL_TEXTURE_2D);
}

void DgSplatTexture::build(Built& built)
{
    loadImage();
    if (built.list) {
        glDeleteLists(built.list, 1);
        glDeleteTextures(1, &built.texture);
    }
    built.generation = _generation;
    _builds++;

    SbVec2s size;
    int components;
    const unsigned char* pixels = _texture->image.getValue(size, components);
    glGenTextures(1, &built.texture);
    glBindTexture(GL_TEXTURE_2D, built.texture);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // The bytes of a row alternate luminance and alpha: a row of w bytes
    // holds w / 2 texels, packed without padding.
    const int width = size[0] / 2, height = size[1];
    built.textured = pixels && width > 0 && height > 0;
    if (built.textured) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 2, width, height, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, pixels);
        glPopClientAttrib();
    }

    // The unit square: centerSplat scales it by the radius of each splat,
    // so that every context draws the same.
    const float r = 1.0f;
    built.list = glGenLists(1);
    glNewList(built.list, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, built.texture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-r, -r, 0);
    glTexCoord2f(1, 0);
    glVertex3f(r, -r, 0);
    glTexCoord2f(1, 1);
    glVertex3f(r, r, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-r, r, 0);
    glEnd();
    glEndList();
}

void DgSplatTexture::drawSplat(SoGLRenderAction*)
{
    if (!(_alpha > 0.0118f)) return;
    glPushMatrix();
    centerSplat(position.getValue(), radius.getValue());
    glColor4f(_color[0], _color[1], _color[2], _alpha);
    glCallList(_list);
    glPopMatrix();
}
