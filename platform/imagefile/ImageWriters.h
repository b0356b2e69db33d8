// The encoders behind ImageFile: each writes an RGB picture (top row first,
// 3 bytes a pixel) to a path and answers an empty text, or why it failed.
#ifndef PLATFORM_IMAGEFILE_IMAGEWRITERS_H
#define PLATFORM_IMAGEFILE_IMAGEWRITERS_H

#include <string>

struct ImagePicture {
    const unsigned char* rgb;
    int width, height;
};

std::string writeTiffImage(const char* path, const ImagePicture& picture, int compression);
//! Quality 90, no chroma subsampling.
std::string writeJfifImage(const char* path, const ImagePicture& picture);
//! An exact palette for at most 256 colours, else a quantised one.
std::string writeGifImage(const char* path, const ImagePicture& picture);
//! Binary PPM (P6, maxval 255).
std::string writePpmImage(const char* path, const ImagePicture& picture);

#endif
