// The rules the reference meshes draw by: the grid positions of one axis
// (both ends always among them, after the interior; a range across zero
// puts its interior on whole multiples of the step, so that zero is a
// position), the table points an arc passes through, and the shared table
// of 145 unit-circle points one every 2.5 degrees.
#ifndef DGMESHRULES_H
#define DGMESHRULES_H

#include <cmath>
#include <vector>

//! 2 pi in single precision, as the meshes' angles use it.
constexpr float kDgMeshTwoPi = 6.2831855f;
//! The most positions one mesh axis may have.
constexpr int kDgMeshMaxPositions = 100000;

//! The grid positions of the axis from f0 to f1 in n intervals (angle:
//! an angle axis, stepped evenly even across zero) into out; false, with
//! out empty, when there would be more than kDgMeshMaxPositions.
bool dgMeshPositions(float f0, float f1, float n, bool angle, std::vector<float>& out);

//! An arc: its exact end points' angles and the runs of table entries
//! between them, in drawing order.
struct DgMeshArc {
    double start;      //!< angle of the first vertex
    double end;        //!< angle of the last vertex
    int runs[2][2];    //!< first and last table entry of each run
    int nRuns;         //!< 1 or 2
};

//! The arc from angle a0 to a1.
DgMeshArc dgMeshArc(float a0, float a1);

//! The 145 unit-circle points (cosine, sine) at k * 2 pi / 144; entry
//! 144 repeats entry 0. Made on first use.
const double (*dgMeshUnitCircle())[2];

//! Calls emit(cosine, sine) for every vertex of arc in order: its exact
//! start, its table points, its exact end.
template <class Emit>
void dgMeshArcPoints(const DgMeshArc& arc, Emit emit)
{
    const double(*circle)[2] = dgMeshUnitCircle();
    emit(std::cos(arc.start), std::sin(arc.start));
    for (int r = 0; r < arc.nRuns; r++)
        for (int k = arc.runs[r][0]; k <= arc.runs[r][1]; k++) emit(circle[k][0], circle[k][1]);
    emit(std::cos(arc.end), std::sin(arc.end));
}

#endif
