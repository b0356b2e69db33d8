// A track's attributes through the public interface.
#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVtracks.h"

using Track = MVtrack*;

// The pattern of all the calls here: __mvOnTrack gets the handle, the answer for a bad handle, and
// a lambda to run on the track's record.
int32_t mvGetTrackTimeScale(MVid track)
{
    return __mvOnTrack(track, int32_t(-1), [](Track t) { return __mvT_GetTimeScale(t); });
}

// Capturing by reference is enough in the setters, as the lambda is used only while this call's
// arguments are alive.
DMstatus mvSetTrackTimeScale(MVid track, int32_t scale)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) { return __mvT_SetTimeScale(t, scale); });
}

// The failure value is spelled in the width of the result, so that 64-bit times are not mixed with
// a plain int.
int64_t mvGetTrackDuration(MVid track, int32_t scale)
{
    return __mvOnTrack(track, int64_t(-1), [&](Track t) { return __mvT_GetDuration(t, scale); });
}

int64_t mvGetTrackOffset(MVid track, int32_t scale)
{
    return __mvOnTrack(track, int64_t(-1), [&](Track t) { return __mvT_GetOffset(t, scale); });
}

// The offset means nothing without its scale: 48000 in scale 48000 is one second, in scale 24000
// two. Both go on unconverted.
DMstatus mvSetTrackOffset(MVid track, int64_t offset, int32_t scale)
{
    return __mvOnTrack(track, DM_FAILURE,
                       [&](Track t) { return __mvT_SetOffset(t, offset, scale); });
}

int mvGetTrackDisplayWidth(MVid track)
{
    return __mvOnTrack(track, -1, [](Track t) { return __mvT_GetDisplayWidth(t); });
}

int mvGetTrackDisplayHeight(MVid track)
{
    return __mvOnTrack(track, -1, [](Track t) { return __mvT_GetDisplayHeight(t); });
}

DMstatus mvSetTrackDisplayWidth(MVid track, int width)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) { return __mvT_SetDisplayWidth(t, width); });
}

DMstatus mvSetTrackDisplayHeight(MVid track, int height)
{
    return __mvOnTrack(track, DM_FAILURE,
                       [&](Track t) { return __mvT_SetDisplayHeight(t, height); });
}

float mvGetTrackPlayVolume(MVid track)
{
    return __mvOnTrack(track, -1.0f, [](Track t) { return __mvT_GetPlayVolume(t); });
}

DMstatus mvSetTrackPlayVolume(MVid track, float volume)
{
    return __mvOnTrack(track, DM_FAILURE,
                       [&](Track t) { return __mvT_SetPlayVolume(t, volume); });
}

// Three answers are possible, and the failure value -1 is non-zero, so a plain truth test would
// take a bad handle for an enabled track.
int mvGetTrackEnable(MVid track)
{
    return __mvOnTrack(track, -1, [](Track t) { return __mvT_GetEnable(t); });
}

DMstatus mvSetTrackEnable(MVid track, int enable)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) { return __mvT_SetEnable(t, enable); });
}

int mvGetTrackLayer(MVid track)
{
    return __mvOnTrack(track, -1, [](Track t) { return __mvT_GetLayer(t); });
}

DMstatus mvSetTrackLayer(MVid track, int layer)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) { return __mvT_SetLayer(t, layer); });
}

int mvGetTrackLength(MVid track)
{
    return __mvOnTrack(track, -1, [](Track t) { return __mvT_GetLength(t); });
}

int mvGetScannedLength(MVid track)
{
    return __mvOnTrack(track, -1, [](Track t) { return __mvT_GetScannedLength(t); });
}

// The null is cast because a bare nullptr has a type of its own, not void*. A null answer may mean
// a bad handle or simply null data.
void* mvGetTrackUserData(MVid track)
{
    return __mvOnTrack(track, static_cast<void*>(nullptr), [](Track t) {
        return reinterpret_cast<void*>(__mvT_GetUserData(t));
    });
}

// Just the address is passed on, as an integer. This call neither copies nor frees what it points
// to, so its lifetime stays with the caller.
DMstatus mvSetTrackUserData(MVid track, void* data)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_SetUserData(t, reinterpret_cast<uintptr_t>(data));
    });
}
