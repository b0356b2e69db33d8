// An image file being made: created with a format name ("TIFF", "JFIF",
// "GIF" or "VRL"), a size and a channel count, given a colour model and a
// compression, filled from a memory picture and written out by flush.
#ifndef PLATFORM_IMAGEFILE_IMAGEFILE_H
#define PLATFORM_IMAGEFILE_IMAGEFILE_H

#include <memory>
#include <string>
#include <vector>

class ImageFile {
public:
    //! How the file's samples are read from a picture.
    enum ColorModel { RGB = 0, PALETTE = 1 };
    //! Compression value of LZW in "TIFF" files.
    static const int LZW_COMPRESSION = 5;

    //! A file of format `format` at `path`, 8-bit unsigned interleaved
    //! samples; null for an unknown format, a bad size or channels other
    //! than 3. Nothing is written before flush.
    static std::unique_ptr<ImageFile> create(const char* path, const char* format, int width,
                                             int height, int channels);

    ColorModel colorModel() const { return _model; }
    void setColorModel(ColorModel model) { _model = model; }
    int compression() const { return _compression; }
    void setCompression(int compression) { _compression = compression; }
    int width() const { return _width; }
    int height() const { return _height; }

    //! Takes the whole picture from a memory image of the same size: 4 bytes
    //! a pixel in ABGR order (alpha, blue, green, red), bottom row first.
    void putABGR(const unsigned char* pixels);
    //! Writes the file (replacing what the path held); 0, or -1 with the
    //! reason in error().
    int flush();
    const std::string& error() const { return _error; }

private:
    ImageFile(std::string path, std::string format, int width, int height);

    std::string _path, _format, _error;
    int _width, _height;
    ColorModel _model = RGB;
    int _compression = 0;
    std::vector<unsigned char> _rgb;  // top row first, 3 bytes a pixel
};

#endif
