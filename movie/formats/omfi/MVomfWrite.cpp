// Writing an OMF Interchange file: the new image track is described to the
// toolkit, and each frame the storage is given goes out as one sample.
#include <cstring>
#include <vector>

#include "movie/formats/omfi/MVomfJpeg.h"
#include "movie/formats/omfi/MVomfToolkit.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageLayout.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Turns a new image track into a media description for the toolkit, and each stored frame into one
// sample. Creating the track fills the description kept in the storage's binding and notes the
// media number; the frame writer later chooses its path from that same description, so the track
// has to be created before its frames go out. Uncompressed frames are repacked in a copy, while
// JPEG frames lose their headers and go out as scan data. Both paths end in one write followed by
// the toolkit's error check.
MVomfToolkit* writing(MVstorage* storage)
{
    if (!storage || storage->_kind != MV_STORAGE_OMFI || !storage->_userData) return nullptr;
    MVomfToolkit* t = static_cast<MVomfToolkit*>(storage->_userData);
    return t->file && t->mode == 2 ? t : nullptr;
}

int unsupported(const char* text)
{
    return __mvOMFI_SetError(MV_OMFI_UNSUPPORTED, text);
}

int writeSample(MVomfToolkit* t, const unsigned char* data, size_t bytes)
{
    // The call's own result is not looked at; a failed write shows only through the check that
    // follows.
    t->api.omfmWriteSamples(t->file, int32_t(bytes), data);
    return __mvOMFI_Check(t);
}

// The image medium hands over 4-byte pixels, bottom row first; the file
// holds the track's packing top row first. Packed in a copy: the caller's
// frame stays as it was.
int writeUncompressed(MVomfToolkit* t, const unsigned char* in, int count)
{
    int width = t->desc.width;
    // The row count comes from the buffer, not from the description, whose height is halved for
    // two fields. At width 640, 1228800 bytes give 480 rows even where the description says 240.
    int rows = width > 0 ? count / 4 / width : 0;
    // A zero width ends here with no rows, and so does a buffer that is not a whole number of
    // rows.
    if (rows <= 0 || count != width * rows * 4)
        return __mvOMFI_SetError(MV_OMFI_ERROR, "Frame size does not match the video media\n");
    size_t row = size_t(width) * 4;
    if (t->desc.pixelFormat == OMF_PIXEL_YUV422) {
        std::vector<unsigned char> yuv(size_t(width) * size_t(rows) * 2);
        __mvIT_ConvertPixels(width, rows, DM_PACKING_RGBX, in, DM_PACKING_CbYCrY, yuv.data());
        // The flip works on the two-byte pixels already converted, so it touches only the copy.
        __mvIT_FlipRows16(yuv.data(), width, rows);
        return writeSample(t, yuv.data(), yuv.size());
    }
    std::vector<unsigned char> packed(size_t(width) * size_t(rows) * 3);
    unsigned char* out = packed.data();
    // Input rows are taken from the last to the first while the output runs straight on, which
    // turns the image over.
    for (int r = rows - 1; r >= 0; --r) {
        const unsigned char* pixel = in + size_t(r) * row;
        // The first byte of each pixel is dropped and the next three are kept. A 2 by 2 frame goes
        // out as input bytes 9-11, 13-15, 1-3 and 5-7.
        for (int x = 0; x < width; ++x, pixel += 4, out += 3) std::memcpy(out, pixel + 1, 3);
    }
    return writeSample(t, packed.data(), packed.size());
}

// The scan data of the image at `data`, through its FF D9; null when the
// headers are refused or no FF D9 follows.
const unsigned char* scanOf(MVomfToolkit* t, const unsigned char* data, int size,
                            const unsigned char** end)
{
    int ok = 1;
    const unsigned char* scan = __mvOMFI_ParseJPEGHeaders(t, data, size, &ok);
    if (!scan) return nullptr;
    const unsigned char* last = data + size;
    // Scan data follows an FF of its own with a zero byte, so the first FF D9 is the real end of
    // the image. The end handed back lies just past the marker.
    for (const unsigned char* p = scan; p + 1 < last; ++p)
        if (p[0] == 0xFF && p[1] == 0xD9) {
            *end = p + 2;
            return scan;
        }
    __mvOMFI_SetError(MV_OMFI_ERROR, "Error in JPEG headers\n");
    return nullptr;
}

