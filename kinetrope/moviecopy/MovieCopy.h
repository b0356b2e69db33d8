// New movies out of the open one: empty movie files, copies of stretches of
// tracks into another movie (sharing the source's sample data or copying
// it), and the frame mapping between tracks of different rates.
#ifndef KINETROPE_MOVIECOPY_MOVIECOPY_H
#define KINETROPE_MOVIECOPY_MOVIECOPY_H

#include <cstdint>
#include <functional>

#include "kinetrope/moviecopy/TrackCopySpec.h"
#include "movie/api/MVtypes.h"

//! A new movie of `format` (the library's defaults) created as `name`; 0
//! on failure.
MVid createEmptyMovieFile(const char* name, int format);

//! Copies start..start+duration (in scale) of a source track to
//! destinationTime (in destinationScale) of destinationTrack, or of a new
//! track of the source's medium and parameters when it is 0 (then the
//! destination time is in the new track's scale, and an empty view
//! rectangle of the destination takes the source movie's). 0 or -1.
int insertTrackCopy(MVid source, int64_t start, int64_t duration, int32_t scale,
                    MVid destination, MVid destinationTrack, int64_t destinationTime,
                    int32_t destinationScale, int shareData);

//! The source's settings (view rectangle, loop mode and limit, volume, time
//! scale), then each track whose spec asks for it into a new track at 0.
//! The destination must be in format 2 or 3 (else -1, nothing copied). The
//! first failing track answers -1; tracks copied before it stay. `specs`
//! holds one pointer (or null) for each source track.
int copyTracksToMovie(MVid destination, MVid source, TrackCopySpec** specs, int shareData);

//! A new movie file of `format` (the library's defaults), filled by `fill`
//! (0 or -1), written and closed. It replaces `name` and takes over its
//! side files (MovieReplacement) only when complete: on failure an existing
//! file stays as it was and no temporary file is left. 0 or -1.
int makeMovieFile(const char* name, int format, const std::function<int(MVid)>& fill);

//! copyTracksToMovie into a new file made by makeMovieFile. 0 or -1.
int copyTracksToFile(const char* name, int format, MVid source, TrackCopySpec** specs,
                     int shareData);

//! The frame of track b at the time of frame `frame` of track a (rounded).
void mapFrameBetweenTracks(MVid a, MVid b, int32_t frame, int32_t* out);

#endif
