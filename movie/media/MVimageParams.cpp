// Image settings: the keys a new track needs, their ranges, copying them,
// the 32-bit frame size and the preferred time scale of a rate.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmaker3.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVimageTrackData.h"
#include "movie/api/MVtypes.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

int refuse(const char* detail)
{
    __mvSetError(MV_BAD_IMAGE_SETTINGS, "%s", detail);
    return -1;
}

int missing(const char* key)
{
    __mvSetError(MV_BAD_IMAGE_SETTINGS, "%s missing.  Use dmSetImageDefaults.", key);
    return -1;
}

bool has(const DMparams* p, const char* key)
{
    return dmParamsIsPresent(p, key) != 0;
}

// Walks the list for the key and answers 0 when it is absent; callers compare the answer with the
// int or float type before they read the value.
int typeOf(const DMparams* p, const char* key)
{
    for (int i = dmParamsGetNumElems(p) - 1; i >= 0; --i)
        if (std::strcmp(dmParamsGetElem(p, i), key) == 0) return dmParamsGetElemType(p, i);
    return 0;
}

// Values of another type are left to the type checks of the setters.
bool outside(const DMparams* p, const char* key, double low, double high)
{
    // So an absent rate or quality counts as inside the range.
    if (typeOf(p, key) != DM_TYPE_FLOAT) return false;
    double v = dmParamsGetFloat(p, key);
    return !(v >= low && v <= high);  // NaN is outside every range
}

double defaultQuality(const char* compression)
{
    if (std::strcmp(compression, DM_IMAGE_UNCOMPRESSED) == 0) return 1.0;
    if (std::strcmp(compression, "JPEG") == 0) return 0.75;
    return 0.5;
}

}  // namespace

// Not a pure check: missing qualities are written into the caller's settings. That comes before
// the last three keys are tested, so a refused list may already hold the new qualities.
int __mvIT_CheckRequiredParams(DMparams* params)
{
    for (const char* key : {DM_IMAGE_WIDTH, DM_IMAGE_HEIGHT, DM_IMAGE_RATE, DM_IMAGE_COMPRESSION})
        if (!has(params, key)) return missing(key);
    double quality = defaultQuality(dmParamsGetString(params, DM_IMAGE_COMPRESSION));
    for (const char* key : {DM_IMAGE_QUALITY_SPATIAL, DM_IMAGE_QUALITY_TEMPORAL})
        if (!has(params, key) && dmParamsSetFloat(params, key, quality) != DM_SUCCESS) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
    for (const char* key : {DM_IMAGE_INTERLACING, DM_IMAGE_PACKING, DM_IMAGE_ORIENTATION})
        if (!has(params, key)) return missing(key);
    return 0;
}

