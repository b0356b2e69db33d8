/*
 * Draws each link of a second table as a curve between two rows of the cell's table. Every pass
 * looks up the link table and its three columns, turns each link into two row numbers, and bends a
 * cubic curve between the positions of those rows. The curve, its points and its material are
 * scene nodes shared by the whole class, so they are refilled and traversed link by link.
 */
#include "lib/dg/nodes/DgArcBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNurbsCurve.h>

#include <cmath>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgLinkEnds.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"

RCSID("$Id: DgArcBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgArcBar);

// Created together on the first GLRender() that gets that far. The class holds its own reference,
// so the nodes outlive any single glyph.
SoCoordinate3* DgArcBar::_coords = nullptr;
SoNurbsCurve* DgArcBar::_curve = nullptr;
SoMaterial* DgArcBar::_material = nullptr;

namespace {

const unsigned kNoColumn = 0xffffffffu;

}  // namespace

void DgArcBar::initClass()
{
    DG_NODE_INIT_CLASS(DgArcBar, DgBar, "DgBar");
}

DgArcBar::DgArcBar()
{
    SO_NODE_CONSTRUCTOR(DgArcBar);
    SO_NODE_ADD_FIELD(tableIndex, (kNoColumn));
    SO_NODE_ADD_FIELD(origins, (kNoColumn));
    SO_NODE_ADD_FIELD(destinations, (kNoColumn));
    SO_NODE_ADD_FIELD(colors, (kNoColumn));
    SO_NODE_ADD_FIELD(originColor, (0.1f, 0.1f, 0.1f));
    SO_NODE_ADD_FIELD(destColor, (0.1f, 0.1f, 0.3f));
}

DgArcBar::~DgArcBar() {}

void DgArcBar::GLRender(SoGLRenderAction* action)
{
    // All four fields are required; leaving one unset turns the glyph off without a warning.
    if (tableIndex.getValue() == kNoColumn || origins.getValue() == kNoColumn ||
        destinations.getValue() == kNoColumn || colors.getValue() == kNoColumn)
        return;
    SoState* state = action->getState();
    DvTable* links = const_cast<DvTable*>(DgTableElement::get(state, int(tableIndex.getValue())));
    if (!links) {
        _linkWarnings.post(this, tableIndex, std::to_string(tableIndex.getValue()), "is no table of the state");
        return;
    }
    // One flag collects the outcome of the three lookups, so a failure in any of them stops the
    // drawing.
    bool failed = false;
    DvColumn* ocol = findColumn(links, origins, ColumnKind::NUMBER, true, failed);
    DvColumn* dcol = findColumn(links, destinations, ColumnKind::NUMBER, true, failed);
    DvColumn* ccol = findColumn(links, colors, ColumnKind::COLOR, true, failed);
    if (failed) return;
    const unsigned n = links->nRows();
    // Link ends are rows of the cell's table, not of the link table, hence that table's row count.
    const DgLinkEnds ends(ocol, dcol, _cell->table()->nRows());
    const DgCellReader color(ccol);
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* y = static_cast<const float*>(_cell->ypos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());

    if (!_coords) {
        _coords = new SoCoordinate3;
        _coords->ref();
        _curve = new SoNurbsCurve;
        _curve->ref();
        _curve->numControlPoints = 4;
        // Four control points of order 4 need 8 knots. Repeating each end four times makes a
        // single Bezier segment that starts at the first point and ends at the last.
        const float knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
        _curve->knotVector.setValues(0, 8, knots);
        _material = new SoMaterial;
        _material->ref();
    }
    // The material and points stay below the glyph. The curve takes its
    // colour from the material, so each link sets its own there; a null
    // link colour draws in originColor.
    state->push();
    for (unsigned k = 0; k < n; k++) {
        unsigned o, d;
        // Must come before o and d are used, as they index the position arrays directly.
        if (!ends.rows(k, o, d)) continue;
        const float* c = color.floats(k);
        _material->diffuseColor = DvColorVectorType::isNullColor(c) ? originColor.getValue() : SbColor(c);
        action->traverse(_material);
        const float dz = z[d] - z[o];
        // The height grows with the distance along z, whichever way the link runs. From (0, 0, 0)
        // to (6, 0, -15), dz = -15 gives lift 3 and third -5, so the inner points are (0, 3, -5)
        // and (6, 3, -10) and the curve peaks at 0.75 * 3 = 2.25. Ends with equal z get no lift.
        const float lift = std::fabs(float(double(dz) / 5.0));
        const float third = float(double(dz) / 3.0);
        const SbVec3f points[4] = {{x[o], y[o], z[o]},
                                   {x[o], y[o] + lift, z[o] + third},
                                   {x[d], y[o] + lift, z[d] - third},
                                   {x[d], y[d], z[d]}};
        _coords->point.setValues(0, 4, points);
        _coords->point.setNum(4);
        action->traverse(_coords);
        action->traverse(_curve);
    }
    // Undoes the material and coordinates that the traversals left in the state, so they do not
    // reach nodes drawn later.
    state->pop();
    dgResetLazyGLState(state);
}

// Empty, so arcs add nothing to a chart's extent even where they rise above the other glyphs.
SbBox3f DgArcBar::maxBox(DvTable*)
{
    return SbBox3f();
}
