// Parameter calls of the public interface: a movie's or a track's parameter
// list, typed getters and setters by key, movie defaults, user parameters.
#ifndef MOVIE_API_MVPARAMS_H
#define MOVIE_API_MVPARAMS_H

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

//! The live list of a movie or track (owned by the record); null otherwise.
DMparams* mvGetParams(MVid handle);
//! Sets parameters of a movie or track; `returnList` (may be null) gets the
//! accepted elements. 0, or -1 (2001 for a handle of no movie or track).
DMstatus mvSetParams(MVid handle, DMparams* params, DMparams* returnList);

//! Typed getters: the absent value (0, 0.0, null) without the key.
int mvGetFileFormat(MVid movie);
int mvGetLoopMode(MVid movie);
int mvGetLoopLimit(MVid movie);
const char* mvGetTitle(MVid movie);
const char* mvGetComment(MVid movie);
int mvGetOptimized(MVid movie);
int mvGetTrackMedium(MVid track);
const char* mvGetTrackSMPTEStart(MVid track);
int mvGetImageWidth(MVid track);
int mvGetImageHeight(MVid track);
double mvGetImageRate(MVid track);
double mvGetSpatialQuality(MVid track);
double mvGetTemporalQuality(MVid track);
int mvGetBitrate(MVid track);
int mvGetKeyframeRate(MVid track);
const char* mvGetImageCompression(MVid track);
int mvGetImageInterlacing(MVid track);
int mvGetImagePacking(MVid track);
int mvGetImageOrientation(MVid track);
int mvGetAudioFormat(MVid track);
int mvGetAudioWidth(MVid track);
double mvGetAudioRate(MVid track);
int mvGetAudioChannels(MVid track);
const char* mvGetAudioCompression(MVid track);
double mvGetDefaultVol(MVid track);

//! Typed setters through mvSetParams with a one-element list; 0 or -1.
DMstatus mvSetLoopMode(MVid movie, int mode);
DMstatus mvSetLoopLimit(MVid movie, int limit);
DMstatus mvSetTitle(MVid movie, const char* title);
DMstatus mvSetComment(MVid movie, const char* comment);
DMstatus mvSetTrackSMPTEStart(MVid track, const char* start);
DMstatus mvSetImageRate(MVid track, double rate);
DMstatus mvSetDefaultVol(MVid track, double volume);

//! Fills the four keys every new movie needs: "FILE_FORMAT" = format,
//! "LOOP_LIMIT" 0, "LOOP_MODE" 0, "OPTIMIZED" 0. 0, or -1 with 2004.
DMstatus mvSetMovieDefaults(DMparams* params, int format);
//! Registers a user parameter name. 0, or -1 with 2004.
DMstatus mvAddUserParam(const char* name);

#endif