// Judges only the settings that are present, and the first bad one ends the check with its
// message. Missing keys are left to __mvIT_CheckRequiredParams.
int __mvIT_CheckParams(DMparams* p, int fileFormat)
{
    if (typeOf(p, DM_IMAGE_WIDTH) == DM_TYPE_INT && dmParamsGetInt(p, DM_IMAGE_WIDTH) <= 0)
        return refuse("DM_IMAGE_WIDTH must be > 0.");
    if (typeOf(p, DM_IMAGE_HEIGHT) == DM_TYPE_INT && dmParamsGetInt(p, DM_IMAGE_HEIGHT) <= 0)
        return refuse("DM_IMAGE_HEIGHT must be > 0.");
    if (outside(p, DM_IMAGE_RATE, 0.25, 100.0))
        return refuse("DM_IMAGE_RATE must be between 0.25 and 100.0");
    if (outside(p, DM_IMAGE_QUALITY_SPATIAL, 0.0, 1.0))
        return refuse("DM_IMAGE_QUALITY_SPATIAL must be between 0 and 1.0");
    if (outside(p, DM_IMAGE_QUALITY_TEMPORAL, 0.0, 1.0))
        return refuse("DM_IMAGE_QUALITY_TEMPORAL must be between 0 and 1.0");
    if (typeOf(p, DM_IMAGE_BITRATE) == DM_TYPE_INT && dmParamsGetInt(p, DM_IMAGE_BITRATE) < 0)
        return refuse("DM_IMAGE_BITRATE must be greater than 0");
    if (typeOf(p, DM_IMAGE_KEYFRAME_DISTANCE) == DM_TYPE_INT &&
        dmParamsGetInt(p, DM_IMAGE_KEYFRAME_DISTANCE) < 0)
        return refuse("DM_IMAGE_KEYFRAME_DISTANCE must be greater than 0");
    const char* scheme = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
    if (scheme && std::strcmp(scheme, "MVC3") == 0)
        return refuse("Movies do not support RTR compression.");
    if (scheme && std::strcmp(scheme, "HDCC") == 0)
        return refuse("Movies do not support HDCC compression.");
    int interlacing = dmParamsGetEnum(p, DM_IMAGE_INTERLACING);
    if (has(p, DM_IMAGE_INTERLACING) && (interlacing < 0 || interlacing > 2))
        return refuse("DM_IMAGE_INTERLACING is not valid");
    int orientation = dmParamsGetEnum(p, DM_IMAGE_ORIENTATION);
    if (has(p, DM_IMAGE_ORIENTATION) && orientation != DM_TOP_TO_BOTTOM &&
        orientation != DM_BOTTOM_TO_TOP)
        return refuse("DM_IMAGE_ORIENTATION must be DM_BOTTOM_TO_TOP or DM_TOP_TO_BOTTOM");
    if (outside(p, DM_IMAGE_PIXEL_ASPECT, 0.1, 10.0))
        return refuse("DM_IMAGE_PIXEL_ASPECT must be between 0.1 and 10.0");
    // The file format's own rules come last, after the general ones; a format without rules here
    // accepts what passed.
    switch (fileFormat) {
        case MV_FORMAT_MAKER_1:
        case MV_FORMAT_MAKER_2:
        case MV_FORMAT_MAKER_3:
            return __mvCheckImageParamsVrl3(p);
        case MV_FORMAT_QT:
            return __mvCheckImageParamsQT(p);
        default:
            return 0;
    }
}

namespace {

// Counts one byte per pixel as a lower bound: 640 x 480 needs 307200 bytes, so a file of 307199 is
// refused. A compressed frame may be smaller than its pixel count and is not tested, while
// settings without a scheme count as uncompressed.
int checkFrameInFile(const DMparams* p, int64_t fileBytes)
{
    const char* scheme = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
    if (scheme && std::strcmp(scheme, DM_IMAGE_UNCOMPRESSED) != 0) return 0;
    // The product is taken in 64 bits, since two large int sizes would overflow 32.
    int64_t width = dmParamsGetInt(p, DM_IMAGE_WIDTH);
    int64_t height = dmParamsGetInt(p, DM_IMAGE_HEIGHT);
    if (width * height <= fileBytes) return 0;
    __mvSetError(MV_BAD_IMAGE_SETTINGS,
                 "an uncompressed frame of %lld x %lld pixels is larger than the file's %lld bytes",
                 static_cast<long long>(width), static_cast<long long>(height),
                 static_cast<long long>(fileBytes));
    return -1;
}

// One chunk with bytes is enough; a chunk whose information cannot be read counts as empty.
bool storesAFrame(const MVdirList* list)
{
    for (int i = __mvDL_GetNumDataIndex(list) - 1; i >= 0; --i) {
        uint32_t size = 0;
        int entry = 0, key = 0;
        int32_t frames = 0;
        if (__mvDL_GetDataInfo(list, i, &size, &entry, &key, &frames) == 0 && size > 0) return true;
    }
    return false;
}

}  // namespace

int __mvIT_CheckFramesInFile(MVtrack* track, int64_t fileBytes)
{
    const MVdirList* list = track->_dirList;
    // Settings of a track with no stored bytes describe no frame in the file, so their size cannot
    // contradict the file's.
    if (!storesAFrame(list)) return 0;
    for (int i = 0; i < __mvDL_GetNumDataParams(list); ++i)
        if (checkFrameInFile(__mvDL_GetDataParamsByIndex(list, i), fileBytes) != 0) return -1;
    return 0;
}

