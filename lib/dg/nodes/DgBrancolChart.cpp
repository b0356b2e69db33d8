/*
 * Puts the inherited filled chart at a freely set point and estimates camera distances one grid
 * row at a time. distances() asks the level-of-detail element about two points only and reaches
 * the other grid rows by adding a constant step.
 */
#include "lib/dg/nodes/DgBrancolChart.h"

#include <Inventor/actions/SoAction.h>

#include <algorithm>
#include <cstdlib>

#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgBrancolChart.cpp,v 1.1 $");

SO_NODE_SOURCE(DgBrancolChart);

void DgBrancolChart::initClass()
{
    DG_NODE_INIT_CLASS(DgBrancolChart, Dg2dFilledChart, "Dg2dFilledChart");
}

DgBrancolChart::DgBrancolChart()
{
    SO_NODE_CONSTRUCTOR(DgBrancolChart);
    SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
}

DgBrancolChart::~DgBrancolChart() = default;

const SbVec3f& DgBrancolChart::origin()
{
    return position.getValue();
}

int DgBrancolChart::renderRowsAreSortedByDist()
{
    return 1;
}

DvColumn* DgBrancolChart::distances(SoAction* action, DvTable* table, DvColumn*, DvColumn*, DvColumn*,
                                    DvIndexList*)
{
    const unsigned n = table->nRows();
    const DgLOD* lod = DgLODElement::get(action->getState());
    if (!lod) return zeroColumn(int(n));
    const unsigned nx = unsigned(xExtent(table));
    const int nz = zExtent(table);
    // Half the span between the middles of the first and last grid rows: spacing 2 and 5 grid rows
    // give 2 * 0.5 * 4 = 4, so the two points lie 4 to either side of the position in z. With one
    // grid row they coincide.
    const float hz = gridSize.getValue()[1] * 0.5f * float(nz - 1);
    const SbVec3f& p = position.getValue();
    // The middles of the first and the last grid row.
    const float x[2] = {p[0], p[0]}, y[2] = {p[1], p[1]}, z[2] = {p[2] + hz, p[2] - hz};
    float d[2];
    lod->cameraZDist(x, y, z, d, 2);

    float* values = static_cast<float*>(std::malloc(sizeof(float) * n));
    const float step = (d[1] - d[0]) / float(nz);
    float value = d[0];
    // One pass fills the nx table rows of a grid row, and std::min keeps a short last one within
    // n: n = 7 and nx = 3 fill rows 0-2, 3-5 and 6.
    for (unsigned start = 0; start < n; start += nx, value += step)
        std::fill(values + start, values + std::min(n, start + nx), value);
    return floatColumn(values, int(n));
}
