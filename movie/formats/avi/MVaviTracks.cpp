// Tracks of the AVI reader's stream format chunks: an image track of a
// bitmap header, an audio track of a sound format.
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "movie/formats/avi/MVaviInfo.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Turns a 'strf' chunk into a track of the movie. The chunk's fields go into the shared MVaviInfo,
// are checked together with the headers read earlier, fill a parameter list, and that list makes
// the track. An image track takes its size from the main header and its rate from the video stream
// header, so both must have been read before it is added. Failures leave through __mvQT_Fail or
// __mvQT_FailWithErrno rather than a return value.
constexpr uint32_t kBitmapHeaderSize = 40;
constexpr uint32_t kAudioFormatSize = 16;
constexpr uint16_t kPcmTag = 1;
// The widest and tallest frame taken; every frame's byte count is 32-bit.
constexpr uint32_t kLargestSide = 32768;

// Frees the parameter list on every way out, including when a failure unwinds past the function
// that holds it.
struct ParamsDeleter {
    void operator()(DMparams* p) const { dmParamsDestroy(p); }
};
using Params = std::unique_ptr<DMparams, ParamsDeleter>;

Params newParams()
{
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) __mvQT_Fail(MV_NOMEM);
    return Params(p);
}

// For parameter calls: a failure of any kind is reported as MV_NOMEM.
void set(DMstatus status)
{
    if (status != DM_SUCCESS) __mvQT_Fail(MV_NOMEM);
}

// For movie and track calls, where nonzero is failure and the error number already set is the one
// carried on.
void check(int result)
{
    if (result != 0) __mvQT_FailWithErrno();
}

// A detail naming a four-character code.
[[noreturn]] void unsupported(const char* what, uint32_t code)
{
    char detail[64];
    std::snprintf(detail, sizeof detail, "Unsupported %s: %s", what, __mvQT_CodeText(code).text);
    __mvQT_Fail(MV_AVI_UNSUPPORTED, detail);
}

// The match is exact and case counts: both 'JPEG' and 'jpeg' are taken, but 'CVID' is not. A code
// missing from the table, zero included, ends the read through unsupported().
const char* compressionName(uint32_t code)
{
    struct Name {
        uint32_t code;
        const char* name;
    };
    static const Name names[] = {
        {__mvAVI_FourCC("IV31"), "Indeo Video"},
        {__mvAVI_FourCC("IV32"), "Indeo Video"},
        {__mvAVI_FourCC("iv31"), "Indeo Video"},
        {__mvAVI_FourCC("iv32"), "Indeo Video"},
        {__mvAVI_FourCC("JPEG"), "JPEG"},
        {__mvAVI_FourCC("jpeg"), "JPEG"},
        {__mvAVI_FourCC("cvid"), "Apple Compact Video"},
        {__mvAVI_FourCC("none"), DM_IMAGE_UNCOMPRESSED},
    };
    for (const Name& n : names)
        if (code == n.code) return n.name;
    unsupported("compression type", code);
}

// A side of the main header's frame size, bounded before anything
// multiplies it.
void checkSide(const char* field, uint32_t value)
{
    // Zero is refused along with sizes above the limit, so the later casts to int stay positive.
    if (value >= 1 && value <= kLargestSide) return;
    char detail[96];
    std::snprintf(detail, sizeof detail, "the main header's %s %u is not between 1 and %u", field,
                  value, kLargestSide);
    __mvQT_Fail(MV_BAD_IMAGE_SETTINGS, detail);
}

// Width and height come from the main header; of the bitmap header only the compression is used.
// The rate is a quotient: _rate 30000 over _scale 1001 gives about 29.97 frames a second.
void setImageParams(const MVaviInfo& info, DMparams* p)
{
    const MVaviStreamHeader& h = info._video;
    // A stream without a rate has no frame times.
    if (h._scale == 0 || h._rate == 0) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    checkSide("width", info._main._width);
    checkSide("height", info._main._height);
    set(dmSetImageDefaults(p, int(info._main._width), int(info._main._height),
                             DM_PACKING_RGBX));
    set(dmParamsSetEnum(p, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED));
    set(dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM));
    set(dmParamsSetFloat(p, DM_IMAGE_RATE, double(float(h._rate) / float(h._scale))));
    set(dmParamsSetString(p, DM_IMAGE_COMPRESSION, compressionName(info._bitmap._compression)));
}