int writeJpeg(MVomfToolkit* t, int32_t frame, const unsigned char* in, int count)
{
    const unsigned char* end = nullptr;
    const unsigned char* scan = scanOf(t, in, count, &end);
    if (!scan) return -1;
    // Set only once the headers have parsed, so a refused image leaves the toolkit's frame number
    // alone.
    t->api.omfmTIFFSetFrameNumber(t->file, t->videoMedia, frame);
    if (__mvOMFI_Check(t) != 0) return -1;
    // A single image goes out without its closing FF D9, hence the two bytes taken off.
    if (t->desc.frameLayout != OMF_LAYOUT_TWO_FIELDS)
        return writeSample(t, scan, size_t(end - 2 - scan));
    const unsigned char* secondEnd = nullptr;
    // The second field is a whole JPEG image of its own, searched for in what follows the first
    // one's end marker.
    const unsigned char* second = scanOf(t, end, int(in + count - end), &secondEnd);
    if (!second) return -1;
    // Here both scans keep their FF D9, and the second field's headers between them are left out.
    std::vector<unsigned char> both(scan, end);
    both.insert(both.end(), second, secondEnd);
    return writeSample(t, both.data(), both.size());
}

}  // namespace

int __mvOMFI_CreateTrack(MVstorage* storage, const char* compression, int width, int height, int,
                         float rate, float, float, int, int, int packing, int interlacing, int)
{
    MVomfToolkit* t = writing(storage);
    if (!t) return 0;
    OMFmediaDesc& d = t->desc;
    d.editRate = t->api.OMExactEditRateFromFloat(double(rate));
    // Borrowed from the binding's string, which must stay unchanged while the description is in
    // use.
    d.fileName = t->fileName.c_str();
    if (packing == 1000 || packing == DM_PACKING_RGBX) {
        d.pixelFormat = OMF_PIXEL_RGB;
        // Describes the stored pixel; frames still arrive with four bytes each.
        d.bitsPerPixel = 24;
    } else if (packing == DM_PACKING_CbYCrY) {
        d.pixelFormat = OMF_PIXEL_YUV422;
        d.bitsPerPixel = 16;
    } else {
        return unsupported("Unknown image format. Only supports YUV422/RGB\n");
    }
    if (compression && std::strcmp(compression, "JPEG") == 0) {
        d.compression = OMF_COMPRESSION_JPEG;
        d.resolutionId = 0;
    } else if (compression && std::strcmp(compression, DM_IMAGE_UNCOMPRESSED) == 0) {
        d.compression = OMF_COMPRESSION_NONE;
    } else {
        return unsupported("OMF only supports uncompressed/JPEG compression scheme\n");
    }
    // Any interlacing other than 0 means two fields, and the height below is then that of one
    // field: 480 becomes 240.
    d.frameLayout = interlacing == 0 ? OMF_LAYOUT_FULL : OMF_LAYOUT_TWO_FIELDS;
    d.width = int16_t(width);
    d.height = int16_t(d.frameLayout == OMF_LAYOUT_TWO_FIELDS ? height / 2 : height);
    t->api.omfmSetMediaDesc(t->file, OMF_MEDIA_VIDEO, &d);
    if (__mvOMFI_Check(t) != 0) return -1;
    // Media numbers start at 1, so the count taken after adding the new media is its number.
    t->videoMedia = t->api.omfmGetNumMediaObjects(t->file);
    t->api.omfmSoftwareCodec(t->file, 0);
    return __mvOMFI_Check(t);
}

int __mvOMFI_WriteFrame(MVstorage* storage, int32_t frame, const void* buffer, int count)
{
    MVomfToolkit* t = static_cast<MVomfToolkit*>(storage->_userData);
    // With no open file the frame is dropped and the call still answers 0.
    if (!t || !t->file) return 0;
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    if (t->desc.compression != OMF_COMPRESSION_JPEG) return writeUncompressed(t, in, count);
    return writeJpeg(t, frame, in, count);
}
