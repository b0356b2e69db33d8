// The converter family: one member per output format, input format, output
// width and input width, directly frame by frame or stepped (resampling).
// The channel counts are arguments; the per-sample loop tests no format.
#include <cstring>

#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVerrno.h"
#include "movie/media/MVsampleConvert.h"
#include "movie/media/MVsampleCodec.h"

namespace {

// Maps the signed values `s` of one input frame onto an output frame.
template <int OutFormat, int OutWidth>
void mapChannels(const int32_t* s, int inChannels, unsigned char* out, int outChannels)
{
    constexpr int bytes = OutWidth / 8;
    // Four is the largest channel count the family accepts, so v and the callers' s arrays hold
    // any frame.
    int32_t v[4];
    // Counts the leading entries of v that get a value; output channels from there on are silent.
    // Mono into four channels fills two, so channels 2 and 3 hold silence.
    int mapped = outChannels;
    if (inChannels == outChannels) {
        for (int c = 0; c < outChannels; ++c) v[c] = s[c];
    } else if (inChannels == 1) {
        v[0] = v[1] = s[0];
        mapped = 2;
    } else if (inChannels == 2 && outChannels == 1) {
        // The halved sum of two values in range stays in range, so nothing is saturated: at 8 bits
        // -128 + -128 gives -256, halved to -128.
        v[0] = sample::half(s[0] + s[1]);
    } else if (inChannels == 2) {
        v[0] = s[0];
        v[1] = s[1];
        mapped = 2;
    } else if (outChannels == 2) {
        // Channels 0 and 2 fold into the first output, 1 and 3 into the second. The sums are not
        // halved and can leave the width: at 16 bits 30000 + 10000 is stored as 32767.
        v[0] = sample::saturate<OutWidth>(s[0] + s[2]);
        v[1] = sample::saturate<OutWidth>(s[1] + s[3]);
    } else if (OutFormat == DM_AUDIO_TWOS_COMPLEMENT) {
        // Each pair is halved before adding, while the unsigned branch halves the sum of all four,
        // and the rounding differs. The values 1, 0, 0, 1 give 0 here and 1 there. Either way the
        // result is half the sum, not a quarter, so four samples of 100 at 8 bits reach 200 and
        // are saturated to 127.
        v[0] = sample::saturate<OutWidth>(sample::half(s[0] + s[2]) + sample::half(s[1] + s[3]));
    } else {
        v[0] = sample::saturate<OutWidth>(sample::half(s[0] + s[1] + s[2] + s[3]));
    }
    if (mapped > outChannels) mapped = outChannels;
    for (int c = 0; c < mapped; ++c) sample::write<OutFormat, OutWidth>(out + c * bytes, v[c]);
    // Channels no input feeds hold silence, as silent frames are written.
    for (int c = mapped; c < outChannels; ++c) {
        if (OutFormat == DM_AUDIO_UNSIGNED) {
            // This is one step below the midpoint 0x80: sample::read returns it as -1. The 16-bit
            // form 0x7FFF also reads as -1.
            out[c * bytes] = 0x7F;
            if (bytes == 2) out[c * bytes + 1] = 0xFF;
        } else {
            std::memset(out + c * bytes, 0, bytes);
        }
    }
}

// Every sample is brought to the output width before the channels are mapped, so mapChannels
// saturates at the right limits. Going from 16 to 8 bits drops the low byte: 0x1234 becomes 0x12.
// The input pointer advances per sample and the output pointer per frame, so both buffers are
// packed without gaps.
template <int OutFormat, int InFormat, int OutWidth, int InWidth>
void direct(const unsigned char* in, unsigned char* out, int frames, int inChannels,
            int outChannels)
{
    constexpr int inBytes = InWidth / 8;
    const int outFrame = outChannels * (OutWidth / 8);
    int32_t s[4];
    for (int f = 0; f < frames; ++f, out += outFrame) {
        for (int c = 0; c < inChannels; ++c, in += inBytes)
            s[c] = sample::widen<OutWidth, InWidth>(sample::read<InFormat, InWidth>(in));
        mapChannels<OutFormat, OutWidth>(s, inChannels, out, outChannels);
    }
}

// Resamples by linear interpolation between two neighbouring input frames, then maps the channels.
// Each position is computed afresh from j, so no rounding error builds up over a long run.
template <int OutFormat, int InFormat, int OutWidth, int InWidth>
void stepped(const unsigned char* in, unsigned char* out, double ratio, int inFrames, int outFrames,
             int inChannels, int outChannels)
{
    constexpr int inBytes = InWidth / 8;
    const int inFrame = inChannels * inBytes;
    const int outFrame = outChannels * (OutWidth / 8);
    int32_t s[4];
    for (int j = 0; j < outFrames; ++j, out += outFrame) {
        // Output frame j lies at the end of its span of input: at ratio 2, frames 0 and 1 read
        // input frames 1 and 3. As long as outFrames * ratio is at most inFrames, k stays within
        // the input. At ratio 0.5 the first x is -0.5, which truncates to k = 0 and leaves f at
        // -0.5.
        double x = double(j + 1) * ratio - 1.0;
        int k = int(x);
        double f = x - double(k);
        const unsigned char* a = in + size_t(k) * size_t(inFrame);
        // The last input frame has no successor, so it is paired with itself and the interpolation
        // yields its own value.
        const unsigned char* b = k + 1 < inFrames ? a + inFrame : a;
        for (int c = 0; c < inChannels; ++c) {
            int32_t va =
                sample::widen<OutWidth, InWidth>(sample::read<InFormat, InWidth>(a + c * inBytes));
            int32_t vb =
                sample::widen<OutWidth, InWidth>(sample::read<InFormat, InWidth>(b + c * inBytes));
            // With va 10, vb 20 and f 0.5 this gives 15; a fraction is cut toward zero.
            int32_t v = int32_t(double(va) + double(vb - va) * f);
            // Kept in the output width without saturation.
            s[c] = OutWidth == 8 ? int32_t(int8_t(v)) : int32_t(int16_t(v));
        }
        mapChannels<OutFormat, OutWidth>(s, inChannels, out, outChannels);
    }
}

typedef void (*DirectMember)(const unsigned char*, unsigned char*, int, int, int);
typedef void (*SteppedMember)(const unsigned char*, unsigned char*, double, int, int, int, int);

template <int OutFormat, int InFormat>
struct Members {
    // The order is output width, then input width, with 8 before 16. It must match the low two
    // bits of memberIndex.
    static constexpr DirectMember directs[4] = {
        direct<OutFormat, InFormat, 8, 8>, direct<OutFormat, InFormat, 8, 16>,
        direct<OutFormat, InFormat, 16, 8>, direct<OutFormat, InFormat, 16, 16>};
    static constexpr SteppedMember steppeds[4] = {
        stepped<OutFormat, InFormat, 8, 8>, stepped<OutFormat, InFormat, 8, 16>,
        stepped<OutFormat, InFormat, 16, 8>, stepped<OutFormat, InFormat, 16, 16>};
};

// Index of a member by output format, input format, output width, input
// width; -1 outside the family.
int memberIndex(int outFormat, int inFormat, int outWidth, int inWidth)
{
    auto formatBit = [](int f) {
        return f == DM_AUDIO_TWOS_COMPLEMENT ? 0 : (f == DM_AUDIO_UNSIGNED ? 1 : -1);
    };
    auto widthBit = [](int w) { return w == 8 ? 0 : (w == 16 ? 1 : -1); };
    int of = formatBit(outFormat), inf = formatBit(inFormat);
    int ow = widthBit(outWidth), iw = widthBit(inWidth);
    if (of < 0 || inf < 0 || ow < 0 || iw < 0) return -1;
    // Four bits, the output format highest: format 402 from 401, 16 bits from 8, is 8 + 0 + 2 + 0
    // = 10, the entry directs[2] of Members<402, 401>.
    return of * 8 + inf * 4 + ow * 2 + iw;
}

// Listed in the order memberIndex counts. A change to the order here must be made in steppedSet
// and memberIndex too, or calls would run the converter of another format.
const DirectMember directSet[16] = {
    Members<401, 401>::directs[0], Members<401, 401>::directs[1], Members<401, 401>::directs[2],
    Members<401, 401>::directs[3], Members<401, 402>::directs[0], Members<401, 402>::directs[1],
    Members<401, 402>::directs[2], Members<401, 402>::directs[3], Members<402, 401>::directs[0],
    Members<402, 401>::directs[1], Members<402, 401>::directs[2], Members<402, 401>::directs[3],
    Members<402, 402>::directs[0], Members<402, 402>::directs[1], Members<402, 402>::directs[2],
    Members<402, 402>::directs[3]};
const SteppedMember steppedSet[16] = {
    Members<401, 401>::steppeds[0], Members<401, 401>::steppeds[1], Members<401, 401>::steppeds[2],
    Members<401, 401>::steppeds[3], Members<401, 402>::steppeds[0], Members<401, 402>::steppeds[1],
    Members<401, 402>::steppeds[2], Members<401, 402>::steppeds[3], Members<402, 401>::steppeds[0],
    Members<402, 401>::steppeds[1], Members<402, 401>::steppeds[2], Members<402, 401>::steppeds[3],
    Members<402, 402>::steppeds[0], Members<402, 402>::steppeds[1], Members<402, 402>::steppeds[2],
    Members<402, 402>::steppeds[3]};

// Three channels must be refused here: mapChannels takes any unequal input count other than 1 and
// 2 as four channels.
bool countAccepted(int channels)
{
    return channels == 1 || channels == 2 || channels == 4;
}

}  // namespace

