/*
 * Draws one text label per row, choosing text, an empty frame or nothing by the row's distance.
 * GLRender drives the work: it finds the text column, lets prepare veto the drawing, then calls
 * beginLabels, placeLabel for each visible row and endLabels. Subclasses replace those steps to
 * place labels differently, so beginLabels and endLabels must leave the matrix stack balanced
 * between them. getMaxTextWidth and maxBox size the labels from the same column and fields.
 */
#include "lib/dg/nodes/DgTextBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgQuilletFont.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgTextBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgTextBar);

namespace {

const unsigned kNoColumn = 0xffffffffu;
const char kCutMark[] = "\x7f";

}  // namespace

void DgTextBar::initClass()
{
    DG_NODE_INIT_CLASS(DgTextBar, DgBar, "DgBar");
}

DgTextBar::DgTextBar()
{
    SO_NODE_CONSTRUCTOR(DgTextBar);
    SO_NODE_ADD_FIELD(strings, (kNoColumn));
    SO_NODE_ADD_FIELD(rotation, (0.0f));
    SO_NODE_ADD_FIELD(size, (1.0f));
    SO_NODE_ADD_FIELD(LODThreshold, (80.0f));
    SO_NODE_ADD_FIELD(justification, (1));
    SO_NODE_ADD_FIELD(color, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(maxWidth, (-1.0f));
}

DgTextBar::~DgTextBar() {}

// A missing column and one without string values both end as null, so callers need a single test.
DvColumn* DgTextBar::textColumn(DvTable* table)
{
    bool failed = false;
    DvColumn* column = findColumn(table, strings, ColumnKind::ANY, true, failed);
    if (!column) return nullptr;
    if (!column->type()->supportsStringValue()) {
        _textWarnings.post(this, strings, std::to_string(strings.getValue()), "gives no text");
        return nullptr;
    }
    return column;
}

// With the default single threshold of 80, a distance of 50 gives STROKE and 90 gives BEYOND;
// OUTLINE needs exactly two values. With 80 and 200, 120 gives OUTLINE and 250 BEYOND. Without
// thresholds, positive distances are all STROKE.
DgLabels::Band DgTextBar::bandOf(float d) const
{
    const int m = LODThreshold.getNum();
    const float inf = std::numeric_limits<float>::infinity();
    const float nearT = m > 0 ? LODThreshold[0] : inf;
    const float farT = m == 2 ? LODThreshold[1] : nearT;
    if (d > farT) return DgLabels::BEYOND;
    if (d > nearT) return DgLabels::OUTLINE;
    if (d > 0.0f && d < nearT) return DgLabels::STROKE;
    return DgLabels::NONE;
}

// Nothing more is needed here; an override can look up further columns and stop the drawing.
bool DgTextBar::prepare(DvTable*)
{
    return true;
}

// Reads row 0, which exists because GLRender has already returned for an empty table. The pushed
// matrix is popped by endLabels.
void DgTextBar::beginLabels(float k)
{
    glColor3fv(color.getValue().getValue());
    glPushMatrix();
    // One floor for every label: row 0's y.
    glTranslatef(0.0f, *static_cast<const float*>(_cell->ypos()->datap(0)) + offset.getValue()[1], 0.0f);
    glRotatef(float(rotation.getValue() * 180.0 / M_PI), 1.0f, 0.0f, 0.0f);
    glScalef(k, k, k);
}

void DgTextBar::placeLabel(unsigned r, const std::string&, int n, float k)
{
    const int j = justification.getValue();
    // Counts 6 font units a character: 10 centred characters shift by -30 units, which at size 1
    // is -3.33 in world units.
    const float shift = j == 1 ? -3.0f * float(n) : j == 2 ? -6.0f * float(n) : 0.0f;
    const SbVec3f off = offset.getValue();
    const float x = *static_cast<const float*>(_cell->xpos()->datap(r)) + off[0];
    const float z = *static_cast<const float*>(_cell->zpos()->datap(r)) + off[2];
    // The label's origin at (x, floor, z) in the turned, scaled frame.
    const float turn = rotation.getValue();
    // The frame is already turned and scaled, so the target is converted back: dividing by k
    // undoes the scale, and splitting z into sine and cosine parts undoes the turn. After the
    // rotation the y parts cancel and z comes back whole, keeping the label on the floor.
    glTranslatef(x / k + shift, z / k * std::sin(turn), z / k * std::cos(turn));
}

void DgTextBar::endLabels()
{
    glPopMatrix();
}

void DgTextBar::GLRender(SoGLRenderAction* action)
{
    const float s = size.getValue();
    // Rejecting sizes of 0 or less, NaN included, also keeps k positive for the divisions in
    // placeLabel.
    if (strings.getValue() == kNoColumn || !(s > 0.0f)) return;
    DvTable* table = _cell->table();
    // Must precede the read of dist[0] below.
    if (table->nRows() == 0) return;
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const bool sorted = _cell->distSorted() != 0;
    // Sorted rows run from near to far, so if the first is beyond the limit, all are. The same
    // order lets the loop below stop at the first row beyond.
    if (sorted && bandOf(dist[0]) == DgLabels::BEYOND) return;
    DvColumn* column = textColumn(table);
    if (!column || !prepare(table)) return;
    unsigned begin, end;
    servedRows(begin, end);
    const bool cutting = DgLabels::cutting(maxWidth, false);
    const int fit = cutting ? DgLabels::maxChars(maxWidth.getValue(), s) : 0;
    const float k = s / 9.0f;

    SoState* state = action->getState();
    dgSendLazyGLState(state);
    beginLabels(k);
    for (unsigned r = begin; r < end; r++) {
        const DgLabels::Band band = bandOf(dist[r]);
        if (band == DgLabels::BEYOND && sorted) break;
        if (band != DgLabels::STROKE && band != DgLabels::OUTLINE) continue;
        const char* text = DgLabels::text(column, r, DV_STRING_PRECISE);
        const bool cut = cutting && std::strlen(text) > size_t(fit);
        const std::string drawn = cut ? DgLabels::cut(text, fit, kCutMark) : std::string(text);
        const int n = cut ? fit : int(drawn.size());
        // Each label gets its own matrix level, so placements do not add up from row to row.
        glPushMatrix();
        placeLabel(r, drawn, n, k);
        if (band == DgLabels::OUTLINE) DgLabels::frame(n);
        else DgQuilletFont::write(drawn.c_str(), DgQuilletFont::LEFT);
        glPopMatrix();
    }
    endLabels();
    dgResetLazyGLState(state);
}

float DgTextBar::getMaxTextWidth(DvTable* table)
{
    DvColumn* column = strings.getValue() == kNoColumn ? nullptr : textColumn(table);
    return DgLabels::maxTextWidth(column, table, DV_STRING_PRECISE, size.getValue(), maxWidth);
}

SbBox3f DgTextBar::maxBox(DvTable* table)
{
    return DgLabels::box(getMaxTextWidth(table), justification.getValue(), size.getValue(), offset.getValue());
}
