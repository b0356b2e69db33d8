// Splitting a chunk into its JPEG images and decoding each.
#include "platform/cl/ClJpegDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/base/ByteOrder.h"

namespace {

// Markers that stand alone, without a length.
bool standalone(unsigned char marker)
{
    // These are TEM and RST0 to RST7; taking the two bytes after one of them for a length would
    // throw the marker walk off.
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

// Walks from marker to marker, so an end-of-image code inside a segment, such as that of an
// embedded thumbnail, is stepped over with its segment and does not end the image early.
int clJpegImageLength(const unsigned char* data, int size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return -1;
    int at = 2;
    while (at < size) {
        if (data[at] != 0xFF) return -1;
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return -1;
        unsigned char marker = data[at++];
        if (marker == 0xD9) return at;
        if (standalone(marker)) continue;
        if (at + 2 > size) return -1;
        int length = byteorder::readBE16(data + at);
        if (length < 2 || at + length > size) return -1;
        // The length counts its own two bytes but not the marker: with 00 43, `at` moves on 67
        // bytes, to where the next 0xFF must be.
        at += length;
        if (marker != 0xDA) continue;
        // Entropy-coded data runs to the first marker that is neither a
        // stuffed zero nor a restart.
        while (at + 1 < size) {
            if (data[at] == 0xFF && data[at + 1] != 0x00 && !standalone(data[at + 1])) break;
            ++at;
        }
        if (at + 1 >= size) return -1;
    }
    return -1;
}

ClJpegDecoder::ClJpegDecoder(const ClScheme& scheme) : ClAvDecoder(scheme, AV_CODEC_ID_MJPEG) {}

int ClJpegDecoder::decompress(int frames, int size, const void* source, void* destination)
{
    ClGeometry g;
    if (checkFrames(frames, true) != 0 || geometry(g) != 0) return -1;
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    // A lone image needs no scan for its end; with two fields the first one's length tells where
    // the second starts.
    if (frames == 1) return decodeImage(in, size, g, out);
    for (int field = 0; field < frames; ++field) {
        int length = clJpegImageLength(in, size);
        if (length < 0)
            return fail(CL_ERROR_BAD_DATA, "Field %d of the JPEG frame is missing or cut short",
                        field + 1);
        if (decodeImage(in, length, g, out) != 0) return -1;
        in += length;
        // The next scan may see only what is left, or it could run past the caller's data.
        size -= length;
        out += g.imageBytes();
    }
    return 0;
}
