// The built-in schemes and the table of schemes added at run time.
#include <cstring>
#include <deque>
#include <mutex>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include "platform/cl/ClAvDecoder.h"
#include "platform/cl/ClAvEncoder.h"
#include "platform/cl/ClJpegDecoder.h"
#include "platform/cl/ClJpegEncoder.h"
#include "platform/cl/ClMpegAudioDecoder.h"
#include "platform/cl/ClMpegProbe.h"
#include "platform/cl/ClMpegVideoDecoder.h"
#include "platform/cl/ClRpzaEncoder.h"
#include "platform/cl/ClRunLength.h"
#include "platform/cl/ClScheme.h"

namespace {

// Numbers of the schemes whose number no caller fixes.
enum {
    // The values run on from 32800, so schemeRle is 32804 and schemeMvc2 is 32807. An entry put in
    // the middle renumbers those after it. clFindScheme goes by number alone, so these must also
    // stay apart from the CL_SCHEME_ numbers used in the same table.
    schemeAnimation = 32800,
    schemeCompactVideo,
    schemeVideo,
    schemeIndeo,
    schemeRle,
    schemeRle24,
    schemeMvc1,
    schemeMvc2,
};

// The codec id is a template argument, so each instantiation is a plain function that fits a table
// slot taking only the scheme.
template <int codecId>
std::unique_ptr<ClCodec> avDecoder(const ClScheme& s)
{
    return std::make_unique<ClAvDecoder>(s, codecId);
}

template <int codecId>
std::unique_ptr<ClCodec> avEncoder(const ClScheme& s)
{
    return std::make_unique<ClAvEncoder>(s, codecId);
}

// A decode-only scheme still opens as a compressor, so that writable movies
// with such tracks open; only compressing fails.
std::unique_ptr<ClCodec> noEncoder(const ClScheme& s)
{
    return std::make_unique<ClCodec>(s, ClCodec::Role::Compressor);
}

std::unique_ptr<ClCodec> jpegEncoder(const ClScheme& s)
{
    return std::make_unique<ClJpegEncoder>(s);
}

std::unique_ptr<ClCodec> jpegDecoder(const ClScheme& s)
{
    return std::make_unique<ClJpegDecoder>(s);
}

std::unique_ptr<ClCodec> rpzaEncoder(const ClScheme& s)
{
    return std::make_unique<ClRpzaEncoder>(s);
}

// One class serves both directions and both unit sizes: the table passes unit 1 for "RLE" and 3
// for "RLE24".
template <ClCodec::Role role, int unit>
std::unique_ptr<ClCodec> runLength(const ClScheme& s)
{
    return std::make_unique<ClRunLength>(s, role, unit);
}

template <typename Codec>
std::unique_ptr<ClCodec> make(const ClScheme& s)
{
    return std::make_unique<Codec>(s);
}

constexpr ClCodec::Role C = ClCodec::Role::Compressor;
constexpr ClCodec::Role D = ClCodec::Role::Decompressor;

// "MVC1" and "MVC2" are named so that files naming them can be described,
// but have no codec: opening either fails.
const ClScheme builtins[] = {
    {"JPEG", CL_SCHEME_JPEG, CL_CLASS_VIDEO, jpegEncoder, jpegDecoder, nullptr, 0},
    {"Apple Animation", schemeAnimation, CL_CLASS_VIDEO, avEncoder<AV_CODEC_ID_QTRLE>,
     avDecoder<AV_CODEC_ID_QTRLE>, nullptr, 0},
    {"Apple Compact Video", schemeCompactVideo, CL_CLASS_VIDEO, avEncoder<AV_CODEC_ID_CINEPAK>,
     avDecoder<AV_CODEC_ID_CINEPAK>, nullptr, 0},
    {"Apple Video", schemeVideo, CL_CLASS_VIDEO, rpzaEncoder, avDecoder<AV_CODEC_ID_RPZA>, nullptr,
     0},
    {"Indeo Video", schemeIndeo, CL_CLASS_VIDEO, noEncoder, avDecoder<AV_CODEC_ID_INDEO3>, nullptr,
     0},
    {"RLE", schemeRle, CL_CLASS_VIDEO, runLength<C, 1>, runLength<D, 1>, nullptr, 0},
    {"RLE24", schemeRle24, CL_CLASS_VIDEO, runLength<C, 3>, runLength<D, 3>, nullptr, 0},
    {"MVC1", schemeMvc1, CL_CLASS_VIDEO, nullptr, nullptr, nullptr, 0},
    {"MVC2", schemeMvc2, CL_CLASS_VIDEO, nullptr, nullptr, nullptr, 0},
    {"MPEG-1 Systems", CL_SCHEME_DEMUX, CL_CLASS_VIDEO, nullptr, nullptr, make<ClMpegProbe>,
     CL_MPEG_HEADER_SIZE},
    {"MPEG-1 Video", CL_SCHEME_MPEG1_VIDEO, CL_CLASS_VIDEO, nullptr, make<ClMpegVideoDecoder>,
     nullptr, CL_MPEG_HEADER_SIZE},
    {"MPEG-1 Audio", CL_SCHEME_MPEG1_AUDIO, CL_CLASS_AUDIO, nullptr, make<ClMpegAudioDecoder>,
     nullptr, CL_MPEG_HEADER_SIZE},
};

// Guards the deque of added schemes, both while it is searched and while it grows. The built-in
// table is constant and needs no lock.
std::mutex addedLock;
// A deque: entries stay in place while others are added, as codec objects
// keep a reference to their scheme.
std::deque<ClScheme>& added()
{
    // Made on the first call, so a scheme can be added even while other files' static objects are
    // still being set up.
    static std::deque<ClScheme> schemes;
    return schemes;
}

// Added schemes are searched before the built-in ones, so an added scheme hides a built-in one
// that matches the same query. The match runs with the lock held and must not add or look up
// schemes itself, as the mutex is not recursive. The pointer stays good after the lock is released
// because entries are only appended, never removed.
template <typename Match>
const ClScheme* find(Match match)
{
    {
        std::lock_guard<std::mutex> hold(addedLock);
        const std::deque<ClScheme>& list = added();
        // Newest first: of two added schemes with the same number, the later one is found.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (match(*it)) return &*it;
    }
    for (const ClScheme& s : builtins)
        if (match(s)) return &s;
    return nullptr;
}

}  // namespace

// Gives the built-in schemes only, not those added at run time; `count` must not be null.
const ClScheme* clBuiltinSchemes(int* count)
{
    *count = int(sizeof builtins / sizeof builtins[0]);
    return builtins;
}

int clAddScheme(const ClScheme& scheme)
{
    // A null name would break the strcmp in clFindSchemeByName. Duplicate numbers and names are
    // let in, and the latest wins.
    if (!scheme.name || scheme.number < 0) return -1;
    std::lock_guard<std::mutex> hold(addedLock);
    added().push_back(scheme);
    return 0;
}

// Looks at the number only, whatever the class; null if no scheme has it.
const ClScheme* clFindScheme(int number)
{
    return find([number](const ClScheme& s) { return s.number == number; });
}

// The name must match exactly, case included, and within the given class; `name` must not be null.
const ClScheme* clFindSchemeByName(int schemeClass, const char* name)
{
    return find([&](const ClScheme& s) {
        return s.schemeClass == schemeClass && std::strcmp(s.name, name) == 0;
    });
}
