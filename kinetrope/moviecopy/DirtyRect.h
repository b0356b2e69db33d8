// A rectangle that grows to cover every rectangle added to it.
#ifndef KINETROPE_MOVIECOPY_DIRTYRECT_H
#define KINETROPE_MOVIECOPY_DIRTYRECT_H

#include <cstdint>

struct DirtyRect {
    int32_t empty;           //!< nonzero until the first Add (the owner sets it)
    int32_t x0, y0, x1, y1;  //!< smallest x and y, largest x and y added

    //! Grows the rectangle to include (x0, y0)-(x1, y1).
    void Add(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1);
    //! The four values.
    void GetRect(int32_t* ox0, int32_t* oy0, int32_t* ox1, int32_t* oy1) const;
};

#endif
