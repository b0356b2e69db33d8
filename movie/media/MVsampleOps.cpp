// Runs of sample frames: converting into an output, reversing and mixing,
// volume, silence, format comparison and the sign flip.
#include <cstdlib>
#include <cstring>

#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVaudioTrackData.h"
#include "movie/media/MVsampleCodec.h"
#include "movie/media/MVsampleConvert.h"

namespace {

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// The operation `Op` instantiated for the format and width of `params`;
// false outside formats 401 and 402 and widths 8 and 16.
template <template <int, int> class Op, typename... Args>
bool dispatch(const DMparams* params, Args... args)
{
    // The format and width are tested once per run rather than per sample, and the arguments are
    // handed unchanged to the chosen instance's run.
    int format = dmParamsGetEnum(params, DM_AUDIO_FORMAT);
    int width = dmParamsGetInt(params, DM_AUDIO_WIDTH);
    bool twos = format == DM_AUDIO_TWOS_COMPLEMENT;
    // After this test exactly one of the four calls below applies, so true means the operation ran
    // once.
    if ((!twos && format != DM_AUDIO_UNSIGNED) || (width != 8 && width != 16)) return false;
    if (twos && width == 8) Op<DM_AUDIO_TWOS_COMPLEMENT, 8>::run(args...);
    if (twos && width == 16) Op<DM_AUDIO_TWOS_COMPLEMENT, 16>::run(args...);
    if (!twos && width == 8) Op<DM_AUDIO_UNSIGNED, 8>::run(args...);
    if (!twos && width == 16) Op<DM_AUDIO_UNSIGNED, 16>::run(args...);
    return true;
}

// Output frame i gets input frame n - 1 - i (reverse) or i, each sample
// added with saturation (mix) or copied.
template <bool Reverse, bool Mix>
struct Put {
    // Reverse and Mix are fixed by the outer template, which leaves Op with the two parameters
    // that dispatch fills in.
    template <int Format, int Width>
    struct Op {
        static void run(const unsigned char* in, unsigned char* out, int frames, int channels)
        {
            constexpr int bytes = Width / 8;
            const size_t frame = size_t(channels) * bytes;
            for (int i = 0; i < frames; ++i) {
                // Only the order of frames is reversed; the channels within a frame keep theirs.
                // With three frames, output frame 0 takes input frame 2. The input must not be the
                // output buffer, since later frames would read what earlier ones had overwritten.
                const unsigned char* s = in + size_t(Reverse ? frames - 1 - i : i) * frame;
                unsigned char* o = out + size_t(i) * frame;
                for (int c = 0; c < channels; ++c, s += bytes, o += bytes) {
                    int32_t v = sample::read<Format, Width>(s);
                    // Mixing reads what the output already holds, so it must contain samples of
                    // the same format. The addition is done on signed values for unsigned formats
                    // too: 100 + 60 at 8 bits is held at 127.
                    if (Mix) v = sample::saturate<Width>(v + sample::read<Format, Width>(o));
                    sample::write<Format, Width>(o, v);
                }
            }
        }
    };
};

// Works in place over a flat run of samples, since the gain is the same for every channel. The
// product is cut toward zero: 5 at gain 0.5 becomes 2.
template <int Format, int Width>
struct Scale {
    static void run(unsigned char* p, long samples, float gain)
    {
        constexpr int bytes = Width / 8;
        for (long i = 0; i < samples; ++i, p += bytes)
            sample::write<Format, Width>(p, int32_t(float(sample::read<Format, Width>(p)) * gain));
    }
};

}  // namespace

// The buffer only grows, and its old contents are dropped rather than copied; new memory is
// zeroed. The old block is freed only once the new one exists, so after a failure buffer and
// capacity still match. The buffer must be null or come from the C allocator.
int __mvAT_EnsureBuffer(uint32_t* capacity, uint32_t needed, void** buffer)
{
    if (*capacity >= needed) return 0;
    void* grown = std::calloc(needed, 1);
    if (!grown) return fail(MV_NOMEM);
    std::free(*buffer);
    *buffer = grown;
    *capacity = needed;
    return 0;
}

