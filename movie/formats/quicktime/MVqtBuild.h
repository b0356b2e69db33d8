// Building the library's movie from the parsed records: tracks, their
// directories and edit lists. Failures throw through __mvQT_Fail (or
// __mvQT_FailWithErrno after a library call set the error).
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTBUILD_H
#define MOVIE_FORMATS_QUICKTIME_MVQTBUILD_H

#include <string>

#include "movie/formats/quicktime/MVqtRecords.h"

struct MVmovie;
struct MVtrack;
struct MVstorage;

//! The library's matrix (rows a c x / b d -y / u v w) of a stored one.
void __mvQT_ConvertMatrix(const MVqtMatrix& qt, float matrix[3][3]);

//! An 8.8 volume; 0x00ff stands for 1.0. Negative: the sound is off.
float __mvQT_Volume(int16_t stored);

void __mvQT_AddVideoTrack(const MVqtMovieInfo& m, MVmovie* movie, const MVqtTrackInfo& t);
void __mvQT_AddSoundTrack(const MVqtMovieInfo& m, MVmovie* movie, const MVqtTrackInfo& t);

//! One directory entry per video sample.
void __mvQT_BuildVideoDirectory(const MVqtTrackInfo& t, MVtrack* track);
//! One directory entry per sound chunk.
void __mvQT_BuildSoundDirectory(const MVqtTrackInfo& t, MVtrack* track);
//! The parsed edits, with the edit list's scale already the media's.
void __mvQT_BuildEditList(const MVqtMovieInfo& m, const MVqtTrackInfo& t, MVtrack* track);
//! `path` taken relative to the directory of the movie's file; over 1024
//! characters fails with 2003.
void __mvQT_ResolveDataRefPath(MVstorage* storage, std::string* path);

#endif
