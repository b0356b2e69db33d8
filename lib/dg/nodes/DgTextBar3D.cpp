/*
 * Draws one text label per table row in an Inventor scene, in a simpler form the farther away the
 * row is. GLRender takes positions and distances from the cell, finds the text through textColumn,
 * and asks bandOf for the form of each served row. 3-D text goes through a private child group
 * that the node traverses itself, while strokes and frames are drawn directly in the same scaled
 * frame. getMaxTextWidth and maxBox bound a label from the same fields.
 */
#include "lib/dg/nodes/DgTextBar3D.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoText3.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgQuilletFont.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgTextBar3D.cpp,v 1.1 $");

SO_NODE_SOURCE(DgTextBar3D);

namespace {

const unsigned kNoColumn = 0xffffffffu;

// The 3-D text's justification for the glyph's.
SoText3::Justification textJustification(int j)
{
    return j == 1 ? SoText3::CENTER : j == 2 ? SoText3::RIGHT : SoText3::LEFT;
}

}  // namespace

void DgTextBar3D::initClass()
{
    DG_NODE_INIT_CLASS(DgTextBar3D, DgBar, "DgBar");
}

DgTextBar3D::DgTextBar3D()
    : _children(new SoChildList(this)), _textColor(new SoBaseColor), _text(new SoText3), _groupIndex(0)
{
    SO_NODE_CONSTRUCTOR(DgTextBar3D);
    SO_NODE_ADD_FIELD(strings, (kNoColumn));
    SO_NODE_ADD_FIELD(rotation, (0.0f));
    SO_NODE_ADD_FIELD(size, (1.0f));
    // With this single default all three limits in bandOf are 80, so there is 3-D text up to 80
    // and nothing past it until more thresholds are set.
    SO_NODE_ADD_FIELD(LODThreshold, (80.0f));
    SO_NODE_ADD_FIELD(justification, (1));
    SO_NODE_ADD_FIELD(color, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(maxWidth, (-1.0f));
    _textColor->rgb.connectFrom(&color);
    // GLRender rewrites the string for each row; with notification on, each write would report a
    // scene change in the middle of rendering.
    _text->enableNotify(FALSE);
    SoGroup* group = new SoGroup;
    group->addChild(_textColor);
    group->addChild(_text);
    _children->append(group);
    _children->append(_text);
}

DgTextBar3D::~DgTextBar3D()
{
    // The list holds the references that keep the group and the text alive, and the colour node
    // lives through the group.
    delete _children;
}

SoChildList* DgTextBar3D::getChildren() const
{
    return _children;
}

DvColumn* DgTextBar3D::textColumn(DvTable* table)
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

DgLabels::Band DgTextBar3D::bandOf(float d) const
{
    const int m = LODThreshold.getNum();
    const float inf = std::numeric_limits<float>::infinity();
    // A missing threshold takes the value before it, which leaves its band empty: with 80 and 200
    // given, t2 is 200 too, so 50 is 3-D text, 150 stroke text and 201 beyond.
    const float t0 = m > 0 ? LODThreshold[0] : inf;
    const float t1 = m >= 2 ? LODThreshold[1] : t0;
    const float t2 = m >= 3 ? LODThreshold[2] : t1;
    if (d > t2) return DgLabels::BEYOND;
    if (d > t1) return DgLabels::OUTLINE;
    if (d > t0) return DgLabels::STROKE;
    if (d >= 0.0f) return DgLabels::TEXT3D;
    // Reached by NaN, which fails each comparison, and by negative distances that exceed no limit.
    return DgLabels::NONE;
}

void DgTextBar3D::GLRender(SoGLRenderAction* action)
{
    const float s = size.getValue();
    // The negated test turns a NaN size away too; the divisions by k below rely on a positive
    // size.
    if (strings.getValue() == kNoColumn || !(s > 0.0f)) return;
    DvTable* table = _cell->table();
    if (table->nRows() == 0) return;
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const bool sorted = _cell->distSorted() != 0;
    // Sorted distances rise, so when the first row is beyond, the rest are too. The row count test
    // above is what makes dist[0] readable.
    if (sorted && bandOf(dist[0]) == DgLabels::BEYOND) return;
    DvColumn* column = textColumn(table);
    if (!column) return;
    unsigned begin, end;
    servedRows(begin, end);
    const bool cutting = DgLabels::cutting(maxWidth, false);
    const int fit = cutting ? DgLabels::maxChars(maxWidth.getValue(), s) : 0;
    const float k = s / 9.0f;
    const float turn = rotation.getValue();
    const int j = justification.getValue();
    const SbVec3f off = offset.getValue();
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    _text->justification = textJustification(j);

    SoState* state = action->getState();
    dgSendLazyGLState(state);
    // The text's colour stays below the glyph.
    state->push();
    glColor3fv(color.getValue().getValue());
    glPushMatrix();
    // The height is taken from the first row and shared by all labels.
    glTranslatef(0.0f, static_cast<const float*>(_cell->ypos()->array())[0] + off[1], 0.0f);
    glRotatef(float(turn * 180.0 / M_PI), 1.0f, 0.0f, 0.0f);
    glScalef(k, k, k);
    for (unsigned r = begin; r < end; r++) {
        const DgLabels::Band band = bandOf(dist[r]);
        // Only sorted distances allow stopping here; unsorted ones may still have a nearer row to
        // come, so those are skipped one by one.
        if (band == DgLabels::BEYOND && sorted) break;
        if (band == DgLabels::NONE || band == DgLabels::BEYOND) continue;
        const char* text = DgLabels::text(column, r, DV_STRING_READABLE);
        const bool cut = cutting && std::strlen(text) > size_t(fit);
        const std::string drawn = cut ? DgLabels::cut(text, fit, "...") : std::string(text);
        const int n = cut ? fit : int(drawn.size());
        // A character counts as 6 font units: four centred characters start 12 units left of the
        // row, four right-aligned ones 24. 3-D text is not shifted because the justification set
        // before the loop already places it.
        const float shift = band == DgLabels::TEXT3D ? 0.0f : j == 1 ? -3.0f * n : j == 2 ? -6.0f * n : 0.0f;
        const float xr = x[r] + off[0], zr = z[r] + off[2];
        glPushMatrix();
        // The frame is already turned and scaled, so x and z are divided by k and z is turned
        // back; the rotation then maps the pair to height 0 and depth zr, tilting the text but not
        // moving the row. With size 18, k is 2 and an xr of 10 becomes 5.
        glTranslatef(xr / k + shift, zr / k * std::sin(turn), zr / k * std::cos(turn));
        if (band == DgLabels::TEXT3D) {
            _text->string.setValue(drawn.c_str());
            dgTraverseChild(action, _children, _groupIndex);
            // The text sent the toolkit's colour; the labels after it take
            // the glyph's own again.
            glColor3fv(color.getValue().getValue());
        } else if (band == DgLabels::OUTLINE) {
            DgLabels::frame(n);
        } else {
            DgQuilletFont::write(drawn.c_str(), DgQuilletFont::LEFT);
        }
        glPopMatrix();
    }
    glPopMatrix();
    state->pop();
    dgResetLazyGLState(state);
}

float DgTextBar3D::getMaxTextWidth(DvTable* table)
{
    // The "no column" value is never looked up as an index.
    DvColumn* column = strings.getValue() == kNoColumn ? nullptr : textColumn(table);
    return DgLabels::maxTextWidth(column, table, DV_STRING_READABLE, size.getValue(), maxWidth);
}

SbBox3f DgTextBar3D::maxBox(DvTable* table)
{
    return DgLabels::box(getMaxTextWidth(table), justification.getValue(), size.getValue(), offset.getValue());
}