int __mvAT_MixIntoBuffer(const void* source, void* output, int frames, const DMparams* params,
                         int direction, int mix)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(output);
    int channels = dmParamsGetInt(params, DM_AUDIO_CHANNELS);
    // Any direction other than 1 counts as forward.
    bool reverse = direction == 1;
    // A plain forward copy needs no knowledge of the samples, so it works for formats that
    // dispatch refuses. The two buffers must not overlap.
    if (!reverse && !mix) {
        std::memcpy(out, in, size_t(frames) * size_t(dmAudioFrameSize(params)));
        return 0;
    }
    // The forward copy has returned above, so three combinations remain.
    bool done = reverse && mix ? dispatch<Put<true, true>::Op>(params, in, out, frames, channels)
                : reverse      ? dispatch<Put<true, false>::Op>(params, in, out, frames, channels)
                               : dispatch<Put<false, true>::Op>(params, in, out, frames, channels);
    return done ? 0 : fail(MV_UNSUPPORTED);
}

int __mvAT_ScaleBuffer(void* buffer, int frames, const DMparams* params, float gain)
{
    long samples = long(frames) * dmParamsGetInt(params, DM_AUDIO_CHANNELS);
    unsigned char* p = static_cast<unsigned char*>(buffer);
    return dispatch<Scale>(params, p, samples, gain) ? 0 : fail(MV_UNSUPPORTED);
}

// Runs in a fixed order: gain on a copy in scratchA, then conversion, then reversing or mixing
// into the output. The first source (ordinal below 2) overwrites the output and later ones are
// added to it. Output is written from its first byte; outputUsed counts only in the check for
// room. The scratch buffers and their capacities belong to the caller and can be reused between
// calls.
int __mvAT_ConvertFrames(const void* source, void* output, uint32_t outputSize, uint32_t outputUsed,
                         uint32_t sourceBytes, uint32_t* outBytes, int direction,
                         const DMparams* from, const DMparams* to, int ordinal, float gain,
                         void** scratchA, void** scratchB, uint32_t* capacityA, uint32_t* capacityB)
{
    bool reverse = direction == 1;
    bool mix = ordinal >= 2;
    uint32_t frameSize = uint32_t(dmAudioFrameSize(from));
    // The frame size is a divisor below.
    if (frameSize == 0) return fail(MV_UNSUPPORTED);
    // An empty span may come without a buffer: nothing to copy or scale.
    if (sourceBytes == 0) {
        *outBytes = 0;
        return 0;
    }
    int frames = int(sourceBytes / frameSize);
    // The source is constant, so the gain is applied to a copy, which then stands in for it. At a
    // gain of exactly 1 the copy is skipped.
    if (gain != 1.0f) {
        if (__mvAT_EnsureBuffer(capacityA, sourceBytes, scratchA) != 0) return -1;
        std::memcpy(*scratchA, source, sourceBytes);
        if (__mvAT_ScaleBuffer(*scratchA, frames, from, gain) != 0) return -1;
        source = *scratchA;
    }
    // Without a target format, or with an equal one, the bytes are passed on as they are.
    if (!to || __mvAT_CompareParams(from, to)) {
        // Added in 64 bits, as the sum of two 32-bit counts could wrap and appear to fit.
        if (uint64_t(outputUsed) + sourceBytes > outputSize) return fail(MV_BUFFER_TOO_SMALL);
        *outBytes = sourceBytes;
        if (reverse || mix)
            return __mvAT_MixIntoBuffer(source, output, frames, from, direction, mix);
        std::memcpy(output, source, sourceBytes);
        return 0;
    }
    // Input rate over output rate: from 44100 to 22050 it is 2, so 1000 input frames make 500.
    double ratio = dmParamsGetFloat(from, DM_AUDIO_RATE) / dmParamsGetFloat(to, DM_AUDIO_RATE);
    // Rates from a file may make more frames than an int or the output holds.
    int outFrames = __mvT_WholeFrames(double(frames) / ratio);
    uint64_t wide = uint64_t(outFrames) * uint64_t(dmAudioFrameSize(to));
    // A negative frame count turns into a huge unsigned number in wide, so the sign is tested
    // before wide is used.
    if (outFrames < 0 || uint64_t(outputUsed) + wide > outputSize) return fail(MV_BUFFER_TOO_SMALL);
    uint32_t bytes = uint32_t(wide);
    void* target = output;
    // The converters write forward and overwrite their target. Reversing needs a separate source,
    // and mixing needs the output's present samples, so the converted frames go to scratchB first.
    if (reverse || mix) {
        if (__mvAT_EnsureBuffer(capacityB, bytes, scratchB) != 0) return -1;
        target = *scratchB;
    }
    // Equal rates give a ratio of exactly 1 and take the direct converter, one output frame per
    // input frame.
    if (__mvAT_ConvertSamples(source, target, ratio, frames, outFrames, from, to, ratio != 1.0) !=
        0)
        return -1;
    *outBytes = bytes;
    if (reverse || mix) return __mvAT_MixIntoBuffer(target, output, outFrames, to, direction, mix);
    return 0;
}

