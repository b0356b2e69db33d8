// Rendering: the culled recursion from the root, the per-node step shared
// with picks and general actions (tables into the state, position, x
// scale, far flat nodes hidden, labels), the parent-child lines and the
// bounding box, which comes from the layout alone.
#include "lib/dg/nodes/DgNewHierarchy.h"

#include <GL/gl.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoText3.h>

#include <algorithm>
#include <cmath>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgQuilletFont.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/DgTableSummaryElement.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgNewHierarchyPathEntry.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/tables/DvTableRow.h"
#include "platform/base/FatalAssert.h"

// Draws the visible part of the tree and supplies the node step that picks use as well. GLRender
// gathers view volume, matrix, complexity and camera distance into members that hold for one
// traversal, and renderTraverse culls subtrees before handing nodes to actionTraverse. That step
// sets the tables, draws labels and places the graphic, all inside a state push and pop. Lines
// follow in one batch after the nodes. Notification stays off meanwhile, because placing and
// labelling write to fields.
RCSID("$Id: DgNewHierarchyRender.cpp,v 1.1 $");

namespace {

// Lines lie this far below the graphics' bases.
constexpr float LINE_ZBUFFER_OFFSET = 0.02f;
// At or below this complexity labels are left out and no node is hidden for its distance.
constexpr float kLowComplexity = 0.1001f;
// Text node labels are drawn at this complexity.
constexpr float kLabelComplexity = 0.5f;
// Room in front of the root for its label, in label character widths.
constexpr float kFrontRoom = 3.4f;

}  // namespace

void DgNewHierarchy::GLRender(SoGLRenderAction* action)
{
    int numIndices;
    const int* indices;
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) {
        doPathAction(action);
        return;
    }
    const SbBool notifying = enableNotify(FALSE);
    if (!checkAction(action)) {
        enableNotify(notifying);
        return;
    }
    FATAL_ASSERT(_h);
    FATAL_ASSERT(!_lod);
    SoState* state = action->getState();
    _lod = DgLODElement::get(state);
    _lodDistance = 0.0f;
    if (_lod) {
        const float zero = 0.0f;
        // Measures the camera's distance from the local origin once; actionTraverse derives each
        // level's distance by subtracting its z, so 30 here becomes 50 for a level at -20.
        _lod->cameraZDist(&zero, &zero, &zero, &_lodDistance, 1);
    }
    const float complexity = SoComplexityElement::get(state);
    _rendering = 1;
    _lowComplexity = complexity <= kLowComplexity;
    _glXScale = 1.0f;
    // Complexity 0.5 gives factor 1; higher values push the hiding distances out in proportion.
    _complexityFactor = 2.0f * complexity;
    const SbViewVolume volume = SoViewVolumeElement::get(state);
    const SbMatrix matrix = SoModelMatrixElement::get(state);
    // Taken before any node changes the state, so every box in the traversal is tested in the
    // landscape's own frame.
    intersectInfo info{&volume, &matrix};
    SoAction* saved = _curAction;
    _curAction = action;
    renderTraverse(_h, _h->getRoot(), action, &info, 0);
    _rendering = 0;
    _lowComplexity = 0;
    _lod = nullptr;
    _curAction = saved;
    _complexityFactor = 1.0f;
    if (action->getPathCode(numIndices, indices) == SoAction::NO_PATH) {
        // Traversed after the nodes, which it therefore does not affect, and before glBegin, since
        // state changes are not allowed between glBegin and glEnd.
        if (!lineAttributes.isIgnored() && lineAttributes.getValue()) action->traverse(lineAttributes.getValue());
        dgSendLazyGLState(state);
        glBegin(GL_LINES);
        _h->traverse(drawLinesTraverseCB, nullptr, this);
        glEnd();
        dgResetLazyGLState(state);
    }
    enableNotify(notifying);
}

