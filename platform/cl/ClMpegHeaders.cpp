// Sequence and audio frame headers, and the first stream of a kind.
#include "platform/cl/ClMpegHeaders.h"

#include "platform/cl/ClMpegSystem.h"

namespace {

// Reads the fields of MPEG-1 video sequence and audio frame headers through lookup tables, and
// gathers the payload of the first video or audio stream in a block of bytes. Both header readers
// refuse codes without a usable table value and write to `out` only on success, so a caller can
// try them at one byte after another to search for a header.
const float kFrameRates[16] = {0, 23.976f, 24, 25, 29.97f, 30, 50, 59.94f, 60};
// Height over width of a pixel, by aspect code.
const float kPelAspects[16] = {0,      1.0f,   0.6735f, 0.7031f, 0.7615f, 0.8055f,
                               0.8437f, 0.8935f, 0.9157f, 0.9815f, 1.0255f, 1.0695f,
                               1.0950f, 1.1575f, 1.2015f, 0};
const int kAudioRates[3] = {44100, 48000, 32000};
const int kBitRates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
};

}  // namespace

bool clMpegReadSequence(const unsigned char* p, std::size_t size, ClMpegSequence* out)
{
    if (size < 12 || !clMpegIsCode(p, 0xb3)) return false;
    // Two 12-bit numbers share three bytes: 16 00 F0 gives 0x160 = 352 by 0x0F0 = 240.
    int width = (p[4] << 4) | (p[5] >> 4);
    int height = ((p[5] & 0x0f) << 8) | p[6];
    int aspect = p[7] >> 4;
    int rate = p[7] & 0x0f;
    // The unused codes are zero in the tables; this also keeps the division below from meeting a
    // zero.
    if (width == 0 || height == 0 || kFrameRates[rate] == 0 || kPelAspects[aspect] == 0)
        return false;
    out->width = width;
    out->height = height;
    out->frameRate = kFrameRates[rate];
    out->pixelAspect = 1.0f / kPelAspects[aspect];
    return true;
}

bool clMpegReadAudioFrame(const unsigned char* p, std::size_t size, ClMpegAudioFrame* out)
{
    // Twelve sync bits, then the bit that marks MPEG-1.
    if (size < 4 || p[0] != 0xff || (p[1] & 0xf8) != 0xf8) return false;
    // The layer is coded backwards: 3 is layer I, 1 is layer III, and 0 gives 4, which is refused
    // below.
    int layer = 4 - ((p[1] >> 1) & 3);
    int bitIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (layer == 4 || bitIndex == 0 || bitIndex == 15 || rateIndex == 3) return false;
    int padding = (p[2] >> 1) & 1;
    int rate = kAudioRates[rateIndex];
    int bitRate = kBitRates[layer - 1][bitIndex] * 1000;
    out->layer = layer;
    out->rate = rate;
    out->channels = (p[3] >> 6) == 3 ? 1 : 2;
    out->samples = layer == 1 ? 384 : 1152;
    // Divides in whole numbers and counts the header in: layer II at 192 kbit/s and 44100 Hz gives
    // 626 bytes, or 627 with padding. The frame may be longer than `size`, so the caller has to
    // compare.
    out->bytes = layer == 1 ? (12 * bitRate / rate + padding) * 4 : 144 * bitRate / rate + padding;
    return true;
}

std::vector<unsigned char> clMpegFirstStream(const unsigned char* bytes, std::size_t size,
                                             bool video, std::string* error)
{
    std::vector<unsigned char> out;
    error->clear();
    if (size >= 4 && clMpegIsCode(bytes, CL_MPEG_SEQUENCE)) {
        if (video) out.assign(bytes, bytes + size);
        // A bare video stream asked for audio gives an empty result and no error.
        return out;
    }
    int chosen = -1;
    bool ok = clMpegWalk(bytes, size, error, [&](const ClMpegUnit& unit) {
        if (unit.kind != ClMpegUnit::Packet ||
            !(video ? clMpegIsVideo(unit.streamId) : clMpegIsAudio(unit.streamId)))
            return;
        if (chosen < 0) chosen = unit.streamId;
        if (unit.streamId == chosen)
            out.insert(out.end(), bytes + unit.payload, bytes + unit.payload + unit.payloadSize);
    });
    // A failed walk discards what was gathered, so no partial stream is returned beside the error.
    return ok ? out : std::vector<unsigned char>();
}