// The first nine keys must be copied or the call fails; the last three are copied only when the
// source has them, and a value already in `to` stays otherwise. After a failure `to` may be partly
// filled.
int __mvIT_CopyImageParams(const DMparams* from, DMparams* to)
{
    for (const char* key :
         {DM_IMAGE_WIDTH, DM_IMAGE_HEIGHT, DM_IMAGE_RATE, DM_IMAGE_QUALITY_SPATIAL,
          DM_IMAGE_QUALITY_TEMPORAL, DM_IMAGE_COMPRESSION, DM_IMAGE_INTERLACING, DM_IMAGE_PACKING,
          DM_IMAGE_ORIENTATION})
        if (dmParamsCopyElem(from, key, to) != DM_SUCCESS) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
    for (const char* key : {DM_IMAGE_PIXEL_ASPECT, DM_IMAGE_BITRATE, DM_IMAGE_KEYFRAME_DISTANCE})
        if (has(from, key) && dmParamsCopyElem(from, key, to) != DM_SUCCESS) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
    return 0;
}

// The packing is switched in the caller's list just while the size is computed, which is why the
// parameter is not const. The former value is put back when there was one.
int32_t __mvIT_RGBXFrameSize(DMparams* params)
{
    int packing = dmParamsGetEnum(params, DM_IMAGE_PACKING);
    bool present = has(params, DM_IMAGE_PACKING);
    dmParamsSetEnum(params, DM_IMAGE_PACKING, DM_PACKING_RGBX_BYTES);
    int32_t size = dmImageFrameSize(params);
    if (present) dmParamsSetEnum(params, DM_IMAGE_PACKING, packing);
    return size;
}

// Multiplies the rate by ten until the scale is at least 100 and the part cut off is at most half
// a unit. 15 gives 15, then 150. 29.75 gives 29, then 297, where 297.5 - 297 is not above 0.5, so
// 297 is the answer.
int32_t __mvIT_PreferredTimeScale(double rate)
{
    // Only a checked rate (0.25 to 100) reaches here; anything else would
    // never settle.
    if (!(rate >= 0.25 && rate <= 100.0)) return 600;
    int64_t m = 1;
    int64_t v = int64_t(rate);
    while (rate * double(m) - double(v) > 0.5 || v < 100) {
        m *= 10;
        v = int64_t(rate * double(m));
        // Ends the search for a rate whose cut-off part stays above one half at each step.
        if (v > 100000) break;
    }
    return int32_t(v);
}

// The names must match exactly, case included; null is no QuickTime codec.
bool __mvIT_IsQuickTimeCodec(const char* compression)
{
    if (!compression) return false;
    for (const char* name :
         {"Apple Animation", "Apple Compact Video", "Indeo Video", "Apple Video"})
        if (std::strcmp(compression, name) == 0) return true;
    return false;
}

// Rewrites the entry in place to what its decoder delivers and returns the values replaced, which
// the caller must hand to __mvIT_RestoreDecodedLayout. For JPEG only the packing changes, so the
// entry's row order stays valid; other schemes stay untouched.
MVsavedLayout __mvIT_SetDecodedLayout(DMparams* params)
{
    MVsavedLayout saved{dmParamsGetEnum(params, DM_IMAGE_PACKING),
                        dmParamsGetEnum(params, DM_IMAGE_ORIENTATION)};
    const char* scheme = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
    if (__mvIT_IsQuickTimeCodec(scheme)) {
        dmParamsSetEnum(params, DM_IMAGE_PACKING, DM_PACKING_RGBX);
        dmParamsSetEnum(params, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
    } else if (scheme && std::strcmp(scheme, "JPEG") == 0) {
        dmParamsSetEnum(params, DM_IMAGE_PACKING, DM_PACKING_RGBX);
    }
    return saved;
}

// Tests the same schemes as __mvIT_SetDecodedLayout, so the compression must not change between
// the two calls. For other schemes nothing is written, since nothing was replaced.
void __mvIT_RestoreDecodedLayout(DMparams* params, const MVsavedLayout& saved)
{
    const char* scheme = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
    if (__mvIT_IsQuickTimeCodec(scheme) || (scheme && std::strcmp(scheme, "JPEG") == 0)) {
        dmParamsSetEnum(params, DM_IMAGE_PACKING, saved._packing);
        dmParamsSetEnum(params, DM_IMAGE_ORIENTATION, saved._orientation);
    }
}
