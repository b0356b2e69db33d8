// Makes an empty texture (optionally with ten mipmap levels) for later
// sub-image updates.
#include "gfxutil/texlume/texlume.h"

#include <GL/gl.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#define TEXLUME_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const int kMipmapLevels = 10;

// The unpack state that decides how GL walks our buffer's rows.
struct UnpackState {
    GLint alignment, rowLength, skipPixels, skipRows;
};

// Our rows are packed tight: without alignment 1, a 3-byte row whose length
// is not a multiple of 4 would make GL read past the buffer.
UnpackState setTightUnpack()
{
    UnpackState saved = {4, 0, 0, 0};
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved.alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &saved.rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &saved.skipPixels);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &saved.skipRows);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    return saved;
}

void restoreUnpack(const UnpackState& saved)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, saved.alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, saved.rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, saved.skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, saved.skipRows);
}

int halve(int side) { return side > 1 ? side / 2 : 1; }

} // namespace

TEXLUME_EXPORT void createTexture(int* name, unsigned width, int height, int format, int mipmap)
{
    if (name == nullptr) {
        std::fprintf(stderr, "createTexture: no place for the texture name, no texture made\n");
        return;
    }
    *name = 0;
    GLint maxSide = INT_MAX;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (width == 0 || height <= 0 || width > static_cast<unsigned>(maxSide) || height > maxSide) {
        std::fprintf(stderr, "createTexture: unusable size %u x %d (largest side %d), no texture made\n",
                     width, height, static_cast<int>(maxSide));
        return;
    }
    const size_t bytesPerPixel = format == GL_RGBA ? 4 : 3;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
    void* zeros = std::calloc(bytes, 1);
    if (zeros == nullptr) {
        std::fprintf(stderr, "createTexture: cannot allocate %zu bytes for %u x %d, no texture made\n",
                     bytes, width, height);
        return;
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    *name = static_cast<int>(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const UnpackState saved = setTightUnpack();
    int w = static_cast<int>(width), h = height;
    if (mipmap) {
        // Ten levels always; a side over 512 stops short of 1 x 1, so cap the
        // chain there or GL would treat the texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipmapLevels - 1);
        for (int level = 0; level < kMipmapLevels; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, format, GL_UNSIGNED_BYTE, zeros);
            w = halve(w);
            h = halve(h);
        }
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, format, GL_UNSIGNED_BYTE, zeros);
    }
    restoreUnpack(saved);
    std::free(zeros);
}
