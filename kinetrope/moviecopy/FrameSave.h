// One frame of a movie rendered and written as an image file.
#ifndef KINETROPE_MOVIECOPY_FRAMESAVE_H
#define KINETROPE_MOVIECOPY_FRAMESAVE_H

#include <cstdint>

#include "movie/api/MVtypes.h"

//! The movie's picture at `time` (in scale), the size of its bounding
//! rectangle, written to path in the image format that `formatName` names
//! ("VRL_RGBIMAGE_FILE", "_VRL_RGB_IMAGE_FILENAME", "GIF_89_FILE",
//! "TIFF_FILE", "JFIF_FILE"). The view rectangle is restored on every path.
//! 1 on success, 0 on failure (an unknown name creates no file).
int saveFrameFromMovieAsFile(const char* path, const char* formatName, MVid movie,
                             int64_t time, int32_t scale);

#endif
