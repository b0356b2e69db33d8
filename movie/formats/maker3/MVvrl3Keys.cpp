// Key tables and value converters of version-3 files.
#include "movie/formats/maker3/MVvrl3Keys.h"

#include <cstdint>
#include <cstring>

#include "movie/api/MVtypes.h"
#include "platform/base/ByteOrder.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

using C = Vrl3Convert;
// Ties the names and values in a version-3 file to the library's parameters. Each table row gives
// a file key, the library parameter, its type, and one converter for reading and one for writing.
// The two convert functions carry out the kind a row names, using small pair tables that work in
// both directions.
constexpr int ENUM = DM_TYPE_ENUM;
constexpr int INT = DM_TYPE_INT;
constexpr int STR = DM_TYPE_STRING;
constexpr int FLT = DM_TYPE_FLOAT;

// Rows with a null parameter have Skip both ways. Where two keys lead to one parameter, as
// MV_MVNUMLOOPS and NUM_LOOPS do to MV_LOOP_LIMIT, both can be read but only one has a write
// converter, so the value is not written twice.
const Vrl3Key movieKeys[] = {
    {"MV_MAXWIDTH", nullptr, INT, C::Skip, C::Skip},
    {"MV_MAXHEIGHT", nullptr, INT, C::Skip, C::Skip},
    {"MV_MAXFPS", nullptr, FLT, C::Skip, C::Skip},
    {"MV_NUMATRACKS", MV_NUM_ATRACKS, INT, C::RawInteger, C::Skip},
    {"MV_NUMITRACKS", MV_NUM_ITRACKS, INT, C::RawInteger, C::Skip},
    {"MV_FRAME_COUNT", nullptr, INT, C::Skip, C::Skip},
    {"MV_MVSMPTE_START", MV_SMPTE_START, STR, C::Text, C::Skip},
    {"MV_MVNUMLOOPS", MV_LOOP_LIMIT, INT, C::RawInteger, C::Skip},
    {"MV_MVLOOP_MODE", MV_LOOP_MODE, ENUM, C::RawInteger, C::Skip},
    {"MV_MVLOCATION", nullptr, INT, C::Skip, C::Skip},
    {"FILE_FORMAT", nullptr, ENUM, C::Skip, C::Skip},
    {"NUM_LOOPS", MV_LOOP_LIMIT, INT, C::Text, C::Text},
    {"LOOP_MODE", MV_LOOP_MODE, ENUM, C::Text, C::Text},
    {"TITLE", MV_TITLE, STR, C::Text, C::Text},
    {"COMMENT", MV_COMMENT, STR, C::Text, C::Text},
    {"OPTIMIZED", MV_OPTIMIZED, INT, C::Text, C::Text},
    {"__NUM_A_TRACKS", MV_NUM_ATRACKS, INT, C::Text, C::Text},
    {"__NUM_I_TRACKS", MV_NUM_ITRACKS, INT, C::Text, C::Text},
};

