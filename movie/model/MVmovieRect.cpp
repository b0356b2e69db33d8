// Movie object: the movie matrix, the view rectangle and the rectangle the
// tracks cover.
#include <initializer_list>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVindexSet.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"

namespace {

// Keeps the movie's matrix and view rectangle as plain copies, and works out the area its tracks
// cover. That area is the union of the tracks' own rectangles, passed through the movie matrix at
// the end. It is computed on each call and does not touch the stored view rectangle. Rectangles
// are held as x0, y0, x1, y1.
const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Truncation toward zero, held inside the range of a coordinate.
int32_t toCoordinate(float v)
{
    // The negated test also catches NaN, which becomes 0. Casting NaN or a float outside the range
    // to an integer is undefined.
    if (!(v > float(INT32_MIN))) return v != v ? 0 : INT32_MIN;
    // float(INT32_MAX) rounds up to 2147483648, so only values strictly below it may reach the
    // cast.
    if (!(v < float(INT32_MAX))) return INT32_MAX;
    return int32_t(v);
}

}  // namespace

int __mvMV_GetMatrix2d(const MVmovie* movie, float matrix[3][3])
{
    std::memcpy(matrix, movie->_matrix, sizeof movie->_matrix);
    return 0;
}

int __mvMV_SetMatrix2d(MVmovie* movie, const float matrix[3][3])
{
    std::memcpy(movie->_matrix, matrix, sizeof movie->_matrix);
    return 0;
}

int __mvMV_SetMatrix2dIdentity(MVmovie* movie)
{
    return __mvMV_SetMatrix2d(movie, identity);
}

int __mvMV_GetRect(const MVmovie* movie, int32_t rect[4])
{
    std::memcpy(rect, movie->_rect, sizeof movie->_rect);
    return 0;
}

int __mvMV_SetRect(MVmovie* movie, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    movie->_rect[0] = x0;
    movie->_rect[1] = y0;
    movie->_rect[2] = x1;
    movie->_rect[3] = y1;
    return 0;
}

// Uses just the scale and offset entries; rotation and shear have no effect. With scale 1.5 and
// offset 4, an edge at 10 becomes 19.
int __mvMV_TransformRect(int32_t rect[4], const float matrix[3][3])
{
    for (int i : {0, 2}) rect[i] = toCoordinate(matrix[0][2] + float(rect[i]) * matrix[0][0]);
    for (int i : {1, 3}) rect[i] = toCoordinate(matrix[1][2] + float(rect[i]) * matrix[1][1]);
    return 0;
}

int __mvMV_GetBoundingRect(MVmovie* movie, int32_t rect[4])
{
    if (__mvIS_Size(movie->_tracks) == 0) {
        std::memset(rect, 0, 4 * sizeof(int32_t));
        return 0;
    }
    // The bounds start inside out, so the first track's rectangle replaces them.
    int32_t bounds[4] = {INT32_MAX, INT32_MAX, -INT32_MAX, -INT32_MAX};
    int saved = __mvGetErrno();
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i) {
        int32_t r[4];
        __mvT_GetBoundingRect(__mvIS_Elem(movie->_tracks, i), r);
        bounds[0] = std::min(bounds[0], r[0]);
        bounds[1] = std::min(bounds[1], r[1]);
        bounds[2] = std::max(bounds[2], r[2]);
        bounds[3] = std::max(bounds[3], r[3]);
    }
    __mvMV_TransformRect(bounds, movie->_matrix);
    // A track without a rectangle is no error for the movie, so the caller's earlier error code is
    // put back; other codes stay.
    if (__mvGetErrno() == MV_UNDEFINED_FOR_TRACK) __mvSetErrno(saved);
    std::memcpy(rect, bounds, sizeof bounds);
    return 0;
}
