#include "lib/dg/misc/Dg2dGridWalk.h"

#include <algorithm>
#include <cmath>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: Dg2dGridWalk.cpp,v 1.1 $");

Dg2dGridWalk::Dg2dGridWalk(const SbBox3f& box, const SbVec3f& enter, const SbVec3f& exit, int xExtent,
                           int zExtent, float cellWidth, float cellDepth)
    : _xExtent(xExtent), _zExtent(zExtent), _cellWidth(cellWidth), _cellDepth(cellDepth),
      _minX(box.getMin()[0]), _maxX(box.getMax()[0]), _minZ(box.getMin()[2]), _maxZ(box.getMax()[2]),
      _segments(0), _zStep(1)
{
    // A grid without cells, or cells without size, has nothing to walk.
    if (xExtent <= 0 || zExtent <= 0 || !(cellWidth > 0.0f) || !(cellDepth > 0.0f)) return;
    const SbVec2f e = clamped(SbVec2f(enter[0], enter[2]));
    const SbVec2f x = clamped(SbVec2f(exit[0], exit[2]));
    const float dx = x[0] - e[0], dz = x[1] - e[1];
    _enter = e;
    _exit = x;

    // The first crossing of a grid line after e.
    SbVec2f f = x;
    if (dx != 0.0f) {
        const float lines = (e[0] - _minX) / _cellWidth;
        float fx = dx > 0.0f ? (std::floor(lines) + 1.0f) * _cellWidth + _minX
                             : (std::ceil(lines) - 1.0f) * _cellWidth + _minX;
        fx = std::min(std::max(fx, _minX), _maxX);
        const float delta = fx - e[0];
        // The ray leaves the box before that grid line.
        if (std::fabs(dx) > std::fabs(delta)) f = clamped(SbVec2f(fx, e[1] + delta * dz / dx));
    }
    _nextCrossing = f;
    _step = dx == 0.0f ? SbVec2f(dx, dz)
                       : SbVec2f(dx > 0.0f ? _cellWidth : -_cellWidth, dz * _cellWidth / std::fabs(dx));
    // Rounding may add a segment past the last column; the column check
    // in next() lists nothing twice.
    const float spans = std::ceil(std::fabs(x[0] - f[0]) / _cellWidth);
    _segments = int(std::min(spans, float(_xExtent + 1))) + 1;
    _zStep = dz <= 0.0f ? 1 : -1;
}

SbVec2f Dg2dGridWalk::clamped(const SbVec2f& p) const
{
    return SbVec2f(std::min(std::max(p[0], _minX), _maxX), std::min(std::max(p[1], _minZ), _maxZ));
}

void Dg2dGridWalk::cellOf(const SbVec2f& p, int& x, int& z) const
{
    x = int(std::floor((p[0] - _minX) / _cellWidth));
    z = int(std::floor((_maxZ - p[1]) / _cellDepth));
    // p lies in the box: only a box that does not fit the grid gets here.
    FATAL_ASSERT(x >= -1 && x <= _xExtent + 1);
    FATAL_ASSERT(z >= -1 && z <= _zExtent + 1);
    x = std::min(std::max(x, 0), _xExtent - 1);
    z = std::min(std::max(z, 0), _zExtent - 1);
}

bool Dg2dGridWalk::next(int& x, int& z, int& count)
{
    while (_segments > 0) {
        const SbVec2f middle = (_enter + _nextCrossing) * 0.5f;
        int ignored, zEnd;
        cellOf(_enter, ignored, z);
        cellOf(_nextCrossing, ignored, zEnd);
        cellOf(middle, x, ignored);
        // Rounding must not turn the run back against the ray.
        if ((zEnd - z) * _zStep < 0) zEnd = z;

        _enter = _nextCrossing;
        _segments--;
        _nextCrossing = _segments == 1 ? _exit : clamped(_nextCrossing + _step);

        if (x == _lastX) {
            // The same column again: only the rows past those listed.
            if ((zEnd - _lastZ) * _zStep <= 0) continue;
            z = _lastZ + _zStep;
        }
        count = std::abs(zEnd - z) + 1;
        _lastX = x;
        _lastZ = zEnd;
        return true;
    }
    return false;
}
