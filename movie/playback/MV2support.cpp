// What the preview front end and the board engine share: diagnostics, the
// board test of an image track, frame mapping and scratch buffers.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MV2player.h"
#include "movie/internal/MVtrack.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

extern "C" {
// Bit mask of the diagnostics wanted. It starts at 0, so only messages sent with bits 0 are
// printed until some code sets it.
int __mv2_Verbose = 0;
}

// Prints to stderr when bits is 0 or shares at least one bit with __mv2_Verbose. With a mask of 5,
// a message with bits 4 appears and one with bits 2 is dropped.
void __mv2_Message(int bits, const char* format, ...)
{
    if (bits != 0 && (__mv2_Verbose & bits) == 0) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

int __mv2_IsNimbraParams(const DMparams* params)
{
    // A missing parameter list or compression entry means "not a board format", not an error.
    if (!params || !dmParamsIsPresent(params, DM_IMAGE_COMPRESSION)) return 0;
    const char* compression = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
    if (!compression || std::strcmp(compression, "JPEG") != 0) return 0;
    if (dmParamsGetEnum(params, DM_IMAGE_ORIENTATION) != DM_TOP_TO_BOTTOM) return 0;
    int interlacing = dmParamsGetEnum(params, DM_IMAGE_INTERLACING);
    return interlacing == 1 || interlacing == 2;
}

// The track's own parameters must pass and so must those of its data entries, since one entry in
// another format is enough to rule the track out. With no entries the first test alone decides.
int __mv2_isNimbraImageTrack(MVid track)
{
    if (!__mv2_IsNimbraParams(mvGetParams(track))) return 0;
    int entries = mvGetTrackNumDataParams(track);
    for (int i = 0; i < entries; ++i) {
        DMparams* entry = nullptr;
        if (dmParamsCreate(&entry) != DM_SUCCESS) return 0;
        int ok = mvGetTrackDataParams(track, i, entry) == DM_SUCCESS && __mv2_IsNimbraParams(entry);
        // Freed before the result is tested, so the early return leaks nothing.
        dmParamsDestroy(entry);
        if (!ok) return 0;
    }
    return 1;
}

int mv2GetImageActualHeight(MVid imageTrack)
{
    int height = mvGetImageHeight(imageTrack);
    // The cheap height test comes first, so the walk over the data entries is skipped for other
    // heights.
    if (height == 496 && __mv2_isNimbraImageTrack(imageTrack)) return 480;
    return height;
}

// Goes through seconds, and the added half rounds to the nearest frame: frame 7 at rate 30 maps to
// 5.6 at rate 24, and 6.1 truncates to 6.
void __mv2_MapFrameBetweenTracks(MVid source, MVid destination, int frame, int* out)
{
    double from = __mvT_GetRate(reinterpret_cast<MVtrack*>(source));
    double to = __mvT_GetRate(reinterpret_cast<MVtrack*>(destination));
    *out = int(std::trunc(frame / from * to + 0.5));
}

// Replaces the buffer without copying, so the old contents are lost even when the call fails. A
// failure leaves a null buffer and a capacity of 0.
int __mv2_reSizeBuffer(int needed, void** buffer, int* capacity)
{
    std::free(*buffer);
    // A fifth is added as headroom: 1000 needed gives 1200. The product is taken in 64 bits
    // because needed * 12 passes the int range above 178956970. A needed of zero or less ends in
    // the failure path.
    int64_t size = int64_t(needed) * 12 / 10;
    *buffer = size > 0 && size <= INT32_MAX ? std::malloc(std::size_t(size)) : nullptr;
    if (!*buffer) {
        *capacity = 0;
        __mv2_Message(MV2_ANY_BIT, "%s\n", "malloc error!");
        return -1;
    }
    *capacity = int(size);
    return 0;
}

// Copies the track's values as they are now; a later change to the track reaches the player only
// through another call.
void mv2GetAudioInfo(MV2player* p)
{
    MVid track = p->audioTrack;
    p->audioWidth = mvGetAudioWidth(track);
    p->audioRate = mvGetAudioRate(track);
    p->audioChannels = mvGetAudioChannels(track);
    p->audioFrameSize = dmAudioFrameSize(mvGetParams(track));
    p->audioFormat = mvGetAudioFormat(track);
}
