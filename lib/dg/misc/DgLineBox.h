// Where a line meets an axis-aligned box: the points it enters and leaves
// by, in the line's direction (slab test). A box without thickness on an
// axis is met when the line lies in that plane.
#ifndef DGLINEBOX_H
#define DGLINEBOX_H

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLine.h>

#include <algorithm>
#include <limits>

//! True when line meets box; enter and exit then hold the two points.
inline bool dgLineBoxIntersect(const SbLine& line, const SbBox3f& box, SbVec3f& enter, SbVec3f& exit)
{
    if (box.isEmpty()) return false;
    const SbVec3f& p = line.getPosition();
    const SbVec3f& d = line.getDirection();
    double t0 = -std::numeric_limits<double>::infinity(), t1 = std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; axis++) {
        const double low = box.getMin()[axis], high = box.getMax()[axis];
        if (d[axis] == 0.0f) {
            if (p[axis] < low || p[axis] > high) return false;
            continue;
        }
        double a = (low - p[axis]) / d[axis], b = (high - p[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    enter = p + d * float(t0);
    exit = p + d * float(t1);
    return true;
}

#endif
