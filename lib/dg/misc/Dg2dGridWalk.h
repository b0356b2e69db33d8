// The walk of a pick ray over a floor grid, front to back: from where the
// ray enters the grid's box to where it leaves, segment by segment between
// the grid lines x = minX + k * cellWidth, each segment naming its grid
// column and the run of grid rows it touches. Grid rows count from the
// box's +z side. Only x and z matter; the ray's height plays no part.
//
// Points are clamped into the box and cells into the grid, so that float
// rounding at the box's sides or along the grid lines makes a ray pick what
// it crosses (or nothing), never a cell outside the grid; a column met by
// two consecutive segments (a sliver left by rounding) lists its cells once.
#ifndef DG2DGRIDWALK_H
#define DG2DGRIDWALK_H

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>

//! One ray's walk over a grid.
class Dg2dGridWalk {
public:
    //! Starts at enter and ends at exit (where the ray meets box), over a
    //! grid of xExtent columns by zExtent rows of cellWidth by cellDepth,
    //! laid from box's -x and +z sides.
    Dg2dGridWalk(const SbBox3f& box, const SbVec3f& enter, const SbVec3f& exit, int xExtent, int zExtent,
                 float cellWidth, float cellDepth);

    //! The next segment: grid column x, its first grid row z and the count
    //! of grid rows from there, stepping by zStep(); false at the end.
    bool next(int& x, int& z, int& count);
    //! +1 when the ray runs towards -z (grid rows grow), else -1.
    int zStep() const { return _zStep; }

private:
    //! The grid cell of p (x, z), clamped into the grid.
    void cellOf(const SbVec2f& p, int& x, int& z) const;
    //! p moved into the box's x and z range.
    SbVec2f clamped(const SbVec2f& p) const;

    int _xExtent, _zExtent;   //!< grid columns and rows
    float _cellWidth;         //!< along x
    float _cellDepth;         //!< along z
    float _minX, _maxX, _minZ, _maxZ;  //!< the box's x and z bounds
    SbVec2f _enter;           //!< (x, z) where the current segment starts
    SbVec2f _exit;            //!< (x, z) where the ray leaves the box
    SbVec2f _nextCrossing;    //!< (x, z) where the current segment ends
    SbVec2f _step;            //!< from one crossing to the next
    int _segments;            //!< segments still to walk
    int _zStep;               //!< grid-row step along the ray
    int _lastX = -1;          //!< column of the previous segment
    int _lastZ = 0;           //!< last grid row it listed
};

#endif
