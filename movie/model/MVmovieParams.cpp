// Movie object: parameters, their checks, and the plain flags and settings.
#include <initializer_list>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVuserParams.h"

namespace {

// Holds the movie's settings: a checked parameter list and the plain fields beside it. A parameter
// change is checked as a whole, then the movie's own keys are copied, then the user parameters,
// and last the movie is marked changed. Creating a movie also demands that certain keys be
// present. The field accessors store and return values directly, and those that test for a null
// movie answer it with -1.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// The movie's own keys in the order they are taken, with their types.
const struct {
    const char* key;
    int type;
} movieKeys[] = {
    {MV_FILE_FORMAT, DM_TYPE_ENUM}, {MV_LOOP_MODE, DM_TYPE_ENUM}, {MV_LOOP_LIMIT, DM_TYPE_INT},
    {MV_TITLE, DM_TYPE_STRING},     {MV_COMMENT, DM_TYPE_STRING}, {MV_OPTIMIZED, DM_TYPE_INT},
};

}  // namespace

DMparams* __mvMV_GetParams(MVmovie* movie)
{
    return movie->_params;
}

// Tests presence only; the ranges are left to __mvMV_CheckParams.
int __mvMV_CheckCreateParams(const DMparams* params)
{
    for (const char* key : {MV_FILE_FORMAT, MV_LOOP_LIMIT, MV_LOOP_MODE, MV_OPTIMIZED})
        if (!dmParamsIsPresent(params, key)) return fail(MV_BAD_MOVIE_SETTINGS);
    return 0;
}

// Absent keys pass, so a short list can change just a few settings. The enum tests need the format
// and loop constants to run without gaps between the two ends named here.
int __mvMV_CheckParams(const DMparams* params)
{
    if (dmParamsIsPresent(params, MV_FILE_FORMAT)) {
        int format = dmParamsGetEnum(params, MV_FILE_FORMAT);
        if (format < MV_FORMAT_MAKER_1 || format > MV_FORMAT_MPEG1)
            return fail(MV_BAD_MOVIE_SETTINGS);
    }
    if (dmParamsIsPresent(params, MV_LOOP_LIMIT) && dmParamsGetInt(params, MV_LOOP_LIMIT) < 0)
        return fail(MV_BAD_MOVIE_SETTINGS);
    if (dmParamsIsPresent(params, MV_LOOP_MODE)) {
        int mode = dmParamsGetEnum(params, MV_LOOP_MODE);
        if (mode < MV_LOOP_NONE || mode > MV_LOOP_SWINGING) return fail(MV_BAD_MOVIE_SETTINGS);
    }
    return 0;
}

int __mvMV_SetParams(MVmovie* movie, DMparams* params, DMparams* returnList)
{
    // Checked before anything is copied, so a bad value leaves the movie's parameters as they
    // were. A copy that fails further down does not: keys taken before it stay changed.
    if (__mvMV_CheckParams(params) != 0) return -1;
    for (const auto& k : movieKeys)
        if (__mvUP_CopyParam(k.key, k.type, params, returnList, movie->_params) != 0) return -1;
    if (__mvUP_SetUserParams(params, movie->_params, returnList) != 0) return -1;
    __mvMV_NeedsUpdate(movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int __mvMV_IsMPEG1(const MVmovie* movie)
{
    return movie->_fileFormat == MV_FORMAT_MPEG1 ? 1 : 0;
}

// A track copies this flag once, in __mvT_Create, so calling this later does not change the flag
// of tracks that already exist.
int __mvMV_SetReadOnly(MVmovie* movie)
{
    movie->_readOnly = 1;
    return 0;
}

int __mvMV_IsReadOnly(const MVmovie* movie)
{
    return movie->_readOnly == 1 ? 1 : 0;
}

// MVsavePoint::restore puts the old size back through this call.
int __mvMV_SetDirSize(MVmovie* movie, int32_t size)
{
    movie->_dirSize = size;
    return 0;
}

int __mvMV_SetPrescan(MVmovie* movie, int prescan)
{
    movie->_prescan = prescan;
    return 0;
}

int __mvMV_GetPrescan(const MVmovie* movie)
{
    return movie->_prescan;
}

int __mvMV_SetAudioBandwidth(MVmovie* movie, int bandwidth)
{
    movie->_audioBandwidth = bandwidth;
    return 0;
}

int __mvMV_GetAudioBandwidth(const MVmovie* movie)
{
    return movie->_audioBandwidth;
}

MVstorage* __mvMV_GetMovieStorage(const MVmovie* movie)
{
    return movie->_storage;
}

int __mvMV_GetMovieFormat(const MVmovie* movie)
{
    return movie->_fileFormat;
}

// __mvT_AssignTrackId takes a negative answer as failure, which covers the null movie.
int __mvMV_GetNextTrackId(const MVmovie* movie)
{
    return movie ? movie->_nextTrackId : -1;
}

int __mvMV_SetNextTrackId(MVmovie* movie, int id)
{
    if (!movie) return -1;
    movie->_nextTrackId = id;
    return 0;
}

int __mvMV_GetMaxLayer(const MVmovie* movie)
{
    return movie->_maxLayer;
}

// The bounds only widen. With bounds 0 to 3, layer 5 makes them 0 to 5, and moving that track back
// to layer 2 leaves them so.
int __mvMV_SetLayerBound(MVmovie* movie, int layer)
{
    if (layer > movie->_maxLayer) movie->_maxLayer = layer;
    if (layer < movie->_minLayer) movie->_minLayer = layer;
    return 0;
}

int __mvMV_SetPlayVolume(MVmovie* movie, float volume)
{
    if (!movie) return -1;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(volume >= 0.0f && volume <= 1.0f)) return fail(MV_PARAM_OUT_OF_RANGE);
    movie->_playVolume = volume;
    return 0;
}

float __mvMV_GetPlayVolume(const MVmovie* movie)
{
    return movie ? movie->_playVolume : -1.0f;
}

// The value is kept as given, not reduced to 0 or 1.
int __mvMV_SetEnableAudio(MVmovie* movie, int enable)
{
    if (!movie) return -1;
    movie->_audioEnable = enable;
    return 0;
}

int __mvMV_GetEnableAudio(const MVmovie* movie)
{
    return movie ? movie->_audioEnable : -1;
}

// Zero and negative speeds are stored as well, so -1.0 from the getter can be a real speed and not
// just the sign of a null movie.
int __mvMV_SetPlaySpeed(MVmovie* movie, double speed)
{
    if (!movie) return -1;
    movie->_playSpeed = speed;
    return 0;
}

double __mvMV_GetPlaySpeed(const MVmovie* movie)
{
    return movie ? movie->_playSpeed : -1.0;
}