// 8-bit samples are unsigned; wider ones are signed and little-endian,
// which the track swaps as it reads them.
bool setAudioParams(const MVaviInfo& info, DMparams* p)
{
    const MVaviAudioFormat& f = info._sound;
    if (f._formatTag != kPcmTag) unsupported("audio format", f._formatTag);
    if (f._channels == 0 || f._samplesPerSec == 0)
        __mvQT_Fail(MV_BAD_AUDIO_SETTINGS, "the sound has no channels or no rate");
    set(dmSetAudioDefaults(p, f._bitsPerSample, double(f._samplesPerSec), f._channels));
    // True for 16-bit samples, false for 8-bit ones; the caller marks the track little-endian by
    // it.
    bool wide = f._bitsPerSample > 8;
    set(dmParamsSetEnum(p, DM_AUDIO_FORMAT, wide ? DM_AUDIO_TWOS_COMPLEMENT : DM_AUDIO_UNSIGNED));
    return wide;
}

// The track's data lies in the movie's own file and is described by the
// track's own parameters.
MVtrack* addTrack(MVmovie* movie, int medium, DMparams* p)
{
    MVtrack* track = nullptr;
    check(__mvMV_AddTrack(movie, medium, p, nullptr, &track));
    check(__mvT_SetMatrix2dIdentity(track));
    // These two fail with a negative result, so they cannot go through check(), which takes any
    // nonzero value as failure.
    if (__mvDL_EnsureMovieDataRef(__mvT_DirList(track)) < 0 ||
        __mvT_AddDataParamsEntry(track, __mvT_GetParams(track)) < 0)
        __mvQT_FailWithErrno();
    return track;
}

}  // namespace

MVtrack* __mvAVI_AddVideoTrack(MVqtReadContext& in, uint32_t size, MVaviInfo& info,
                               MVmovie* movie)
{
    // A longer chunk is allowed, since a colour table may follow the fixed fields; a shorter one
    // would make the reads below run into the next chunk.
    if (size < kBitmapHeaderSize) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    MVaviBitmapHeader& b = info._bitmap;
    b._size = __mvAVI_ReadLE32(in);
    b._width = __mvAVI_ReadLE32(in);
    b._height = __mvAVI_ReadLE32(in);
    b._planes = __mvAVI_ReadLE16(in);
    b._bitCount = __mvAVI_ReadLE16(in);
    b._compression = __mvAVI_ReadFourCC(in);
    // The list keeps the file's order, which is what puts each value in its field.
    for (uint32_t* w : {&b._imageSize, &b._xPelsPerMeter, &b._yPelsPerMeter, &b._colorsUsed,
                        &b._colorsImportant})
        *w = __mvAVI_ReadLE32(in);
    Params p = newParams();
    setImageParams(info, p.get());
    MVtrack* track = addTrack(movie, DM_IMAGE, p.get());
    // Leaves the position at the end of the chunk's data, so the caller has only the pad byte to
    // skip: a chunk of 1064 bytes skips 1024 here.
    in.seekBy(int64_t(size) - kBitmapHeaderSize);
    return track;
}

MVtrack* __mvAVI_AddAudioTrack(MVqtReadContext& in, uint32_t size, MVaviInfo& info,
                               MVmovie* movie)
{
    // The size must be exactly 16, so no bytes remain to be skipped after the fields.
    if (size != kAudioFormatSize) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    MVaviAudioFormat& f = info._sound;
    f._formatTag = __mvAVI_ReadLE16(in);
    f._channels = __mvAVI_ReadLE16(in);
    f._samplesPerSec = __mvAVI_ReadLE32(in);
    f._avgBytesPerSec = __mvAVI_ReadLE32(in);
    f._blockAlign = __mvAVI_ReadLE16(in);
    f._bitsPerSample = __mvAVI_ReadLE16(in);
    Params p = newParams();
    bool littleEndian = setAudioParams(info, p.get());
    MVtrack* track = addTrack(movie, DM_AUDIO, p.get());
    if (littleEndian) __mvAT_SetLittleEndian(track);
    return track;
}
