/*
 * Writes a picture as a GIF with one global colour map. The picture's own colours are gathered
 * first; only if there are more than 256 does giflib reduce them. Either way the result is a
 * colour list and one index per pixel, which is then written row by row. The first failing step
 * stops the rows, but the file is still closed and the map freed.
 */
#include <gif_lib.h>

#include <map>
#include <string>
#include <vector>

#include "platform/imagefile/ImageWriters.h"

namespace {

// The picture's own palette and indices when it has at most 256 colours.
bool exactPalette(const ImagePicture& picture, std::vector<GifColorType>* colors,
                  std::vector<GifByteType>* indices)
{
    std::map<unsigned, GifByteType> seen;
    size_t pixels = static_cast<size_t>(picture.width) * picture.height;
    indices->resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = picture.rgb + i * 3;
        // Red, green and blue packed into one number, so that equal colours meet in the map: 255,
        // 128, 0 gives 0xff8000.
        unsigned key = (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
        auto it = seen.find(key);
        if (it == seen.end()) {
            // Tested before the insertion, so the largest index given out is 255 and fits a byte.
            // On giving up, both outputs are left partly filled.
            if (seen.size() == 256) return false;
            // The number of colours seen so far is the new index, which is also where push_back
            // places the colour.
            it = seen.emplace(key, static_cast<GifByteType>(seen.size())).first;
            colors->push_back(GifColorType{p[0], p[1], p[2]});
        }
        (*indices)[i] = it->second;
    }
    return true;
}

// Reduces the picture to at most 256 colours. giflib wants the three channels as separate planes,
// so the interleaved samples are split first.
void quantised(const ImagePicture& picture, std::vector<GifColorType>* colors,
               std::vector<GifByteType>* indices)
{
    size_t pixels = static_cast<size_t>(picture.width) * picture.height;
    std::vector<GifByteType> r(pixels), g(pixels), b(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        r[i] = picture.rgb[i * 3];
        g[i] = picture.rgb[i * 3 + 1];
        b[i] = picture.rgb[i * 3 + 2];
    }
    int size = 256;
    colors->assign(256, GifColorType{0, 0, 0});
    indices->resize(pixels);
    GifQuantizeBuffer(static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height),
                      &size, r.data(), g.data(), b.data(), indices->data(), colors->data());
}

}  // namespace

std::string writeGifImage(const char* path, const ImagePicture& picture)
{
    std::vector<GifColorType> colors;
    std::vector<GifByteType> indices;
    if (!exactPalette(picture, &colors, &indices)) {
        // Drops the colours gathered before the 257th turned up.
        colors.clear();
        quantised(picture, &colors, &indices);
    }
    // Colour maps come in powers of two.
    int mapSize = 2;
    while (mapSize < static_cast<int>(colors.size())) mapSize *= 2;
    // Black fills the unused entries: 5 colours become a map of 8, and a single colour a map of 2.
    colors.resize(static_cast<size_t>(mapSize), GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(mapSize, colors.data());
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path, false, &error);
    if (!gif || !map) {
        // Either of the two may have failed, so whichever exists is released here.
        GifFreeMapObject(map);
        if (gif) EGifCloseFile(gif, &error);
        return std::string("cannot create GIF file ") + path;
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < picture.height; ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * picture.width,
                         picture.width) == GIF_OK;
    // The close comes first in the condition so that it runs even after a failed row.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok ? std::string() : std::string("cannot write GIF file ") + path;
}
