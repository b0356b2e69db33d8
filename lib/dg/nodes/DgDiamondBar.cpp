/*
 * Draws each row as an outlined triangle whose height follows its size and whose tilt follows its
 * colour, or as a wire cube when the size is null. GLRender prepares the GL state, then replays a
 * recorded drawing or has drawRows emit the rows, recording them if allowed. Picking does not use
 * that path: it loads one row into static scene graphs, made once and shared by all instances, and
 * traverses the fitting one. Both paths must agree on tilt, proportions and offset, or picks miss
 * what is seen.
 */
#include "lib/dg/nodes/DgDiamondBar.h"

#include <GL/gl.h>
#include <Inventor/SbRotation.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSimpleCube.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFloatType.h"

RCSID("$Id: DgDiamondBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgDiamondBar);

SoTranslation* DgDiamondBar::_trans = nullptr;
SoRotation* DgDiamondBar::_rot = nullptr;
SoScale* DgDiamondBar::_scale = nullptr;
SoSeparator* DgDiamondBar::_sep = nullptr;
SoScale* DgDiamondBar::_nullScale = nullptr;
SoSeparator* DgDiamondBar::_nullSep = nullptr;
DgSimpleCube* DgDiamondBar::_nullCube = nullptr;

namespace {

const double kHalfPi = 1.5707963267948966;

// The unit triangle: base half-width 0.075 (half the width factor 0.15).
const SbVec3f kTriangle[4] = {{0, 1, 0}, {-0.075f, 0, 0.075f}, {0.075f, 0, -0.075f}, {0, 1, 0}};

// A wire unit cube about the origin: bottom and top squares, four edges.
const SbVec3f kWireCube[18] = {
    {0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},
    {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},
    {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},   {0.5f, -0.5f, -0.5f},  {0.5f, 0.5f, -0.5f}};
// Vertex counts of the polylines above; they add up to the 18 points.
const int32_t kWireCubeRuns[6] = {5, 5, 2, 2, 2, 2};

// The tilt of a row of colour c: about (r, 0, -g), by more the less blue
// it is; a zero axis leaves the triangle upright.
SbRotation tiltOf(const float* c)
{
    const float r = c[0], g = c[1], b = c[2];
    // With no blue the tilt is a full quarter turn. Red (1, 0, 0) lays the tip along +z, green
    // along +x; white gives half of a quarter turn, 45 degrees, leaning equally to both. Testing b
    // first also avoids dividing zero by zero for black.
    double angle = kHalfPi;
    if (b > 0.0f) {
        const double m = r > g ? r : g;
        angle = (kHalfPi * m) / (b + m);
    }
    const SbVec3f axis(r, 0.0f, -g);
    // Black and pure blue end here, as a rotation needs an axis of non-zero length.
    if (axis.length() == 0.0f) return SbRotation::identity();
    return SbRotation(axis, float(angle));
}

// Silences a node that picking rewrites during traversal. It takes no reference, so the node must
// be added to a held separator to stay alive.
template <class T>
T* sharedNode(T* node)
{
    node->enableNotify(FALSE);
    return node;
}

SoSeparator* pickSeparator()
{
    SoSeparator* sep = new SoSeparator;
    sep->ref();
    // The nodes below move without notification, so a cached box would go stale and pick culling
    // could reject a row by the place of an earlier one.
    sep->boundingBoxCaching = SoSeparator::OFF;
    sep->pickCulling = SoSeparator::OFF;
    sep->enableNotify(FALSE);
    return sep;
}

}  // namespace

void DgDiamondBar::initClass()
{
    DG_NODE_INIT_CLASS(DgDiamondBar, DgBar, "DgBar");
}

DgDiamondBar::DgDiamondBar() : _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgDiamondBar);
    SO_NODE_ADD_FIELD(colors, (""));
    SO_NODE_ADD_FIELD(sizes, (""));
    SO_NODE_ADD_FIELD(scale, (1.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(renderCaching, (FALSE));
    // The separator stands for the whole static set: all of it is made together by the first
    // instance.
    if (!_sep) {
        _trans = sharedNode(new SoTranslation);
        _rot = sharedNode(new SoRotation);
        _scale = sharedNode(new SoScale);
        SoCoordinate3* coords = sharedNode(new SoCoordinate3);
        coords->point.setValues(0, 4, kTriangle);
        SoLineSet* lines = sharedNode(new SoLineSet);
        lines->numVertices.setValue(4);
        _sep = pickSeparator();
        // Order matters: geometry is scaled first, then tilted about the middle of its base, then
        // moved to the row.
        _sep->addChild(_trans);
        _sep->addChild(_rot);
        _sep->addChild(_scale);
        _sep->addChild(coords);
        _sep->addChild(lines);
        _nullScale = sharedNode(new SoScale);
        SoCoordinate3* nullCoords = sharedNode(new SoCoordinate3);
        nullCoords->point.setValues(0, 18, kWireCube);
        SoLineSet* nullLines = sharedNode(new SoLineSet);
        nullLines->numVertices.setValues(0, 6, kWireCubeRuns);
        _nullSep = pickSeparator();
        // The same translation node sits in both graphs, so placing a row once serves either.
        // There is no rotation here, because null sizes are not tilted.
        _nullSep->addChild(_trans);
        _nullSep->addChild(_nullScale);
        _nullSep->addChild(nullCoords);
        _nullSep->addChild(nullLines);
        _nullCube = new DgSimpleCube;
        _nullCube->_y = -0.5f;
    }
    // rayPick selects by index, so the wire cube must stay child 0 and the triangle child 1.
    _children->append(_nullSep);
    _children->append(_sep);
}

DgDiamondBar::~DgDiamondBar()
{
    // The shared separators survive this, as each holds a reference of its own.
    delete _children;
}

SoChildList* DgDiamondBar::getChildren() const
{
    return _children;
}

void DgDiamondBar::notify(SoNotList* list)
{
    // A field change drops the recording, because the scale and the chosen columns are baked into
    // its vertices.
    resetRenderCache();
    DgBar::notify(list);
}

void DgDiamondBar::resetRenderCache()
{
    _recorded.clear();
}

void DgDiamondBar::drawRows(const float* const pos[3], const float* dist, DvColumn* scol, DvColumn* ccol,
                            unsigned begin, unsigned end, bool recording)
{
    const DgCellReader size(scol);
    const DgCellReader color(ccol);
    const float s = scale.getValue();
    DgSimpleCube& cube = *_nullCube;
    // Null rows share one cube of edge s, centred on the origin; only its colour and the matrix
    // change per row.
    cube._width = cube._height = cube._depth = s;
    cube._xOffset = cube._zOffset = s / 2;
    cube._y = -s / 2;
    glBegin(GL_TRIANGLES);
    for (unsigned r = begin; r < end; r++) {
        // A recording takes in all rows whatever their distance: distances are not part of the
        // source it is replayed for, so a row left out now would stay missing later.
        if (!recording && !(dist[r] > 0.0f)) continue;
        const SbVec3f at(pos[0][r], pos[1][r], pos[2][r]);
        const float* c = colorOrNull(color.floats(r));
        const float* sz = size.floats(r);
        if (DvFloatType::isNullFloat(sz)) {
            cube._color = c;
            // Matrix calls are not allowed inside a batch, so the triangles are closed around each
            // null cube and reopened after it.
            glEnd();
            glPushMatrix();
            glTranslatef(at[0], at[1], at[2]);
            glBegin(GL_QUADS);
            cube.GLRender();
            glEnd();
            glPopMatrix();
            glBegin(GL_TRIANGLES);
            continue;
        }
        const float h = *sz * s;
        // Half the base width is 0.075 of the height, as in the pick triangle: size 4 at scale 2
        // gives h = 8 and w = 0.6.
        const float w = 0.15f * h * 0.5f;
        const SbRotation tilt = tiltOf(c);
        SbVec3f corners[3] = {{0, h, 0}, {-w, 0, w}, {w, 0, -w}};
        glColor3fv(c);
        for (SbVec3f& corner : corners) {
            // Tilted while the base is still centred on the origin; adding the position first
            // would swing the triangle around the scene origin.
            tilt.multVec(corner, corner);
            glVertex3fv((corner + at).getValue());
        }
    }
    glEnd();
}

void DgDiamondBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* scol = findColumn(table, sizes, ColumnKind::FLOAT, true, failed);
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, true, failed);
    if (failed) return;
    unsigned begin, end;
    servedRows(begin, end);
    // Only a cell without a row list may use the recording, since a recording stands for the
    // complete table.
    const bool whole = _cell->rows() == nullptr;
    const float* const pos[3] = {static_cast<const float*>(_cell->xpos()->array()),
                                 static_cast<const float*>(_cell->ypos()->array()),
                                 static_cast<const float*>(_cell->zpos()->array())};
    const float* dist = static_cast<const float*>(_cell->dist()->array());

    SoState* state = action->getState();
    dgSendLazyGLState(state);
    GLint modes[2];
    // Returns two values, the front and the back mode, which are restored separately at the end.
    glGetIntegerv(GL_POLYGON_MODE, modes);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    // Culling would also remove the outlines of triangles facing away from the viewer.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    const SbVec3f off = offset.getValue();
    // The offset sits in the matrix, outside the recorded vertices; rayPick has no such matrix and
    // adds it to the translation.
    glTranslatef(off[0], off[1], off[2]);

    const DgRecordedDrawing::Source source = {table, {scol, ccol}, {_cell->xpos(), _cell->ypos(), _cell->zpos()}};
    // Rows are drawn afresh when only some are served, when caching is off or when the replay
    // fails. If recording cannot begin either, they are still drawn, now filtered by distance.
    if (!whole || !renderCaching.getValue() || !_recorded.replay(state, source)) {
        const bool recording = whole && renderCaching.getValue() && _recorded.beginRecording(state, source);
        drawRows(pos, dist, scol, ccol, begin, end, recording);
        if (recording) _recorded.endRecording();
    }

    glPopMatrix();
    if (culling) glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT, GLenum(modes[0]));
    glPolygonMode(GL_BACK, GLenum(modes[1]));
    dgResetLazyGLState(state);
}

void DgDiamondBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* scol = findColumn(table, sizes, ColumnKind::FLOAT, true, failed);
    // Picking needs the colour as well, because it determines the tilt.
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, true, failed);
    if (failed) return;
    if (!(*static_cast<const float*>(_cell->dist()->datap(r)) >= 0.0f)) return;
    const SbVec3f at(*static_cast<const float*>(_cell->xpos()->datap(r)),
                     *static_cast<const float*>(_cell->ypos()->datap(r)),
                     *static_cast<const float*>(_cell->zpos()->datap(r)));
    _trans->translation = at + offset.getValue();
    const float s = scale.getValue();
    const void* sz = scol->datap(r);
    if (DvFloatType::isNullFloat(sz)) {
        // Gives the unit wire cube the edge s that drawRows uses for null sizes.
        _nullScale->scaleFactor.setValue(s, s, s);
        dgTraverseChild(action, _children, 0);
        return;
    }
    const float h = float(scol->type()->doubleValue(sz) * s);
    _rot->rotation = tiltOf(colorOrNull(static_cast<const float*>(ccol->datap(r))));
    // Uniform scaling of the unit triangle yields height h and half-width 0.075 h, the shape that
    // was drawn.
    _scale->scaleFactor.setValue(h, h, h);
    dgTraverseChild(action, _children, 1);
}

SbBox3f DgDiamondBar::maxBox(DvTable* table)
{
    // Used when there is no size column or it yields no maximum.
    double m = 1.0;
    bool failed = false;
    if (DvColumn* scol = findColumn(table, sizes, ColumnKind::FLOAT, false, failed)) {
        double largest;
        if (dgColumnMax(scol, largest)) m = largest;
    }
    const float h = float(m * scale.getValue());
    SbBox3f box;
    // The tilt can lay the tip sideways, so the full height is allowed along each axis: a largest
    // size of 4 at scale 2 gives -8 to 8. The base corners lie only about 0.11 h from the centre
    // and fit inside.
    box.extendBy(SbVec3f(-h, -h, -h));
    box.extendBy(SbVec3f(h, h, h));
    return box;
}
