/*
 * Writes a picture as binary PPM: a short text header, then the samples exactly as they lie in
 * memory.
 */
#include <cstdio>
#include <string>

#include "platform/imagefile/ImageWriters.h"

std::string writePpmImage(const char* path, const ImagePicture& picture)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return std::string("cannot create image file ") + path;
    size_t bytes = static_cast<size_t>(picture.width) * picture.height * 3;
    bool ok = std::fprintf(f, "P6\n%d %d\n255\n", picture.width, picture.height) > 0 &&
              std::fwrite(picture.rgb, 1, bytes, f) == bytes;
    // Closing flushes buffered bytes, so its failure counts as a write error.
    ok = (std::fclose(f) == 0) && ok;
    return ok ? std::string() : std::string("cannot write image file ") + path;
}
