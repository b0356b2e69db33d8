/*
 * Holds one picture in memory and hands it to an encoder at the end. create checks the request and
 * allocates the pixels, putABGR turns the caller's bottom-up ABGR image into top-down RGB, and
 * flush picks the encoder by format name and keeps its text as the error. No file is touched
 * before flush.
 */
#include "platform/imagefile/ImageFile.h"

#include <cstring>

#include "platform/imagefile/ImageWriters.h"

std::unique_ptr<ImageFile> ImageFile::create(const char* path, const char* format, int width,
                                             int height, int channels)
{
    static const char* const known[] = {"TIFF", "JFIF", "GIF", "VRL"};
    if (!path || !format || width < 1 || height < 1 || channels != 3) return nullptr;
    // GIF stores its sizes in 16 bits, so 65535 is the largest side that fits; the limit holds for
    // every format.
    if (width > 65535 || height > 65535) return nullptr;
    for (const char* name : known) {
        if (std::strcmp(name, format) == 0)
            return std::unique_ptr<ImageFile>(new ImageFile(path, format, width, height));
    }
    return nullptr;
}

ImageFile::ImageFile(std::string path, std::string format, int width, int height)
    : _path(std::move(path)), _format(std::move(format)), _width(width), _height(height),
      _rgb(static_cast<size_t>(width) * height * 3)
{
}

void ImageFile::putABGR(const unsigned char* pixels)
{
    for (int y = 0; y < _height; ++y) {
        // Rows are flipped: with 3 rows of 2 pixels, output row 0 reads from byte 16, the last
        // input row.
        const unsigned char* in = pixels + static_cast<size_t>(_height - 1 - y) * _width * 4;
        unsigned char* out = _rgb.data() + static_cast<size_t>(y) * _width * 3;
        for (int x = 0; x < _width; ++x, in += 4, out += 3) {
            out[0] = in[3];
            out[1] = in[2];
            out[2] = in[1];
        }
    }
}

int ImageFile::flush()
{
    // The encoder's answer replaces the text of an earlier flush, so a success clears an old
    // failure.
    ImagePicture picture{_rgb.data(), _width, _height};
    if (_format == "TIFF") _error = writeTiffImage(_path.c_str(), picture, _compression);
    else if (_format == "JFIF") _error = writeJfifImage(_path.c_str(), picture);
    else if (_format == "GIF") _error = writeGifImage(_path.c_str(), picture);
    else _error = writePpmImage(_path.c_str(), picture);
    return _error.empty() ? 0 : -1;
}
