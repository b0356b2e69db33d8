/*
 * Decides whether image parameters suit one JPEG layout, first for a single list and then, through
 * the same test, for a track and each of its data-parameter entries.
 */
#include "kinetrope/moviecopy/NimbraParams.h"

#include <cstring>

#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"

int hasNimbraCompatibleParams(const DMparams* params)
{
    if (!params) return 0;
    const char* compression = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
    if (!compression || std::strcmp(compression, "JPEG") != 0) return 0;
    if (dmParamsGetEnum(params, DM_IMAGE_ORIENTATION) != DM_TOP_TO_BOTTOM) return 0;
    int interlacing = dmParamsGetEnum(params, DM_IMAGE_INTERLACING);
    return interlacing == DM_IMAGE_INTERLACED_ODD || interlacing == DM_IMAGE_INTERLACED_EVEN;
}

int isNimbraImageTrack(MVid track)
{
    if (!hasNimbraCompatibleParams(mvGetParams(track))) return 0;
    // A track without entries passes on its own parameters alone.
    int entries = mvGetTrackNumDataParams(track);
    for (int i = 0; i < entries; ++i) {
        DMparams* data = nullptr;
        // Each entry is read into a fresh list, so no value left from the entry before can make it
        // pass.
        if (dmParamsCreate(&data) != DM_SUCCESS) return 0;
        bool ok = mvGetTrackDataParams(track, i, data) == DM_SUCCESS &&
                  hasNimbraCompatibleParams(data);
        // The list is destroyed before the result is looked at, so a failing entry does not leak
        // it.
        dmParamsDestroy(data);
        if (!ok) return 0;
    }
    return 1;
}

void foreground() {}

int gversion(int) { return 0; }