// Once a subtree is found inside, allInside spares its descendants every further test. A partly
// visible subtree has its node tested alone, and its children are visited even if that node is
// outside.
void DgNewHierarchy::renderTraverse(DvHierarchy* h, DvHierarchyTable* t, SoAction* action, intersectInfo* info,
                                    int allInside)
{
    FATAL_ASSERT(h == _h);
    const float d = _visibleDepth;
    const unsigned depth = t->depth();
    if (!allInside) {
        const NodeInfo* r = this->info(t);
        const float x = getXpos(t, d);
        const float zt = _zpositions[depth];
        const float w = getFullWidth(t->hierarchyIndex(), d);
        const float v = vScale.getValue();
        const SbBox3f subtree(x - w / 2, _minY * v, _zpositions[unsigned(std::floor(d))] - _depthExtent / 2,
                              x + w / 2, _maxY * v, zt + r->zmax);
        switch (renderIntersection(subtree, info, 1)) {
        case INSIDE:
            allInside = 1;
            break;
        case OUTSIDE:
            return;
        case PARTIAL: {
            SbBox3f box(x + r->xmin, _minY * v, zt + r->zmin, x + r->xmax, _maxY * v, zt + r->zmax);
            const unsigned index = t->hierarchyIndex();
            if (_lineLabels && _lineLabels[index] && _lineLabels[index][0] && t->parent())
                box.extendBy(SbVec3f(getXpos(t->parent(), d), 0.0f, _zpositions[depth - 1]));
            if (renderIntersection(box, info, 0) != OUTSIDE) actionTraverse(h, t);
            break;
        }
        }
    }
    if (allInside) actionTraverse(h, t);
    // At a visible depth of 2.25 levels 0 and 1 descend, so graphics are drawn down to level 2,
    // one level less than can be picked.
    if (float(depth) <= d - 1.0f) {
        for (unsigned i = 0; i < t->nChildren(); i++) renderTraverse(h, t->child(i), action, info, allInside);
    }
}

// Tests the box in world space. With corners set, four alternate corners are tried: all in the
// volume gives INSIDE, the first in and another out gives PARTIAL. If the first is out the box may
// still cross the volume, so the box test decides. Without corners the answer is never INSIDE.
DgNewHierarchy::intersect DgNewHierarchy::renderIntersection(const SbBox3f& box, intersectInfo* info, int corners)
{
    SbBox3f world = box;
    world.transform(*info->matrix);
    const SbVec3f& lo = world.getMin();
    const SbVec3f& hi = world.getMax();
    if (corners) {
        const SbVec3f points[4] = {SbVec3f(lo[0], hi[1], hi[2]), SbVec3f(hi[0], hi[1], lo[2]),
                                   SbVec3f(lo[0], lo[1], lo[2]), SbVec3f(hi[0], lo[1], hi[2])};
        if (info->viewVolume->intersect(points[0])) {
            for (int i = 1; i < 4; i++) {
                if (!info->viewVolume->intersect(points[i])) return PARTIAL;
            }
            return INSIDE;
        }
    }
    return info->viewVolume->intersect(world) ? PARTIAL : OUTSIDE;
}

// Must be called inside a state push, whose pop takes the elements back. _stateTable and
// _tmpTableRow are single slots reused for each node, so their content holds only until the next
// call.
void DgNewHierarchy::pushTables(SoAction* action, DvHierarchyTable* t)
{
    SoState* state = action->getState();
    DvTable* table = dataTable(t);
    // The element keeps a pointer to the array: it lives in the node.
    _stateTable = table;
    DgTableElement::set(state, this, &_stateTable, 1);
    if (_tmpTableRow) {
        _tmpTableRow->setRow(t->hierarchyIndex());
        DgTableSummaryElement::set(state, this, _tmpTableRow);
    }
}

// The translation acts within the scaled frame, so x is divided by s first: x 6 at scale 0.5 is
// set as 12 and ends up at 6. Graphics with a position field get the same value there instead of a
// matrix change.
void DgNewHierarchy::placeGraphic(SoAction* action, NodeInfo* r, float x, float s, float zt)
{
    SoState* state = action->getState();
    if (s != 1.0f) SoModelMatrixElement::scaleBy(state, this, SbVec3f(s, 1.0f, 1.0f));
    if (!_hasPositionField) {
        SoModelMatrixElement::translateBy(state, this, SbVec3f(x / s, 0.0f, zt));
    } else if (_rootSize == EQUAL) {
        // In this mode all nodes share the root's graphic, so its one position field is rewritten
        // for each of them.
        FATAL_ASSERT(r->_graphic == _rootInfo->_graphic);
        FATAL_ASSERT(_rootPositionField);
        _rootPositionField->setValue(x / s, 0.0f, zt);
    } else {
        SoField* field = r->_graphic->getField("position");
        FATAL_ASSERT(field);
        FATAL_ASSERT(field->isOfType(SoSFVec3f::getClassTypeId()));
        static_cast<SoSFVec3f*>(field)->setValue(x / s, 0.0f, zt);
    }
}

