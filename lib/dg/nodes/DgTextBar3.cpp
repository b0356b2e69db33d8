/*
 * Replaces the shared floor of the base glyph with a separate placement for each row. The base
 * GLRender still runs the loop: prepare looks up the offset columns first, and placeLabel then
 * reads them row by row. Because the columns are fetched again on each render, the stored pointers
 * are meant for that render only.
 */
#include "lib/dg/nodes/DgTextBar3.h"

#include <GL/gl.h>

#include <cmath>

#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgTextBar3.cpp,v 1.1 $");

SO_NODE_SOURCE(DgTextBar3);

namespace {

const unsigned kNoColumn = 0xffffffffu;

}  // namespace

void DgTextBar3::initClass()
{
    DG_NODE_INIT_CLASS(DgTextBar3, DgTextBar, "DgTextBar");
}

DgTextBar3::DgTextBar3() : _offsets{nullptr, nullptr, nullptr}
{
    SO_NODE_CONSTRUCTOR(DgTextBar3);
    SO_NODE_ADD_FIELD(XoffsetIndex, (kNoColumn));
    SO_NODE_ADD_FIELD(YoffsetIndex, (kNoColumn));
    SO_NODE_ADD_FIELD(ZoffsetIndex, (kNoColumn));
}

DgTextBar3::~DgTextBar3() {}

const SoSFUInt32& DgTextBar3::offsetField(int axis) const
{
    return axis == 0 ? XoffsetIndex : axis == 1 ? YoffsetIndex : ZoffsetIndex;
}

// A column found as null without failure means no shift on that axis; a failure on one axis stops
// all labels.
bool DgTextBar3::prepare(DvTable* table)
{
    bool failed = false;
    for (int a = 0; a < 3; a++) _offsets[a] = findColumn(table, offsetField(a), ColumnKind::FLOAT, false, failed);
    return !failed;
}

void DgTextBar3::beginLabels(float)
{
    glColor3fv(color.getValue().getValue());
}

// Moves in world units before scaling, so the justification shift is multiplied by k here: 10
// centred characters at size 4.5 have k = 0.5 and shift by -15. The turn is about x and leaves
// that shift alone.
void DgTextBar3::placeLabel(unsigned r, const std::string& text, int, float k)
{
    const int j = justification.getValue();
    const float length = float(text.size());
    const float shift = j == 1 ? -3.0f * length * k : j == 2 ? -6.0f * length * k : 0.0f;
    const SbVec3f off = offset.getValue();
    DvColumn* pos[3] = {_cell->xpos(), _cell->ypos(), _cell->zpos()};
    float at[3];
    for (int a = 0; a < 3; a++) {
        // The cube root keeps the sign: 27 shifts by 3 and -8 by -2.
        const float by = _offsets[a] ? float(std::cbrt(double(*static_cast<const float*>(_offsets[a]->datap(r))))) : 0.0f;
        at[a] = *static_cast<const float*>(pos[a]->datap(r)) + by + off[a];
    }
    glTranslatef(at[0] + shift, at[1], at[2]);
    glScalef(k, k, k);
    glRotatef(float(rotation.getValue() * 180.0 / M_PI), 1.0f, 0.0f, 0.0f);
}

// beginLabels pushes no matrix here, so the base version's pop would unbalance the stack.
void DgTextBar3::endLabels() {}

SbBox3f DgTextBar3::maxBox(DvTable* table)
{
    SbBox3f box = DgTextBar::maxBox(table);
    SbVec3f low = box.getMin(), high = box.getMax();
    bool failed = false;
    for (int a = 0; a < 3; a++) {
        DvColumn* column = findColumn(table, offsetField(a), ColumnKind::NUMBER, false, failed);
        double v;
        if (column && dgColumnMin(column, v)) low[a] += float(v);
        if (column && dgColumnMax(column, v)) high[a] += float(v);
    }
    return SbBox3f(low, high);
}
