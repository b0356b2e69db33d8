/*
 * Writes a picture as an RGB TIFF through libtiff: the tags describing the layout first, then one
 * scanline at a time until the last row or the first failure.
 */
#include <tiffio.h>

#include <vector>

#include "platform/imagefile/ImageWriters.h"

std::string writeTiffImage(const char* path, const ImagePicture& picture, int compression)
{
    TIFF* tif = TIFFOpen(path, "w");
    if (!tif) return std::string("cannot create TIFF file ") + path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression ? compression : COMPRESSION_NONE);
    // Comes after the size and sample tags, because libtiff derives the default strip from the
    // length of a row.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<unsigned char> row(static_cast<size_t>(picture.width) * 3);
    std::string error;
    for (int y = 0; y < picture.height && error.empty(); ++y) {
        const unsigned char* from = picture.rgb + static_cast<size_t>(y) * row.size();
        // libtiff takes a writable buffer and may alter it while encoding, so it gets a copy of
        // the row.
        row.assign(from, from + row.size());
        if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) < 0)
            error = std::string("cannot write TIFF file ") + path;
    }
    // Runs after a failed row as well, to release the handle.
    TIFFClose(tif);
    return error;
}