// Works on _curAction, which the caller must have set. Placement follows from the current visible
// depth, so nothing is remembered between nodes except the shared fields.
void DgNewHierarchy::actionTraverse(DvHierarchy* h, DvHierarchyTable* t)
{
    FATAL_ASSERT(_curAction);
    FATAL_ASSERT(h == _h);
    NodeInfo* r = info(t);
    const unsigned depth = t->depth();
    const float x = getXpos(t, _visibleDepth);
    const float s = _xscales[depth];
    const float zt = _zpositions[depth];
    const bool judged = _rendering && !_lowComplexity && _lod;
    // Without a level-of-detail element the distance counts as 0, as if the node stood at the
    // camera.
    const float dist = judged ? _lodDistance - zt : 0.0f;
    if (judged) {
        float height = r->ymax - r->ymin;
        if (height <= 0.001f) height = 0.001f;
        // Both limits must be passed. With limits of 100 and 50 and factor 1, a node of height 2
        // at distance 200 has ratio 100 and is hidden, while one of height 5 has ratio 40 and
        // stays. The return comes before the state push and affects this node alone; the caller
        // still visits its children.
        if (dist > _minHeightHide * _complexityFactor && dist / height > _heightHideRatio * _complexityFactor)
            return;
    }
    SoState* state = _curAction->getState();
    state->push();
    pushTables(_curAction, t);
    if (_rendering && !_lowComplexity && dist < _labelFar) {
        // Labels stand in the frame of the node's level, after its x scale.
        state->push();
        if (s != 1.0f) SoModelMatrixElement::scaleBy(state, this, SbVec3f(s, 1.0f, 1.0f));
        drawLabels(t, r, x, s, zt, dist);
        state->pop();
    }
    placeGraphic(_curAction, r, x, s, zt);
    FATAL_ASSERT((*_children)[r->_childIndex] == r->_graphic);
    // Outside a pick the graphic is traversed directly. During a pick the way leads through a path
    // entry, so that a picked path tells which table was hit even where nodes share a graphic.
    if (!_newHierarchyPathEntry) {
        dgTraverseChild(_curAction, _children, r->_childIndex);
    } else {
        FATAL_ASSERT(_curAction->isOfType(SoRayPickAction::getClassTypeId()));
        if (!r->_newHierarchyPathEntry) {
            FATAL_ASSERT(_newHierarchyPathEntry->getNumChildren() == 1);
            // Swapping the graphic is possible because pickTraverse replaces the shared entry as
            // soon as a picked path holds it; otherwise earlier paths would change their meaning.
            _newHierarchyPathEntry->replaceChild(0, r->_graphic);
            FATAL_ASSERT(_newHierarchyPathEntry->getNumChildren() == 1);
            _newHierarchyPathEntry->table.setValue(t);
            FATAL_ASSERT((*_children)[_newHierarchyPathEntryIndex] == _newHierarchyPathEntry);
            dgTraverseChild(_curAction, _children, _newHierarchyPathEntryIndex);
        } else {
            const int index = _children->find(r->_newHierarchyPathEntry);
            FATAL_ASSERT(index > 0);
            dgTraverseChild(_curAction, _children, index);
        }
    }
    FATAL_ASSERT(_curAction->getTypeId() != SoGetBoundingBoxAction::getClassTypeId());
    state->pop();
}

