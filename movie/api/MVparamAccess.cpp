// mvGetParams, mvSetParams and the typed getters and setters by key.
#include <new>

#include "movie/api/MVparams.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVmovieLock.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// The lock of the movie that owns the handle's parameters (a movie's own, a
// track's movie's); none for another handle.
MVmovieGuard paramsGuard(MVid handle)
{
    // The kind is examined before the cast, because the handle is a bare pointer value and only
    // the kind tells which record it points to.
    switch (__mvHandleKind(handle)) {
    case MV_KIND_MOVIE: return MVmovieGuard(__mvMV_Lock(reinterpret_cast<MVmovie*>(handle)));
    case MV_KIND_TRACK:
        // A track has no lock of its own here; using its movie's makes calls on the movie and on
        // its tracks exclude each other.
        return MVmovieGuard(__mvMV_Lock(reinterpret_cast<MVtrack*>(handle)->_movie));
    default: return MVmovieGuard();
    }
}

}  // namespace

// No lock here: the caller reads the list after the call anyway, and the
// playback threads call this holding a port lock, which comes after the
// movie lock.
DMparams* mvGetParams(MVid handle)
{
    // An unknown handle gives null without setting an error, so callers test the pointer, as the
    // typed getters below do.
    switch (__mvHandleKind(handle)) {
    case MV_KIND_MOVIE: return __mvMV_GetParams(reinterpret_cast<MVmovie*>(handle));
    case MV_KIND_TRACK: return __mvT_GetParams(reinterpret_cast<MVtrack*>(handle));
    default: return nullptr;
    }
}

DMstatus mvSetParams(MVid handle, DMparams* params, DMparams* returnList)
{
    // Held until the function returns, so the whole update runs under the movie's lock. For an
    // unknown handle the guard is empty and the default case reports the error.
    MVmovieGuard guard = paramsGuard(handle);
    switch (__mvHandleKind(handle)) {
    case MV_KIND_MOVIE:
        return __mvMV_SetParams(reinterpret_cast<MVmovie*>(handle), params, returnList);
    case MV_KIND_TRACK:
        return __mvT_SetParams(reinterpret_cast<MVtrack*>(handle), params, returnList);
    default: __mvSetErrno(MV_BAD_ID); return DM_FAILURE;
    }
}

namespace {

// The typed getters take the guard themselves because mvGetParams does not, which keeps the
// presence test and the read under one lock. A bad handle and an absent key both give 0, the same
// as a stored 0.
int getInt(MVid handle, const char* key)
{
    MVmovieGuard guard = paramsGuard(handle);
    DMparams* list = mvGetParams(handle);
    return list && dmParamsIsPresent(list, key) ? dmParamsGetInt(list, key) : 0;
}

int getEnum(MVid handle, const char* key)
{
    MVmovieGuard guard = paramsGuard(handle);
    DMparams* list = mvGetParams(handle);
    return list && dmParamsIsPresent(list, key) ? dmParamsGetEnum(list, key) : 0;
}

double getFloat(MVid handle, const char* key)
{
    MVmovieGuard guard = paramsGuard(handle);
    DMparams* list = mvGetParams(handle);
    return list && dmParamsIsPresent(list, key) ? dmParamsGetFloat(list, key) : 0.0;
}

// Null stands for a bad handle or an absent key. The guard covers the lookup only and is released
// on return, before the caller reads the characters.
const char* getString(MVid handle, const char* key)
{
    MVmovieGuard guard = paramsGuard(handle);
    DMparams* list = mvGetParams(handle);
    return list && dmParamsIsPresent(list, key) ? dmParamsGetString(list, key) : nullptr;
}

// One-element list through mvSetParams; the list goes whatever the outcome.
template <typename Fill>
DMstatus setOne(MVid handle, Fill fill)
{
    // Building the list needs no lock, since no other thread can see it yet; mvSetParams takes the
    // movie's lock when the list is handed over.
    DMparams* list = nullptr;
    if (dmParamsCreate(&list) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return DM_FAILURE;
    }
    DMstatus status;
    // If the value can't be stored, mvSetParams is not called and the movie or track keeps its
    // settings.
    if (fill(list) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        status = DM_FAILURE;
    } else {
        // The null return list means the caller of a single setter isn't told which settings were
        // accepted, only the status.
        status = mvSetParams(handle, list, nullptr);
    }
    // Reached on both paths once the list exists; the early return above has none to destroy.
    dmParamsDestroy(list);
    return status;
}

}  // namespace

