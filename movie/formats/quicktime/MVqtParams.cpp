// Image and audio parameters of sample descriptions. The maker's own
// codecs (vendor "VRL ") keep their field and orientation flags in the
// description's reserved word; every other vendor's frames are top row
// first in X, R, G, B unless the codec says otherwise.
#include "movie/formats/quicktime/MVqtParams.h"

#include <cstring>

#include "movie/api/MVtypes.h"
#include "movie/formats/quicktime/MVqtReadContext.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Turns sample descriptions into parameter lists and tells which codecs are known. Image lists
// start from the library defaults, are then refined by makerParams or otherParams according to the
// vendor, and last get quality and depth, so later settings replace earlier ones. The stored depth
// is what __mvQT_IsPackedRGB later tests to find frames that __mvQT_WidenPackedRGB must spread to
// four bytes a pixel. Nothing here throws: the int functions that fail set the error and answer
// -1, and the caller still owns the list.
constexpr uint32_t kMakerVendor = MV_FOURCC('V', 'R', 'L', ' ');
constexpr uint32_t kRaw = MV_FOURCC('r', 'a', 'w', ' ');
// Lies above the two low bits that hold the field code, so one word carries both: 5 means top row
// first with field code 1.
constexpr uint16_t kTopFirstFlag = 4;

struct CodecName {
    uint32_t _format;
    const char* _name;
};

const CodecName makerCodecs[] = {
    {MV_FOURCC('M', 'J', 'P', 'G'), "JPEG"},
    {MV_FOURCC('m', 'v', 'c', '1'), "MVC1"},
    {MV_FOURCC('m', 'v', 'c', '2'), "MVC2"},
    {kRaw, DM_IMAGE_UNCOMPRESSED},
    {MV_FOURCC('r', 'l', 'e', '1'), "RLE"},
    {MV_FOURCC('r', 'l', 'e', '2'), "RLE24"},
};

// Codes are compared exactly, case included, which is why the Indeo codes appear in both upper and
// lower case.
const CodecName otherCodecs[] = {
    {MV_FOURCC('I', 'V', '3', '1'), "Indeo Video"},
    {MV_FOURCC('I', 'V', '3', '2'), "Indeo Video"},
    {MV_FOURCC('i', 'v', '3', '1'), "Indeo Video"},
    {MV_FOURCC('i', 'v', '3', '2'), "Indeo Video"},
    {MV_FOURCC('c', 'v', 'i', 'd'), "Apple Compact Video"},
    {MV_FOURCC('j', 'p', 'e', 'g'), "JPEG"},
    {kRaw, DM_IMAGE_UNCOMPRESSED},
    {MV_FOURCC('r', 'l', 'e', ' '), "Apple Animation"},
    {MV_FOURCC('r', 'p', 'z', 'a'), "Apple Video"},
};

template <size_t N>
const char* nameOf(const CodecName (&table)[N], uint32_t format)
{
    for (const CodecName& c : table)
        if (c._format == format) return c._name;
    // Null is not an error in itself: the parameter builders carry on without a table name, while
    // __mvQT_CheckImageCompression refuses the format.
    return nullptr;
}

// Field code 1 (odd field first) is interlacing 2, field code 2 is 1.
DMstatus __mvQT_SetInterlacing(DMparams* p, int fieldCode)
{
    // The remaining values of a two-bit code, 0 and 3, both count as not interlaced.
    int interlacing = fieldCode == 1   ? DM_IMAGE_INTERLACED_EVEN
                      : fieldCode == 2 ? DM_IMAGE_INTERLACED_ODD
                                       : DM_IMAGE_NONINTERLACED;
    return dmParamsSetEnum(p, DM_IMAGE_INTERLACING, interlacing);
}

DMstatus __mvQT_SetOrientation(DMparams* p, bool topFirst)
{
    return dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, topFirst ? DM_TOP_TO_BOTTOM : DM_BOTTOM_TO_TOP);
}

// Four characters of a code into `out`.
void putCode(char* out, uint32_t code)
{
    // Takes the highest byte first, so 0x63766964 becomes "cvid". No terminator is written; the
    // caller places it.
    for (int i = 0; i < 4; ++i) out[i] = char(code >> (24 - 8 * i));
}

