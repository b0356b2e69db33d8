/*
 * Draws one text label per served row, in a form chosen by the row's distance from the camera.
 * GLRender finds the column through textColumn, asks bandOf for each row's band, and then
 * traverses the 3-D text child, writes stroke text or draws a plain frame. The text child is
 * shared by the rows and rewritten before each traversal. Width and box queries use the same
 * column and leave the measuring to DgLabels, so drawing and measuring depend on the same fields.
 */
#include "lib/dg/nodes/DgNewTextBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoFontSizeElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoText3.h>

#include <cfloat>
#include <cstring>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgQuilletFont.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgNewTextBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgNewTextBar);

namespace {

// The 3-D text's justification for the glyph's.
SoText3::Justification textJustification(int j)
{
    // Numbers other than 1 and 2 fall back to LEFT.
    return j == 1 ? SoText3::CENTER : j == 2 ? SoText3::RIGHT : SoText3::LEFT;
}

}  // namespace

void DgNewTextBar::initClass()
{
    DG_NODE_INIT_CLASS(DgNewTextBar, DgBar, "DgBar");
}

DgNewTextBar::DgNewTextBar() : _children(new SoChildList(this)), _textColor(new SoBaseColor), _text(new SoText3)
{
    SO_NODE_CONSTRUCTOR(DgNewTextBar);
    SO_NODE_ADD_FIELD(strings, (""));
    SO_NODE_ADD_FIELD(rotation, (0.0f));
    SO_NODE_ADD_FIELD(size, (1.0f));
    // With this single default the stroke band has no end: a row at distance 100 gets stroke text,
    // and frames appear only once more thresholds are set.
    SO_NODE_ADD_FIELD(LODThreshold, (80.0f));
    SO_NODE_ADD_FIELD(justification, (1));
    SO_NODE_ADD_FIELD(color, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(maxWidth, (-1.0f));
    // Notification is off on both nodes because they change as part of this glyph; a write to the
    // text during rendering would otherwise announce a scene change for each row.
    _textColor->enableNotify(FALSE);
    // The connection carries later changes of color to the node, so GLRender need not copy it.
    _textColor->rgb.connectFrom(&color);
    _text->ref();
    _text->enableNotify(FALSE);
    // The asserts tie the order of the appends to the index constants that GLRender traverses by.
    FATAL_ASSERT(_children->getLength() == textColorIndex);
    _children->append(_textColor);
    FATAL_ASSERT(_children->getLength() == textNodeIndex);
    _children->append(_text);
}

DgNewTextBar::~DgNewTextBar()
{
    // Drops only the constructor's own reference; the child list still holds the text until it is
    // deleted.
    _text->unref();
    delete _children;
}

SoChildList* DgNewTextBar::getChildren() const
{
    return _children;
}

DvColumn* DgNewTextBar::textColumn(DvTable* table)
{
    bool failed = false;
    DvColumn* column = findColumn(table, strings, ColumnKind::ANY, true, failed);
    if (!column) return nullptr;
    // The search accepts a column of any kind, so the test for string values has to come before a
    // label is read from it.
    if (!column->type()->supportsStringValue()) {
        _textWarnings.post(this, strings, std::string("\"") + strings.getValue().getString() + "\"",
                           "gives no text");
        return nullptr;
    }
    return column;
}

// A distance equal to a threshold belongs to the farther band: with the default, 80 is already
// stroke text. Negative distances give NONE, and NaN fails every comparison and ends as BEYOND.
// The thresholds are expected to ascend; a band whose end is not above the previous one stays
// empty.
DgLabels::Band DgNewTextBar::bandOf(float d) const
{
    const int m = LODThreshold.getNum();
    const float t0 = m > 0 ? LODThreshold[0] : FLT_MAX;
    const float t1 = m > 1 ? LODThreshold[1] : FLT_MAX;
    const float t2 = m > 2 ? LODThreshold[2] : FLT_MAX;
    if (d < 0.0f) return DgLabels::NONE;
    if (d < t0) return DgLabels::TEXT3D;
    if (d < t1) return DgLabels::STROKE;
    if (d < t2) return DgLabels::OUTLINE;
    return DgLabels::BEYOND;
}

void DgNewTextBar::GLRender(SoGLRenderAction* action)
{
    const float s = size.getValue();
    // Written as a negated comparison so that a NaN size is turned away too.
    if (strings.getValue().getLength() == 0 || !(s > 0.0f)) return;
    DvTable* table = _cell->table();
    // Must come before dist[0] is read below.
    if (table->nRows() == 0) return;
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const bool sorted = _cell->distSorted() != 0;
    // In sorted order the first row is the nearest, so if it is beyond the last threshold, so are
    // the others.
    if (sorted && bandOf(dist[0]) == DgLabels::BEYOND) return;
    DvColumn* column = textColumn(table);
    if (!column) return;
    unsigned begin, end;
    servedRows(begin, end);
    const bool cutting = DgLabels::cutting(maxWidth, true);
    const int fit = cutting ? DgLabels::maxChars(maxWidth.getValue(), s) : 0;
    // k scales font units to world units and w is the width of one character, six such units: size
    // 9 gives k = 1 and w = 6.
    const float k = s / 9.0f;
    const float w = 2.0f * s / 3.0f;
    const float degrees = float(rotation.getValue() * 180.0 / M_PI);
    const int j = justification.getValue();
    const SbVec3f off = offset.getValue();
    const float* pos[3] = {static_cast<const float*>(_cell->xpos()->array()),
                           static_cast<const float*>(_cell->ypos()->array()),
                           static_cast<const float*>(_cell->zpos()->array())};

    SoState* state = action->getState();
    dgSendLazyGLState(state);
    // The colour node's setting stays below the glyph.
    state->push();
    // Plain GL colour for the stroke text and the frames; the 3-D text takes its colour from the
    // node traversed next.
    glColor3fv(color.getValue().getValue());
    dgTraverseChild(action, _children, textColorIndex);
    // Without a font size the 3-D text has no scale: none is drawn.
    const float fontSize = SoFontSizeElement::get(state);
    // Cancels the inherited font size, so the text comes out at size s: size 2 under font size 10
    // scales by 0.2.
    const float textScale = fontSize != 0.0f ? s / fontSize : 0.0f;
    _text->justification = textJustification(j);
    for (unsigned r = begin; r < end; r++) {
        const DgLabels::Band band = bandOf(dist[r]);
        // Only sorted rows allow stopping here; in an unsorted table a nearer row may still
        // follow.
        if (band == DgLabels::BEYOND && sorted) break;
        if (band == DgLabels::NONE || band == DgLabels::BEYOND) continue;
        if (band == DgLabels::TEXT3D && textScale == 0.0f) continue;
        const char* text = DgLabels::text(column, r, DV_STRING_READABLE);
        const size_t length = std::strlen(text);
        const bool cut = cutting && length > size_t(fit);
        const std::string drawn = cut ? DgLabels::cut(text, fit, "+") : std::string(text);
        glPushMatrix();
        // The translation precedes the rotation so that each label turns about its own anchor, not
        // about the origin.
        glTranslatef(pos[0][r] + off[0], pos[1][r] + off[1], pos[2][r] + off[2]);
        glRotatef(degrees, 1.0f, 0.0f, 0.0f);
        if (band == DgLabels::TEXT3D) {
            glScalef(textScale, textScale, textScale);
            _text->string.setValue(drawn.c_str());
            dgTraverseChild(action, _children, textNodeIndex);
        } else if (band == DgLabels::STROKE) {
            glScalef(k, k, k);
            DgQuilletFont::write(drawn.c_str(), DgQuilletFont::justification(j));
        } else {
            // The frame of the whole text, cut or not.
            const float n = float(length);
            // Shifts the frame to match the justification: five characters at size 3 have w = 2,
            // so a centred frame runs from -5 to 5.
            if (j == 1) glTranslatef(-w * n / 2, 0.0f, 0.0f);
            if (j == 2) glTranslatef(-w * n, 0.0f, 0.0f);
            glBegin(GL_LINE_LOOP);
            glVertex2f(0.0f, 2 * k);
            glVertex2f(w * n, 2 * k);
            glVertex2f(w * n, 6 * k);
            glVertex2f(0.0f, 6 * k);
            glEnd();
        }
        glPopMatrix();
    }
    state->pop();
    dgResetLazyGLState(state);
}

float DgNewTextBar::getMaxTextWidth(DvTable* table)
{
    // An empty name skips the search, and the null column goes on to DgLabels just as after a
    // failed textColumn.
    DvColumn* column = strings.getValue().getLength() == 0 ? nullptr : textColumn(table);
    return DgLabels::maxTextWidth(column, table, DV_STRING_READABLE, size.getValue(), maxWidth);
}

SbBox3f DgNewTextBar::maxBox(DvTable* table)
{
    return DgLabels::box(getMaxTextWidth(table), justification.getValue(), size.getValue(), offset.getValue());
}