// Each getter must use the type its key was stored with: mvSetMovieDefaults writes the file format
// and loop mode as enums, but the loop limit and the optimized mark as integers.
int mvGetFileFormat(MVid movie) { return getEnum(movie, MV_FILE_FORMAT); }
int mvGetLoopMode(MVid movie) { return getEnum(movie, MV_LOOP_MODE); }
int mvGetLoopLimit(MVid movie) { return getInt(movie, MV_LOOP_LIMIT); }
const char* mvGetTitle(MVid movie) { return getString(movie, MV_TITLE); }
const char* mvGetComment(MVid movie) { return getString(movie, MV_COMMENT); }
int mvGetOptimized(MVid movie) { return getInt(movie, MV_OPTIMIZED); }
// The handle's kind is not compared with the getter's purpose. A movie handle given to a track
// getter searches the movie's list, and an absent key gives the usual 0 or null.
int mvGetTrackMedium(MVid track) { return getEnum(track, DM_MEDIUM); }
const char* mvGetTrackSMPTEStart(MVid track) { return getString(track, MV_SMPTE_START); }
int mvGetImageWidth(MVid track) { return getInt(track, DM_IMAGE_WIDTH); }
int mvGetImageHeight(MVid track) { return getInt(track, DM_IMAGE_HEIGHT); }
double mvGetImageRate(MVid track) { return getFloat(track, DM_IMAGE_RATE); }
double mvGetSpatialQuality(MVid track) { return getFloat(track, DM_IMAGE_QUALITY_SPATIAL); }
double mvGetTemporalQuality(MVid track) { return getFloat(track, DM_IMAGE_QUALITY_TEMPORAL); }
int mvGetBitrate(MVid track) { return getInt(track, DM_IMAGE_BITRATE); }
int mvGetKeyframeRate(MVid track) { return getInt(track, DM_IMAGE_KEYFRAME_DISTANCE); }
const char* mvGetImageCompression(MVid track) { return getString(track, DM_IMAGE_COMPRESSION); }
int mvGetImageInterlacing(MVid track) { return getEnum(track, DM_IMAGE_INTERLACING); }
int mvGetImagePacking(MVid track) { return getEnum(track, DM_IMAGE_PACKING); }
int mvGetImageOrientation(MVid track) { return getEnum(track, DM_IMAGE_ORIENTATION); }
int mvGetAudioFormat(MVid track) { return getEnum(track, DM_AUDIO_FORMAT); }
int mvGetAudioWidth(MVid track) { return getInt(track, DM_AUDIO_WIDTH); }
double mvGetAudioRate(MVid track) { return getFloat(track, DM_AUDIO_RATE); }
int mvGetAudioChannels(MVid track) { return getInt(track, DM_AUDIO_CHANNELS); }
const char* mvGetAudioCompression(MVid track) { return getString(track, DM_AUDIO_COMPRESSION); }
double mvGetDefaultVol(MVid track) { return getFloat(track, MV_DEFAULT_VOL); }

// The mode isn't checked here; it goes through mvSetParams to __mvMV_SetParams, whose status is
// returned. The setters below work the same way.
DMstatus mvSetLoopMode(MVid movie, int mode)
{
    return setOne(movie, [&](DMparams* l) { return dmParamsSetEnum(l, MV_LOOP_MODE, mode); });
}

DMstatus mvSetLoopLimit(MVid movie, int limit)
{
    return setOne(movie, [&](DMparams* l) { return dmParamsSetInt(l, MV_LOOP_LIMIT, limit); });
}

DMstatus mvSetTitle(MVid movie, const char* title)
{
    return setOne(movie, [&](DMparams* l) { return dmParamsSetString(l, MV_TITLE, title); });
}

DMstatus mvSetComment(MVid movie, const char* comment)
{
    return setOne(movie, [&](DMparams* l) { return dmParamsSetString(l, MV_COMMENT, comment); });
}

// Given a track handle, mvSetParams chooses __mvT_SetParams, under the lock of the movie that owns
// the track.
DMstatus mvSetTrackSMPTEStart(MVid track, const char* start)
{
    return setOne(track,
                  [&](DMparams* l) { return dmParamsSetString(l, MV_SMPTE_START, start); });
}

DMstatus mvSetImageRate(MVid track, double rate)
{
    return setOne(track, [&](DMparams* l) { return dmParamsSetFloat(l, DM_IMAGE_RATE, rate); });
}

// The volume is passed on as given, with no clamping at this level.
DMstatus mvSetDefaultVol(MVid track, double volume)
{
    return setOne(track,
                  [&](DMparams* l) { return dmParamsSetFloat(l, MV_DEFAULT_VOL, volume); });
}