int __mvAT_FillSilentFrames(MVtrack* track, int64_t duration, int32_t scale, void* buffer,
                            uint32_t bufferSize, uint32_t* bytes, int* frames,
                            const DMparams* outParams, int ordinal)
{
    // Given output parameters take precedence over the track's own.
    const DMparams* format = outParams ? outParams : (track ? track->_params : nullptr);
    if (!format || scale <= 0) return fail(MV_BAD_PARAM);
    double rate = dmParamsGetFloat(format, DM_AUDIO_RATE);
    uint32_t frameSize =
        outParams ? uint32_t(dmAudioFrameSize(outParams)) : uint32_t(__mvAT_GetFrameSize(track));
    // Duration in units of scale becomes whole frames, a fraction being dropped: 300 at scale 600
    // is half a second, or 22050 frames at 44100.
    int64_t n = int64_t(double(duration) * rate / double(scale));
    uint64_t total = uint64_t(n) * frameSize;
    if (n < 0 || total > bufferSize) {
        *bytes = 0;
        *frames = 0;
        return fail(MV_BUFFER_TOO_SMALL);
    }
    *bytes = uint32_t(total);
    *frames = int(n);
    // Later sources are mixed, and silence adds nothing, so the buffer keeps its samples. The
    // counts are still reported.
    if (ordinal >= 2) return 0;
    int width = dmParamsGetInt(format, DM_AUDIO_WIDTH);
    unsigned char* p = static_cast<unsigned char*>(buffer);
    if (dmParamsGetEnum(format, DM_AUDIO_FORMAT) != DM_AUDIO_UNSIGNED) {
        std::memset(p, 0, total);
    } else if (width == 8) {
        // The same silence value that mapChannels writes to channels without input.
        std::memset(p, 0x7F, total);
    } else if (width == 16) {
        // Samples are big-endian, so the high byte 0x7F comes first; a single memset could not
        // write the pair.
        for (uint64_t i = 0; i + 1 < total; i += 2) {
            p[i] = 0x7F;
            p[i + 1] = 0xFF;
        }
    } else {
        *bytes = 0;
        *frames = 0;
        return fail(MV_UNSUPPORTED);
    }
    return 0;
}

// Returns 1 for equal and 0 for different, not an ordering. Width counts only for the two integer
// formats; for others a differing width is ignored. Rates must match exactly.
int __mvAT_CompareParams(const DMparams* a, const DMparams* b)
{
    int format = dmParamsGetEnum(a, DM_AUDIO_FORMAT);
    if (dmParamsGetInt(a, DM_AUDIO_CHANNELS) != dmParamsGetInt(b, DM_AUDIO_CHANNELS) ||
        format != dmParamsGetEnum(b, DM_AUDIO_FORMAT))
        return 0;
    if ((format == DM_AUDIO_TWOS_COMPLEMENT || format == DM_AUDIO_UNSIGNED) &&
        dmParamsGetInt(a, DM_AUDIO_WIDTH) != dmParamsGetInt(b, DM_AUDIO_WIDTH))
        return 0;
    return dmParamsGetFloat(a, DM_AUDIO_RATE) == dmParamsGetFloat(b, DM_AUDIO_RATE) ? 1 : 0;
}

// Converts between the two integer formats in place, in either direction, as a second flip
// restores the first. At 16 bits 0x8001 becomes 0x0001.
int __mvAT_FlipSampleSigns(void* buffer, int frames, int width, int channels)
{
    if (width > 16) return fail(MV_UNSUPPORTED);
    unsigned char* p = static_cast<unsigned char*>(buffer);
    long samples = long(frames) * channels;
    int step = width <= 8 ? 1 : 2;
    // The top bit of a big-endian word is in its first byte.
    for (long i = 0; i < samples; ++i) p[i * step] ^= 0x80;
    return 0;
}
