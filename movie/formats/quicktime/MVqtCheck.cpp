// The image settings a QuickTime movie can hold, completed where the codec
// fixes them.
#include <cstdio>
#include <cstring>
#include <string>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVquickTime.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

bool is(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

// 2019 with `detail`, which is also printed for the user.
int refuse(const char* detail)
{
    __mvSetError(MV_BAD_IMAGE_SETTINGS, "%s", detail);
    std::printf("error detail: %s\n", detail);
    return -1;
}

DMstatus setWhereAbsent(DMparams* p, const char* key, int value)
{
    return dmParamsIsPresent(p, key) ? DM_SUCCESS : dmParamsSetEnum(p, key, value);
}

// Packing and orientation by compression; 1 for a compression not held.
int layout(DMparams* p, const char* name, DMstatus* s)
{
    if (is(name, "Apple Animation") || is(name, "Apple Compact Video") || is(name, "Apple Video") ||
        is(name, "Indeo Video")) {
        *s |= dmParamsSetEnum(p, DM_IMAGE_PACKING, DM_PACKING_XRGB);
        *s |= dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    } else if (is(name, "JPEG")) {
        *s |= dmParamsSetEnum(p, DM_IMAGE_PACKING, DM_PACKING_CbYCrY);
        *s |= dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    } else if (is(name, "MVC1") || is(name, "MVC2") || is(name, "RLE") || is(name, "RLE24")) {
        *s |= setWhereAbsent(p, DM_IMAGE_PACKING, DM_PACKING_RGBX);
        *s |= setWhereAbsent(p, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
    } else if (is(name, DM_IMAGE_UNCOMPRESSED)) {
        *s |= setWhereAbsent(p, DM_IMAGE_PACKING, DM_PACKING_XRGB);
        int packing = dmParamsGetEnum(p, DM_IMAGE_PACKING);
        if (packing == DM_PACKING_XRGB || packing == DM_PACKING_RGB555)
            *s |= dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
        else
            *s |= setWhereAbsent(p, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
    } else {
        return 1;
    }
    return 0;
}

// The colour size the animation codec works in, where the list has none.
int completeAnimation(DMparams* p, const char* name)
{
    if (is(name, "Apple Animation") && !dmParamsIsPresent(p, MV_IMAGE_CSIZE) &&
        dmParamsSetInt(p, MV_IMAGE_CSIZE, 24) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

}  // namespace

int __mvCheckImageParamsQT(DMparams* p)
{
    DMstatus s = DM_SUCCESS;
    if (!dmParamsIsPresent(p, DM_IMAGE_COMPRESSION))
        s |= dmParamsSetString(p, DM_IMAGE_COMPRESSION, DM_IMAGE_UNCOMPRESSED);
    // A copy: setting keys may move the list's texts.
    const char* held = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
    std::string copy = held ? held : "";
    const char* name = copy.c_str();
    if (!held || layout(p, name, &s) != 0)
        return refuse("Unsupported compression format for Quicktime file format\n");
    if (!is(name, "JPEG") && dmParamsIsPresent(p, DM_IMAGE_INTERLACING))
        s |= dmParamsSetEnum(p, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED);
    if (s != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    bool hasWidth = dmParamsIsPresent(p, DM_IMAGE_WIDTH);
    bool hasHeight = dmParamsIsPresent(p, DM_IMAGE_HEIGHT);
    // A settings update carries no size (a track's size never changes); a
    // size needs both halves.
    if (!hasWidth && !hasHeight) return completeAnimation(p, name);
    if (!hasWidth || !hasHeight) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    bool fours = dmParamsGetInt(p, DM_IMAGE_WIDTH) % 4 == 0 &&
                 dmParamsGetInt(p, DM_IMAGE_HEIGHT) % 4 == 0;
    if (!fours && is(name, "Apple Video"))
        return refuse("QT_VIDEO requires that image size be a multiple of 4");
    if (!fours && is(name, "Apple Compact Video"))
        return refuse("Compact Video requires that image size be a multiple of 4");
    return completeAnimation(p, name);
}
