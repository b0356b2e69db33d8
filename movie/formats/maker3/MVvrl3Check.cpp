// The image settings a version-3 movie can hold.
#include <cstring>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmaker3.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Checks a parameter list against what the format holds and also edits it: a missing compression
// is filled in, then packing and either orientation or interlacing are set to suit the scheme.
// Unfit compression or size is refused, but an unfit packing is replaced.
const char* const accepted[] = {
    "MVC1", "MVC2", "RLE", "RLE24", "MPEG-1 Video", DM_IMAGE_UNCOMPRESSED, "JPEG"};

int refuse(const char* detail)
{
    __mvSetError(MV_BAD_IMAGE_SETTINGS, "%s", detail);
    return -1;
}

}  // namespace

int __mvCheckImageParamsVrl3(DMparams* params)
{
    if (!dmParamsIsPresent(params, DM_IMAGE_COMPRESSION) &&
        dmParamsSetString(params, DM_IMAGE_COMPRESSION, DM_IMAGE_UNCOMPRESSED) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    const char* scheme = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
    bool known = false;
    // A null scheme never matches, so the comparisons after the refusal below can use it directly.
    for (const char* name : accepted) known = known || (scheme && std::strcmp(scheme, name) == 0);
    if (!known) return refuse("this movie format does not hold that compression");
    // The size is tested only when both sides are present; a list with just one passes.
    if (std::strcmp(scheme, "MVC2") == 0 && dmParamsIsPresent(params, DM_IMAGE_WIDTH) &&
        dmParamsIsPresent(params, DM_IMAGE_HEIGHT) &&
        (dmParamsGetInt(params, DM_IMAGE_WIDTH) < 4 || dmParamsGetInt(params, DM_IMAGE_HEIGHT) < 4))
        return refuse("MVC2 images are at least 4 pixels wide and high");
    DMstatus status;
    if (std::strcmp(scheme, "JPEG") == 0) {
        status = dmParamsSetEnum(params, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
        if (status == DM_SUCCESS)
            status = dmParamsSetEnum(params, DM_IMAGE_PACKING, DM_PACKING_CbYCrY);
    } else {
        int packing = dmParamsGetEnum(params, DM_IMAGE_PACKING);
        // A missing packing, or one other than these two, becomes RGBX.
        bool kept = dmParamsIsPresent(params, DM_IMAGE_PACKING) &&
                    (packing == DM_PACKING_RGBX || packing == DM_PACKING_LUMINANCE);
        status = kept ? DM_SUCCESS : dmParamsSetEnum(params, DM_IMAGE_PACKING, DM_PACKING_RGBX);
        if (status == DM_SUCCESS)
            status = dmParamsSetEnum(params, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED);
    }
    if (status != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}