// The same size can arrive in two forms: MV_WIDTH holds a four-byte binary integer and WIDTH holds
// text. Only the text form is written.
const Vrl3Key imageKeys[] = {
    {"MV_FRAME_COUNT", MV_DIR_COUNT, INT, C::RawInteger, C::Skip},
    {"MV_SMPTE_START", MV_SMPTE_START, STR, C::Text, C::Skip},
    {"MV_NUMLOOPS", nullptr, INT, C::Skip, C::Skip},
    {"MV_LOOP_MODE", nullptr, ENUM, C::Skip, C::Skip},
    {"MV_COMPRESSION", DM_IMAGE_COMPRESSION, STR, C::Compression, C::Skip},
    {"MV_FILE_NAME", nullptr, STR, C::Skip, C::Skip},
    {"MV_WIDTH", DM_IMAGE_WIDTH, INT, C::RawInteger, C::Skip},
    {"MV_HEIGHT", DM_IMAGE_HEIGHT, INT, C::RawInteger, C::Skip},
    {"MV_MOVIE_TYPE", nullptr, ENUM, C::Skip, C::Skip},
    {"MV_SHOW_TYPE", nullptr, ENUM, C::Skip, C::Skip},
    {"MV_DATA_FORMAT", nullptr, ENUM, C::Skip, C::Skip},
    {"TRACK_TYPE", nullptr, ENUM, C::Skip, C::Skip},
    {"COMPRESSION", DM_IMAGE_COMPRESSION, STR, C::Compression, C::Compression},
    {"LENGTH", nullptr, INT, C::Skip, C::Skip},
    {"SAMPLE_FORMAT", nullptr, ENUM, C::Skip, C::Skip},
    {"SAMPLE_SIZE", nullptr, INT, C::Skip, C::Skip},
    {"__DIR_COUNT", MV_DIR_COUNT, INT, C::Text, C::Text},
    {"WIDTH", DM_IMAGE_WIDTH, INT, C::Text, C::Text},
    {"HEIGHT", DM_IMAGE_HEIGHT, INT, C::Text, C::Text},
    {"FPS", DM_IMAGE_RATE, FLT, C::Text, C::Text},
    {"IMAGE_CSIZE", nullptr, INT, C::Skip, C::Skip},
    {"PACKING", DM_IMAGE_PACKING, ENUM, C::Text, C::Text},
    {"ORIENTATION", DM_IMAGE_ORIENTATION, ENUM, C::Text, C::Text},
    {"INTERLACING", DM_IMAGE_INTERLACING, ENUM, C::Text, C::Text},
    {"SMPTE_START", MV_SMPTE_START, STR, C::Text, C::Text},
    {"PIXEL_ASPECT", DM_IMAGE_PIXEL_ASPECT, FLT, C::Text, C::Text},
    {"Q_SPATIAL", DM_IMAGE_QUALITY_SPATIAL, FLT, C::Text, C::Text},
    {"Q_TEMPORAL", DM_IMAGE_QUALITY_TEMPORAL, FLT, C::Text, C::Text},
};

// Both sample width keys count bytes, one in binary and one as text, and are turned into the bits
// that DM_AUDIO_WIDTH takes. MV_ASAMPLE_RATE is text although the keys around it are binary.
const Vrl3Key audioKeys[] = {
    {"MV_FRAME_COUNT", MV_DIR_COUNT, INT, C::RawInteger, C::Skip},
    {"MV_SMPTE_START", MV_SMPTE_START, STR, C::Text, C::Skip},
    {"MV_NUMLOOPS", nullptr, INT, C::Skip, C::Skip},
    {"MV_LOOP_MODE", nullptr, ENUM, C::Skip, C::Skip},
    {"MV_COMPRESSION", DM_AUDIO_COMPRESSION, STR, C::AudioCompression, C::Skip},
    {"MV_FILE_NAME", nullptr, STR, C::Skip, C::Skip},
    {"MV_ASAMPLE_SIZE", DM_AUDIO_WIDTH, INT, C::RawWidth, C::Skip},
    {"MV_ASAMPLE_RATE", DM_AUDIO_RATE, FLT, C::Text, C::Skip},
    {"MV_ASAMPLE_FRMT", nullptr, ENUM, C::Skip, C::Skip},
    {"MV_ANUM_CHANNELS", DM_AUDIO_CHANNELS, INT, C::RawInteger, C::Skip},
    {"MV_AFRAME_SAMPLE", nullptr, INT, C::Skip, C::Skip},
    {"MV_DEFAULT_VOL", MV_DEFAULT_VOL, FLT, C::Text, C::Skip},
    {"MV_DATA_FORMAT", nullptr, ENUM, C::Skip, C::Skip},
    {"TRACK_TYPE", nullptr, ENUM, C::Skip, C::Skip},
    {"COMPRESSION", DM_AUDIO_COMPRESSION, STR, C::AudioCompression, C::AudioCompression},
    {"LENGTH", nullptr, INT, C::Skip, C::Skip},
    {"SAMPLE_FORMAT", nullptr, ENUM, C::Skip, C::Skip},
    {"SAMPLE_SIZE", nullptr, INT, C::Skip, C::Skip},
    {"__DIR_COUNT", MV_DIR_COUNT, INT, C::Text, C::Text},
    {"SAMPLE_WIDTH", DM_AUDIO_WIDTH, INT, C::Width, C::Width},
    {"SAMPLE_RATE", DM_AUDIO_RATE, FLT, C::Text, C::Text},
    {"NUM_CHANNELS", DM_AUDIO_CHANNELS, INT, C::Text, C::Text},
    {"DEFAULT_VOL", MV_DEFAULT_VOL, FLT, C::Text, C::Text},
    {"AUDIO_FORMAT", DM_AUDIO_FORMAT, ENUM, C::Text, C::Text},
    {"SMPTE_START", MV_SMPTE_START, STR, C::Text, C::Text},
};