// Collects up to three labels, then draws each in its own GL matrix. The caller has applied the x
// scale, so x positions are divided by s.
void DgNewHierarchy::drawLabels(DvHierarchyTable* t, NodeInfo* r, float x, float s, float zt, float dist)
{
    FATAL_ASSERT(_curAction->isOfType(SoGLRenderAction::getClassTypeId()));
    SoState* state = _curAction->getState();
    const unsigned index = t->hierarchyIndex();
    struct Label {
        const char* text;
        SbVec3f at;
        float charWidth;
        const float* color;
        SoText3* node;
        int group;
    };
    // One slot each for the front, back and line label; another kind would need a larger array.
    Label labels[3];
    int n = 0;
    if (r->_label)
        labels[n++] = {r->_label, SbVec3f(x / s, -0.5f, zt + r->zmax + 0.7f * _labelCharWidth), _labelCharWidth,
                       _labelColors[0], _labelText3, _labelTextIndex};
    if (_backLabels && _backLabels[index]) {
        FATAL_ASSERT(_backText3);
        labels[n++] = {_backLabels[index], SbVec3f(x / s, 0.0f, zt - _levelStep / 3), _backCharWidth,
                       _labelColors[1], _backText3, _backTextIndex};
    }
    if (_lineLabels && _lineLabels[index] && t->parent()) {
        FATAL_ASSERT(_lineText3);
        const float px = getXpos(t->parent(), _visibleDepth);
        labels[n++] = {_lineLabels[index],
                       SbVec3f((px / s + x / s) / 2, -_lineLabelSize / 3, (zt + _zpositions[t->depth() - 1]) / 2),
                       _lineCharWidth, _labelColors[2], _lineText3, _lineTextIndex};
    }
    for (int i = 0; i < n; i++) {
        const Label& l = labels[i];
        glPushMatrix();
        glTranslatef(l.at[0], l.at[1], l.at[2]);
        glRotatef(_labelRotationDegrees, 1.0f, 0.0f, 0.0f);
        const float scale = l.charWidth / 6;
        glScalef(scale, scale * 0.6f, scale);
        glColor3fv(l.color);
        dgResetLazyGLState(state);
        // Beyond _labelNear the plain font writer is used; nearer labels go through a text node
        // whose string is replaced for each label.
        if (dist > _labelNear) {
            DgQuilletFont::write(l.text, DgQuilletFont::CENTER);
        } else {
            l.node->string.setValue(l.text);
            const float complexity = SoComplexityElement::get(state);
            // Raised or lowered for the text alone and put back after the pop, so the node's
            // graphic is drawn at the caller's complexity.
            if (complexity != kLabelComplexity) SoComplexityElement::set(state, kLabelComplexity);
            state->push();
            // The text is drawn in the GL frame set up here.
            dgTraverseChild(_curAction, _children, l.group);
            state->pop();
            if (complexity != kLabelComplexity) SoComplexityElement::set(state, complexity);
        }
        glPopMatrix();
    }
}

// Runs between glBegin and glEnd, so it may only emit vertices, and in pairs, as GL_LINES needs; a
// skipped node emits none. At a visible depth of 2.25 lines reach level 3, whose graphics are not
// drawn yet.
void DgNewHierarchy::drawLinesTraverse(DvHierarchy* h, DvHierarchyTable* t)
{
    FATAL_ASSERT(h == _h);
    const float d = _visibleDepth;
    DvHierarchyTable* parent = t->parent();
    if (!parent || float(t->depth()) > d + 1.0f) return;
    glVertex3f(getXpos(t, d), -LINE_ZBUFFER_OFFSET, _zpositions[t->depth()]);
    glVertex3f(getXpos(parent, d), -LINE_ZBUFFER_OFFSET, _zpositions[parent->depth()]);
}

void DgNewHierarchy::getBoundingBox(SoGetBoundingBoxAction* action)
{
    int numIndices;
    const int* indices;
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) {
        doPathAction(action);
        return;
    }
    if (!checkAction(action)) return;
    // Reserves one level more than is visible, up to the deepest. With visible depth 2.25 in a
    // tree of 8 levels e is 3.25, so the width comes from cut 4 and the back from level 3, where
    // the lines end.
    const float e = std::min(_visibleDepth + 1.0f, float(treeDepth()) - 1.0f);
    const float w = getFullWidth(_rootInfo->_hierarchyTable->hierarchyIndex(), e);
    const float v = vScale.getValue();
    const SbBox3f box(-w / 2, _minY * v, _zpositions[unsigned(std::floor(e))] - _depthExtent / 2, w / 2, _maxY * v,
                      _rootInfo->zmax + _labelCharWidth * kFrontRoom);
    action->extendBy(box);
    // The centre is the root's place at the origin, not the middle of the box, which stretches
    // back with the levels.
    action->setCenter(SbVec3f(0.0f, 0.0f, 0.0f), TRUE);
    // The box follows the camera.
    SoCacheElement::invalidate(action->getState());
}