int __mvAT_ConvertSamples(const void* source, void* output, double ratio, int inFrames,
                          int outFrames, const DMparams* from, const DMparams* to, int steppedFlag)
{
    int outChannels = dmParamsGetInt(to, DM_AUDIO_CHANNELS);
    int inChannels = dmParamsGetInt(from, DM_AUDIO_CHANNELS);
    int inFormat = dmParamsGetEnum(from, DM_AUDIO_FORMAT);
    int index =
        memberIndex(dmParamsGetEnum(to, DM_AUDIO_FORMAT), inFormat,
                    dmParamsGetInt(to, DM_AUDIO_WIDTH), dmParamsGetInt(from, DM_AUDIO_WIDTH));
    // All parameters are checked before a sample is written, so a refused call leaves the output
    // as it was.
    if (!countAccepted(outChannels) || !countAccepted(inChannels) || index < 0) {
        __mvSetErrno(MV_UNSUPPORTED);
        return -1;
    }
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(output);
    // The direct members take no ratio and no input count: they read outFrames frames of input, so
    // the source must hold that many.
    if (steppedFlag)
        steppedSet[index](in, out, ratio, inFrames, outFrames, inChannels, outChannels);
    else
        directSet[index](in, out, outFrames, inChannels, outChannels);
    return 0;
}