// One value as the file spells it and as the library does.
struct Pair {
    const char* file;
    const char* library;
};

// No value repeats in either column, so a name read and written again gives the same code. Names
// without a row, such as "MVC2" and "RLE24", stand in the file as they are. Version-1 and
// version-2 files have their header codes looked up here too.
const Pair compressionNames[] = {
    {"1", "MVC1"},
    {"2", DM_IMAGE_UNCOMPRESSED},
    {"3", "RLE"},
    {"4", "MPEG-1 Video"},
    {"5", "8RGB"},
    {"6", "Apple Video"},
    {"7", "Apple Animation"},
    {"10", "JPEG"},
};
const Pair audioCompressionNames[] = {{"100", DM_AUDIO_UNCOMPRESSED}};
// Bytes per sample in the file, bits per sample in the library.
const Pair widths[] = {{"1", "8"}, {"2", "16"}};

// Compares whole strings, so "01" does not match "1". A value without a pair comes back unchanged
// rather than failing; the version-1 and version-2 reader relies on this to notice an unknown
// compression code.
template <std::size_t N>
std::string mapped(const Pair (&pairs)[N], const std::string& value, bool toLibrary)
{
    for (const Pair& p : pairs)
        if (value == (toLibrary ? p.file : p.library)) return toLibrary ? p.library : p.file;
    return value;
}

// The count is deduced from the array, so adding a row needs no other change. The result points at
// the static array and stays valid for the whole run.
template <std::size_t N>
Vrl3Table table(const Vrl3Key (&keys)[N])
{
    return {keys, int(N)};
}

}  // namespace

Vrl3Table __mvVrl3_MovieKeys(void)
{
    return table(movieKeys);
}

Vrl3Table __mvVrl3_ImageKeys(void)
{
    return table(imageKeys);
}

Vrl3Table __mvVrl3_AudioKeys(void)
{
    return table(audioKeys);
}

// False comes only from a binary value shorter than four bytes, and then `out` is left untouched.
// An unknown name is not an error here.
bool __mvVrl3_ConvertRead(Vrl3Convert how, const char* value, std::size_t length, std::string& out)
{
    // The value need not end in a null: the text stops at the first null or at `length`, whichever
    // comes first.
    std::string text(value, strnlen(value, length));
    switch (how) {
        case C::RawInteger:
        case C::RawWidth:
            if (length < 4) return false;
            // Big-endian and signed, then turned to decimal text like the other values: bytes 00
            // 00 00 02 give "2", and FF FF FF FF gives "-1".
            out = std::to_string(int32_t(byteorder::readBE32(value)));
            // The decimal text is looked up as a byte count, so "2" becomes "16".
            if (how == C::RawWidth) out = mapped(widths, out, true);
            return true;
        case C::Compression: out = mapped(compressionNames, text, true); return true;
        case C::AudioCompression: out = mapped(audioCompressionNames, text, true); return true;
        case C::Width: out = mapped(widths, text, true); return true;
        // Skip lands here as well and copies the text, so leaving a key out is up to the caller.
        default: out = text; return true;
    }
}

// The reverse of reading for the mapped kinds: a width of "16" is written as "2". Binary kinds
// would fall to the default and stay text, but no row names one for writing.
std::string __mvVrl3_ConvertWrite(Vrl3Convert how, const std::string& value)
{
    switch (how) {
        case C::Compression: return mapped(compressionNames, value, false);
        case C::AudioCompression: return mapped(audioCompressionNames, value, false);
        case C::Width: return mapped(widths, value, false);
        default: return value;
    }
}
