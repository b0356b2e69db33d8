// Frame-by-frame exports of a movie: into another movie (each image frame
// rendered and stored, the sound rendered along), into a new movie file,
// or into a directory of numbered image files. Each shows the progress
// dialog and stops when the user interrupts.
#ifndef KINETROPE_MOVIECOPY_MOVIEEXPORT_H
#define KINETROPE_MOVIECOPY_MOVIEEXPORT_H

#include <cstdint>

#include "kinetrope/moviecopy/TrackExportSpec.h"

//! Exports start..end (in scale) of source into new tracks of destination,
//! one per record; the first record is the image track and paces the
//! export. Into QuickTime an all-zero picture becomes an empty stretch.
//! 0 or -1.
int exportMovieToMovie(MVid destination, MVid source, TrackExportSpec** specs, int count,
                       int64_t start, int64_t end, int32_t scale);

//! exportMovieToMovie into a new file of `format` made by makeMovieFile
//! (on failure an existing file stays as it was). 0 or -1.
int exportMovieToFile(const char* name, int format, MVid source, TrackExportSpec** specs,
                      int count, int64_t start, int64_t end, int32_t scale);

//! Frames start..end (in scale) as image files "<dir>/<frame>.<ext>", the
//! frame numbers zero-padded to the digits of the frame count, in the
//! format named by the first record's "DM_IMAGE_COMPRESSION". The
//! directory is made (mode 0700) when missing. 0 or -1.
int exportMovieToDirectory(const char* directory, MVid source, TrackExportSpec** specs,
                           int count, int64_t start, int64_t end, int32_t scale);

#endif
