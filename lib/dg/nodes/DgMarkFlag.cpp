/*
 * Draws, picks and measures a flag on a pole whose foot is worked out lazily. Scene changes under
 * the top node, reported by a sensor, and changes to the node's own fields only set _needsUpdate;
 * the next render, pick or bounding box calls updateIfNeeded() before shouldTraverse(), because
 * update() decides _visible. The location state supplies either a path, whose object's centre
 * gives the foot, or a plain position. Render and pick both take their points from corners(), so
 * what can be hit is what is drawn, and subclasses can shift the flag through the virtual hooks.
 */
#include "lib/dg/nodes/DgMarkFlag.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <cmath>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgLocationState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvPath.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgMarkFlag.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgMarkFlag);

void DgMarkFlag::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_ABSTRACT_CLASS(DgMarkFlag, SoNode, "Node");
    // The toolkit sends ray picks of plain nodes to pick().
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

DgMarkFlag::DgMarkFlag(DgLocationState* location, DvPathEntry* dvTop, SoNode* soTop)
    : _visible(false), _flagPoint(0.0f, 0.0f, 0.0f), _locationState(location), _dvTop(dvTop), _soTop(soTop),
      _needsUpdate(true)
{
    FATAL_ASSERT(location);
    FATAL_ASSERT(soTop);
    SO_NODE_CONSTRUCTOR(DgMarkFlag);
    SO_NODE_ADD_FIELD(color, (1.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(poleColor, (0.4f, 0.4f, 0.4f));
    SO_NODE_ADD_FIELD(poleHeight, (5.0f));
    SO_NODE_ADD_FIELD(flagHeight, (1.0f));
    SO_NODE_ADD_FIELD(flagWidth, (1.0f));
    SO_NODE_ADD_FIELD(hideFlag, (FALSE));
    if (_dvTop) _dvTop->ref();
    _soTop->ref();
    // Priority 0 makes the sensor fire during the change instead of waiting in the delay queue, so
    // an action that follows directly already finds _needsUpdate set.
    _sensor = new SoNodeSensor(sensorCB, this);
    _sensor->setPriority(0);
    _sensor->attach(_soTop);
    // The two colour nodes are in no scene graph: the reference taken here keeps them alive, and
    // the field connections make them follow color and poleColor.
    _flagColorNode = new SoBaseColor;
    _flagColorNode->ref();
    _flagColorNode->rgb.connectFrom(&color);
    _poleColorNode = new SoBaseColor;
    _poleColorNode->ref();
    _poleColorNode->rgb.connectFrom(&poleColor);
}

DgMarkFlag::~DgMarkFlag()
{
    // Goes first: deleting the sensor detaches it from _soTop, which the unref below may destroy.
    delete _sensor;
    if (_dvTop) _dvTop->unref();
    FATAL_ASSERT(_soTop);
    _soTop->unref();
    _flagColorNode->unref();
    _poleColorNode->unref();
}

void DgMarkFlag::sensorCB(void* data, SoSensor*)
{
    SoNode* node = static_cast<SoNode*>(data);
    FATAL_ASSERT(node->isOfType(DgMarkFlag::getClassTypeId()));
    static_cast<DgMarkFlag*>(node)->_needsUpdate = true;
}

void DgMarkFlag::notify(SoNotList* list)
{
    if (!isNotifyEnabled()) return;
    _needsUpdate = true;
    SoNode::notify(list);
}

SbBool DgMarkFlag::affectsState() const
{
    return FALSE;
}

SbBool DgMarkFlag::getPositionInfo(DvPath*& live, int& lost, SbVec3f& position, SbRotation& orientation)
{
    FATAL_ASSERT(_dvTop);
    FATAL_ASSERT(_soTop);
    return _locationState->getPositionInfo(_dvTop, _soTop, live, lost, position, orientation);
}

void DgMarkFlag::update()
{
    FATAL_ASSERT(_needsUpdate);
    // Hidden until a place is found: a nonzero lost, or a path with no counterpart under _soTop,
    // leaves it so.
    _visible = false;
    if (hideFlag.getValue()) {
        _needsUpdate = false;
        return;
    }
    DvPath* live = nullptr;
    int lost = 0;
    SbVec3f position;
    SbRotation orientation;
    getPositionInfo(live, lost, position, orientation);
    // Without a path only x and z of the position count: (4, 3, -6) puts the foot at (4, 0, -6).
    if (!live) {
        _flagPoint.setValue(position[0], 0.0f, position[2]);
        translateCoordinates(nullptr);
        _visible = true;
    } else {
        live->ref();
        if (lost == 0) {
            DgDvPathToSoPathAction find;
            find.setDvPath(live);
            find.apply(_soTop);
            if (SoPath* found = find.getSoPath()) {
                // Keeps the path alive while the bounding box action runs over it and
                // translateCoordinates() receives it.
                found->ref();
                SoGetBoundingBoxAction box(SbViewportRegion{});
                box.apply(found);
                const SbVec3f c = box.getBoundingBox().getCenter();
                _flagPoint.setValue(c[0], 0.0f, c[2]);
                translateCoordinates(found);
                found->unref();
                _visible = true;
            }
        }
        live->unref();
    }
    _needsUpdate = false;
}

void DgMarkFlag::translateCoordinates(SoPath*) {}

float DgMarkFlag::xlocation()
{
    return _flagPoint[0];
}

float DgMarkFlag::getFlagWidth()
{
    return flagWidth.getValue();
}

SbBool DgMarkFlag::shouldTraverse(SoAction* action) const
{
    int numIndices;
    const int* indices;
    const SoAction::PathCode code = action->getPathCode(numIndices, indices);
    // A path that ends at the flag gives BELOW_PATH, so the flag is still drawn; one that leads
    // elsewhere gives OFF_PATH and skips it.
    return _visible && (code == SoAction::NO_PATH || code == SoAction::BELOW_PATH);
}

void DgMarkFlag::updateIfNeeded()
{
    if (_needsUpdate) update();
}

// With the default sizes and a foot at (2, 0, -3), the pole top is (2, 5, -3) and the flag corners
// are (2, 4, -3), (3, 4, -4), (3, 5, -4) and (2, 5, -3).
void DgMarkFlag::corners(SbVec3f& foot, SbVec3f& top, SbVec3f flag[4])
{
    const float x = xlocation(), y = _flagPoint[1], z = _flagPoint[2];
    const float p = poleHeight.getValue(), f = flagHeight.getValue(), w = getFlagWidth();
    foot.setValue(x, y, z);
    top.setValue(x, y + p, z);
    // It hangs from the pole top; its free edge lies one unit further back.
    flag[0].setValue(x, y + p - f, z);
    flag[1].setValue(x + w, y + p - f, z - 1);
    flag[2].setValue(x + w, y + p, z - 1);
    flag[3].setValue(x, y + p, z);
}

void DgMarkFlag::GLRender(SoGLRenderAction* action)
{
    updateIfNeeded();
    if (!shouldTraverse(action)) return;
    SbVec3f foot, top, flag[4];
    corners(foot, top, flag);
    SoState* state = action->getState();
    state->push();
    _poleColorNode->GLRender(action);
    dgSendLazyGLState(state);
    glBegin(GL_LINES);
    glVertex3fv(foot.getValue());
    glVertex3fv(top.getValue());
    glEnd();
    _flagColorNode->GLRender(action);
    dgSendLazyGLState(state);
    glColor3fv(color.getValue().getValue());
    const float rise = poleHeight.getValue() - flagHeight.getValue();
    const float s = std::sqrt(rise * rise + 1);
    glBegin(GL_QUADS);
    glNormal3f(1 / s, 0.0f, rise / s);
    for (const SbVec3f& corner : flag) glVertex3fv(corner.getValue());
    glEnd();
    state->pop();
    // The direct glColor call bypassed the state, so the material in force after the pop is sent
    // to GL again for the nodes that follow.
    SoMaterialBundle bundle(action);
    bundle.sendFirst();
    dgResetLazyGLState(state);
}

void DgMarkFlag::rayPick(SoRayPickAction* action)
{
    updateIfNeeded();
    if (!shouldTraverse(action)) return;
    SbVec3f foot, top, flag[4];
    corners(foot, top, flag);
    // Must precede the intersect calls: it brings the ray into this node's space, in which
    // corners() gives its points.
    action->setObjectSpace();
    SbVec3f hit, barycentric;
    SbBool front;
    // The quad is tested as two triangles sharing the diagonal from corner 0 to corner 2. The
    // first hit ends the tests, so a pick adds at most one point, and the pole wins over the flag.
    const bool found = action->intersect(foot, top, hit) ||
                       action->intersect(flag[0], flag[1], flag[2], hit, barycentric, front) ||
                       action->intersect(flag[0], flag[2], flag[3], hit, barycentric, front);
    if (found && action->isBetweenPlanes(hit)) action->addIntersection(hit);
}

void DgMarkFlag::getBoundingBox(SoGetBoundingBoxAction* action)
{
    updateIfNeeded();
    if (!shouldTraverse(action)) return;
    const float x = xlocation(), y = _flagPoint[1], z = _flagPoint[2];
    action->extendBy(SbBox3f(x, y, z - 1, x + getFlagWidth(), y + poleHeight.getValue(), z));
}
