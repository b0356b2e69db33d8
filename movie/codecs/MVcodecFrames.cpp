// Compressing and decompressing one frame; the "8RGB" packing.
#include <cstring>
#include <mutex>

#include "movie/codecs/MVcodecCalls.h"
#include "platform/base/ByteOrder.h"

namespace {

// Filled once by __mvInit8Bit and only read after that. Each entry holds its four bytes in memory
// order, so it can be copied out without regard to the host's byte order.
uint32_t table8RGB[256];

// e3: three bits widened to eight; e2: two bits repeated four times.
uint32_t widen3(uint32_t v)
{
    // Repeats the three bits from the top down, so both ends of the range are exact: 0 gives 0, 5
    // gives 160 + 20 + 2 = 182, and 7 gives 224 + 28 + 3 = 255.
    return v * 32 + v * 4 + v / 2;
}

uint32_t widen2(uint32_t v)
{
    // 85 is binary 01010101, so 2 becomes 170 and 3 becomes 255.
    return v * 85;
}

// Schemes that take key-frame settings from the codec object.
bool countsKeyFrames(const MVcodec* c)
{
    return c->_name == "Apple Compact Video" || c->_name == "Apple Animation" ||
           c->_name == "Apple Video";
}

// From X, B, G, R: red's top three bits, blue's top two, green's top three.
void pack8RGB(const unsigned char* in, unsigned char* out, std::size_t pixels)
{
    // The packed byte is RRRBBGGG, and __mvInit8Bit must take it apart the same way. Pure blue (B
    // = 255) packs to 0x18.
    for (std::size_t i = 0; i < pixels; ++i, in += 4)
        out[i] = static_cast<unsigned char>((in[3] & 0xE0) | (in[1] & 0xC0) >> 3 | in[2] >> 5);
}

}  // namespace

const uint32_t* __mvInit8Bit(void)
{
    static std::once_flag built;
    // Threads that arrive during the first call wait here until the table is complete.
    std::call_once(built, [] {
        for (uint32_t b = 0; b < 256; ++b) {
            // Entry bytes X, B, G, R.
            uint32_t word = widen2(b >> 3 & 3) << 16 | widen3(b & 7) << 8 | widen3(b >> 5);
            byteorder::writeBE32(&table8RGB[b], word);
        }
    });
    return table8RGB;
}

int __mvCD_Compress(MVcodec* codec, int* size, int* keyFrame, const void* source, int capacity,
                    void* destination)
{
    if (codec->_kind == MV_CODEC_8RGB) {
        int bytes = codec->_width * codec->_height;
        if (capacity < bytes) {
            __mvSetErrno(MV_BUFFER_TOO_SMALL);
            return -1;
        }
        pack8RGB(static_cast<const unsigned char*>(source),
                 static_cast<unsigned char*>(destination), std::size_t(bytes));
        *size = bytes;
        *keyFrame = 1;
        return 0;
    }
    if (__mvCD_PrimeOnce(codec) != 0) return -1;
    CLhandle c = codec->_compressor;
    // clCompress is given no capacity, so the destination's room is passed to the library through
    // this parameter.
    if (__mvCD_Checked([&] { return clSetParam(c, CL_PARAM_BUFFER_SIZE, capacity); }) < 0)
        return -1;
    // Schemes outside countsKeyFrames keep this value, so each of their frames is reported as a
    // key frame.
    int key = 1;
    if (countsKeyFrames(codec)) {
        int type = CL_FRAME_KEY;
        // The countdown is the number of difference frames still due. Starting at 0 with a
        // distance of 2, the frames run key, difference, difference, key.
        if (codec->_keyCountdown > 0) {
            type = CL_FRAME_DIFFERENCE;
            key = 0;
            --codec->_keyCountdown;
        } else {
            codec->_keyCountdown = codec->_keyDistance;
        }
        if (__mvCD_Checked([&] { return clSetParam(c, CL_PARAM_FRAME_TYPE, type); }) < 0) return -1;
    }
    int frames = codec->_interlacing != 0 ? 2 : 1;
    if (__mvCD_Checked([&] { return clCompress(c, frames, source, size, destination); }) < 0)
        return -1;
    *keyFrame = key;
    return 0;
}

int __mvCD_Decompress(MVcodec* codec, int size, const void* source, void* destination)
{
    if (codec->_kind == MV_CODEC_8RGB) {
        std::size_t pixels = std::size_t(codec->_width) * std::size_t(codec->_height);
        // The sign is tested first because a negative size cast to size_t would be huge and pass
        // the second test.
        if (size < 0 || std::size_t(size) < pixels) {
            __mvSetErrno(MV_READ_FAILED);
            return -1;
        }
        const uint32_t* table = __mvInit8Bit();
        const unsigned char* in = static_cast<const unsigned char*>(source);
        unsigned char* out = static_cast<unsigned char*>(destination);
        // Each source byte grows to four, so the destination needs 4 * pixels bytes. memcpy also
        // lets it be unaligned.
        for (std::size_t i = 0; i < pixels; ++i) std::memcpy(out + 4 * i, &table[in[i]], 4);
        return 0;
    }
    if (__mvCD_PrimeOnce(codec) != 0) return -1;
    int frames = codec->_interlacing != 0 ? 2 : 1;
    CLhandle d = codec->_decompressor;
    return __mvCD_Checked([&] { return clDecompress(d, frames, size, source, destination); }) < 0
               ? -1
               : 0;
}
