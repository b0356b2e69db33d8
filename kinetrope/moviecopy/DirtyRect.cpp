/*
 * Keeps the smallest rectangle around all those added.
 */
#include "kinetrope/moviecopy/DirtyRect.h"

void DirtyRect::Add(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1)
{
    // The first rectangle replaces the old values. Adding 0 to 5 and then 3 to 9 gives 0 to 9.
    if (empty) {
        x0 = ax0;
        y0 = ay0;
        x1 = ax1;
        y1 = ay1;
        empty = 0;
        return;
    }
    if (ax0 < x0) x0 = ax0;
    if (ay0 < y0) y0 = ay0;
    if (ax1 > x1) x1 = ax1;
    if (ay1 > y1) y1 = ay1;
}

void DirtyRect::GetRect(int32_t* ox0, int32_t* oy0, int32_t* ox1, int32_t* oy1) const
{
    *ox0 = x0;
    *oy0 = y0;
    *ox1 = x1;
    *oy1 = y1;
}
