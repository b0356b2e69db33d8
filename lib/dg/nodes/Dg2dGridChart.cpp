/*
 * Turns a grid shape supplied by derived classes into boxes and pick candidates. Both boxes take
 * their height from the union of the glyphs' largest boxes; the chart box ends at the cell edges,
 * while the bounding box also makes room for glyphs wider than a cell. Picking clips the ray
 * against the chart box, walks the cells between entry and exit, and asks row() which row stands
 * in each.
 */
#include "lib/dg/nodes/Dg2dGridChart.h"

#include <Inventor/actions/SoRayPickAction.h>

#include <algorithm>
#include <vector>

#include "lib/dg/misc/Dg2dGridWalk.h"
#include "lib/dg/misc/DgLineBox.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgBar.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: Dg2dGridChart.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(Dg2dGridChart);

void Dg2dGridChart::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(Dg2dGridChart, DgBarChart, "DgBarChart");
}

Dg2dGridChart::Dg2dGridChart()
{
    SO_NODE_CONSTRUCTOR(Dg2dGridChart);
    SO_NODE_ADD_FIELD(gridSize, (2.0f, 2.0f));
}

Dg2dGridChart::~Dg2dGridChart() = default;

DvColumn* Dg2dGridChart::yPositions(SoAction*, DvTable* table)
{
    return zeroColumn(int(table->nRows()));
}

// Null stands for all rows here, whereas a null from pickRows() means that nothing was hit.
DvIndexList* Dg2dGridChart::renderRows(SoGLRenderAction*, DvTable*)
{
    return nullptr;
}

int Dg2dGridChart::renderRowsAreSortedByDist()
{
    return 0;
}

// True because pickRows() lists rows in the order the ray meets their cells.
int Dg2dGridChart::pickRowsAreSortedByDist()
{
    return 1;
}

SbBox3f Dg2dGridChart::glyphBox(DvTable* table)
{
    SbBox3f box;
    for (int i = bars.getNum() - 1; i >= 0; i--)
        if (DgBar* glyph = bars[i]) box.extendBy(glyph->maxBox(table));
    return box;
}

SbBox3f Dg2dGridChart::chartBoundingBox(SoAction* action)
{
    DvTable* table = data(action);
    const SbBox3f glyphs = glyphBox(table);
    const float hx = float(xExtent(table)) * gridSize.getValue()[0] * 0.5f;
    const float hz = float(zExtent(table)) * gridSize.getValue()[1] * 0.5f;
    SbBox3f box;
    if (glyphs.isEmpty()) return box;
    // Reaches the outer cell edges: 4 columns of width 2 span -4 to 4.
    box.setBounds(-hx, glyphs.getMin()[1], -hz, hx, glyphs.getMax()[1], hz);
    return box;
}

SbBox3f Dg2dGridChart::boundingBox(SoAction* action)
{
    DvTable* table = data(action);
    const SbBox3f glyphs = glyphBox(table);
    SbBox3f box;
    if (glyphs.isEmpty()) return box;
    const SbVec3f& gmin = glyphs.getMin();
    const SbVec3f& gmax = glyphs.getMax();
    const float hx = gridSize.getValue()[0] * 0.5f, hz = gridSize.getValue()[1] * 0.5f;
    const float nx = float(xExtent(table)), nz = float(zExtent(table));
    // The outermost centres lie (nx - 1) * hx from the middle, and the larger of half a cell and
    // the glyph's reach is added. With 4 columns of width 2 and a glyph from -1.5 to 1.5, x runs
    // from -4.5 to 4.5.
    box.setBounds(std::min(gmin[0], -hx) - (nx - 1.0f) * hx, gmin[1], std::min(gmin[2], -hz) - (nz - 1.0f) * hz,
                  (nx - 1.0f) * hx + std::max(gmax[0], hx), gmax[1], (nz - 1.0f) * hz + std::max(gmax[2], hz));
    return box;
}

DvIndexList* Dg2dGridChart::pickRows(SoRayPickAction* action, DvTable* table)
{
    const int nx = xExtent(table), nz = zExtent(table);
    // Has to precede getLine(), which then gives the ray in the space of the box.
    action->setObjectSpace();
    const SbBox3f box = chartBoundingBox(action);
    // Without glyphs the box is empty and nothing can be hit.
    if (box.isEmpty()) return nullptr;
    SbVec3f enter, exit;
    if (!dgLineBoxIntersect(action->getLine(), box, enter, exit)) return nullptr;

    std::vector<unsigned> rows;
    // A straight line crosses at most nx + nz - 1 cells, which this covers.
    rows.reserve(size_t(2 * std::max(nx, nz)));
    Dg2dGridWalk walk(box, enter, exit, nx, nz, gridSize.getValue()[0], gridSize.getValue()[1]);
    int x, z, count;
    while (walk.next(x, z, count)) {
        // Each step of the walk is a run of count cells in one column x, along z.
        for (int i = 0; i < count; i++, z += walk.zStep()) {
            const int r = row(table, x, z);
            if (r >= 0) rows.push_back(unsigned(r));
        }
    }
    // Empty but not null when the ray crosses only vacant cells.
    DvIndexList* list = new DvIndexList(unsigned(rows.size()), unsigned(rows.size()));
    std::copy(rows.begin(), rows.end(), list->indices());
    return list;
}