DMstatus makerParams(DMparams* p, const MVqtImageDesc& d)
{
    // Results are gathered with |= and tested once by the caller, which relies on DM_SUCCESS being
    // zero.
    DMstatus s = __mvQT_SetOrientation(p, d._reserved16 & kTopFirstFlag);
    const char* name = nameOf(makerCodecs, d._format);
    if (name) s |= dmParamsSetString(p, DM_IMAGE_COMPRESSION, name);
    // Motion JPEG frames are top row first whatever the flag says, so this must follow the general
    // orientation above. Only this format uses the field code.
    if (d._format == MV_FOURCC('M', 'J', 'P', 'G')) {
        s |= __mvQT_SetOrientation(p, true);
        s |= __mvQT_SetInterlacing(p, d._reserved16 & 3);
    }
    return s;
}

// 0, or -1 with the error set.
int otherParams(DMparams* p, const MVqtImageDesc& d)
{
    DMstatus s = __mvQT_SetOrientation(p, true);
    // The packing for codecs in the table; the JPEG and 16-bit raw cases below replace it, so it
    // has to come first.
    s |= dmParamsSetEnum(p, DM_IMAGE_PACKING, DM_PACKING_XRGB);
    const char* name = nameOf(otherCodecs, d._format);
    if (name) {
        s |= dmParamsSetString(p, DM_IMAGE_COMPRESSION, name);
    } else {
        // A name of its own: format_vendor_ and the version's two bytes.
        char made[13];
        // Fills all 13 bytes: 4 + 1 + 4 + 1 + 2 and the terminator. Format 'abcd', vendor 'wxyz'
        // and version 0x0102 make "abcd_wxyz_12".
        putCode(made, d._format);
        made[4] = '_';
        putCode(made + 5, d._vendor);
        made[9] = '_';
        made[10] = char('0' + (d._version >> 8));
        made[11] = char('0' + (d._version & 0xff));
        made[12] = '\0';
        s |= dmSetImageDefaults(p, d._width, d._height, DM_PACKING_RGBX);
        s |= dmParamsSetString(p, DM_IMAGE_COMPRESSION, made);
    }
    if (d._format == MV_FOURCC('j', 'p', 'e', 'g'))
        s |= dmParamsSetEnum(p, DM_IMAGE_PACKING, DM_PACKING_CbYCrY);
    // Depths 24 and 32 both keep XRGB. At 24 the file holds only three bytes a pixel, which is the
    // case __mvQT_IsPackedRGB picks out.
    if (d._format == kRaw) {
        if (d._depth == 16) {
            s |= dmParamsSetEnum(p, DM_IMAGE_PACKING, DM_PACKING_RGB555);
        } else if (d._depth != 24 && d._depth != 32) {
            __mvSetError(MV_QT_UNSUPPORTED, "Only 16-bit and 32-bit raw images are supported");
            return -1;
        }
    }
    if (s != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

}  // namespace

int __mvQT_SetImageParams(DMparams* p, const MVqtImageDesc& d)
{
    if (dmSetImageDefaults(p, d._width, d._height, DM_PACKING_RGBX) != DM_SUCCESS ||
        dmParamsSetEnum(p, DM_MEDIUM, DM_IMAGE) != DM_SUCCESS ||
        dmParamsSetEnum(p, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    if (d._vendor == kMakerVendor) {
        if (makerParams(p, d) != DM_SUCCESS) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
    } else if (otherParams(p, d) != 0) {
        return -1;
    }
    // Quality is stored in units of 1/1024, so 512 becomes 0.5 and 1024 becomes 1.0.
    if (dmParamsSetFloat(p, DM_IMAGE_QUALITY_SPATIAL, double(float(d._spatialQuality) / 1024.0f)) !=
            DM_SUCCESS ||
        dmParamsSetFloat(p, DM_IMAGE_QUALITY_TEMPORAL,
                         double(float(d._temporalQuality) / 1024.0f)) != DM_SUCCESS ||
        dmParamsSetInt(p, MV_IMAGE_CSIZE, d._depth) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

int __mvQT_CheckImageCompression(const MVqtImageDesc& d)
{
    // The vendor selects the table, so a code known to one side can be refused on the other:
    // 'MJPG' passes only for the maker's vendor and 'jpeg' only for the rest.
    const char* name = d._vendor == kMakerVendor ? nameOf(makerCodecs, d._format)
                                                 : nameOf(otherCodecs, d._format);
    if (name) return 0;
    // The text belongs to a temporary that lives until this call returns, so its pointer must not
    // be kept.
    __mvSetError(MV_BAD_IMAGE_SETTINGS,
                 "Unsupported compression format '%s' for Quicktime file format",
                 __mvQT_CodeText(d._format).text);
    return -1;
}

int __mvQT_AudioFormat(uint32_t format)
{
    // A format code of zero is read as raw, unsigned samples.
    if (format == 0 || format == kRaw) return DM_AUDIO_UNSIGNED;
    if (format == MV_FOURCC('t', 'w', 'o', 's')) return DM_AUDIO_TWOS_COMPLEMENT;
    __mvSetError(MV_QT_UNSUPPORTED, "Sound format '%s'", __mvQT_CodeText(format).text);
    return -1;
}

int __mvQT_SetAudioParams(DMparams* p, const MVqtSoundDesc& d)
{
    // Comes before the version test, so an unknown codec is reported by its code even in a version
    // 2 description.
    int format = __mvQT_AudioFormat(d._format);
    if (format < 0) return -1;
    // Version 2 keeps only placeholders in the fields read.
    if (d._version >= 2) {
        __mvSetErrno(MV_BAD_FILE_FORMAT);
        return -1;
    }
    if (dmSetAudioDefaults(p, d._bitsPerSample, d._sampleRate, d._channels) != DM_SUCCESS ||
        dmParamsSetEnum(p, DM_MEDIUM, DM_AUDIO) != DM_SUCCESS ||
        dmParamsSetEnum(p, DM_AUDIO_FORMAT, format) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

bool __mvQT_IsPackedRGB(const DMparams* p)
{
    const char* name = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
    // Presence is tested before the depth is read, because a list from elsewhere may lack
    // MV_IMAGE_CSIZE.
    return name && std::strcmp(name, DM_IMAGE_UNCOMPRESSED) == 0 &&
           dmParamsGetEnum(p, DM_IMAGE_PACKING) == DM_PACKING_XRGB &&
           dmParamsIsPresent(p, MV_IMAGE_CSIZE) && dmParamsGetInt(p, MV_IMAGE_CSIZE) == 24;
}

int __mvQT_WidenPackedRGB(const DMparams* p, void* buffer, uint32_t chunkBytes)
{
    int64_t width = dmParamsGetInt(p, DM_IMAGE_WIDTH);
    int64_t height = dmParamsGetInt(p, DM_IMAGE_HEIGHT);
    // Rows may be padded: 24 bytes over 2 rows give a stride of 12, enough for 3 pixels of 3 bytes
    // with 3 left over. A height of zero or less gives stride 0, which the next test refuses.
    int64_t stride = height > 0 ? int64_t(chunkBytes) / height : 0;
    if (width < 1 || stride < width * 3) {
        __mvSetErrno(MV_BAD_FILE_FORMAT);
        return -1;
    }
    // The result is written in place without row padding, so the buffer needs room for width *
    // height * 4 bytes, which can exceed chunkBytes.
    unsigned char* b = static_cast<unsigned char*>(buffer);
    // From the last pixel back, so no source byte is overwritten unread.
    for (int64_t y = height - 1; y >= 0; --y) {
        for (int64_t x = width - 1; x >= 0; --x) {
            const unsigned char* in = b + y * stride + x * 3;
            unsigned char* out = b + (y * width + x) * 4;
            // All three bytes are copied out first because source and target overlap: pixel 1 of
            // the first row is read from bytes 3 to 5 and written to 4 to 7.
            unsigned char r = in[0], g = in[1], bl = in[2];
            out[0] = 0xff;
            out[1] = r;
            out[2] = g;
            out[3] = bl;
        }
    }
    return 0;
}
