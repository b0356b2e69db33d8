/*
 * Draws, bounds and picks a box that stands on its position and grows by height, downwards when
 * that is negative. getSize() turns the fields into a corner and a size, and all the geometry
 * starts from them. GLRender() draws plain quads with fixed shades, whereas generatePrimitives()
 * and GLRenderNvertTnone() map the unit cube's tables onto the box and cut the faces as finely as
 * computeNumDivisions() says. Picking goes through generatePrimitives() at the lowest complexity,
 * and createTriangleDetail() then reads the face from the vertex detail set there.
 */
#include "lib/dg/nodes/DgCube.h"

#include <GL/gl.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/details/SoCubeDetail.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoComplexityTypeElement.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoMaterialBindingElement.h>
#include <Inventor/elements/SoTextureCoordinateElement.h>
#include <Inventor/misc/SoState.h>

#include <algorithm>
#include <cmath>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgCube.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCube);

namespace {

// The unit cube's corners, each face's corners (counter-clockwise seen
// from outside), the face normals and a face's default texture
// coordinates; faces in the order of DgCube::Face.
const float coords[8][3] = {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0},
                            {0, 1, 1}, {1, 1, 1}, {0, 0, 1}, {1, 0, 1}};
// Corners 0 to 1 and 0 to 3 are the two edges that faceStrips() steps along. Face 0 is 6, 7, 5, 4,
// that is (0,0,1), (1,0,1), (1,1,1), (0,1,1): the square at z = 1.
const int verts[6][4] = {{6, 7, 5, 4}, {3, 2, 0, 1}, {2, 6, 4, 0},
                         {7, 3, 1, 5}, {4, 5, 1, 0}, {2, 3, 7, 6}};
const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
const float texCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

const float kTopShade = 0.7f;
const float kSideShade = 0.49f;

SbVec3f unitCorner(int face, int k)
{
    const float* c = coords[verts[face][k]];
    return SbVec3f(c[0], c[1], c[2]);
}

// Unit point p of the box corner + p x size.
SbVec3f boxPoint(const SbVec3f& p, const SbVec3f& corner, const SbVec3f& size)
{
    // Each axis is scaled by itself: unit y 1 with corner y 2 gives 5 for height 3 and -1 for
    // height -3.
    return SbVec3f(corner[0] + p[0] * size[0], corner[1] + p[1] * size[1], corner[2] + p[2] * size[2]);
}

// Fills a primitive vertex for unit point p of the box corner + p x size.
void setVertex(SoPrimitiveVertex& pv, const SbVec3f& p, const SbVec3f& corner, const SbVec3f& size,
               const SbVec3f& normal, const SbVec2f& tex, const SoTextureCoordinateElement* texFunction)
{
    const SbVec3f point = boxPoint(p, corner, size);
    pv.setPoint(point);
    pv.setNormal(normal);
    // A texture function gets the finished point of the box, not the unit point, so its result
    // follows the cube's size and position.
    if (texFunction) pv.setTextureCoords(texFunction->get(point, normal));
    else pv.setTextureCoords(tex);
}

// Face f cut into n x n squares, row by row as triangle strips: for each
// row begin(), then upper and lower unit points with their texture
// coordinates, from corner 0 along the edge to corner 1, then end().
template <typename Begin, typename Vertex, typename End>
void faceStrips(int f, int n, Begin begin, Vertex vertex, End end)
{
    const SbVec3f base = unitCorner(f, 0);
    // n has to be at least 1. With n = 2 the steps are half an edge long, and the face becomes two
    // strips of 6 vertices, 4 triangles each.
    const SbVec3f dx = (unitCorner(f, 1) - base) / float(n);
    const SbVec3f dy = (unitCorner(f, 3) - base) / float(n);
    for (int i = 0; i < n; i++) {
        SbVec3f lower = base + dy * float(i);
        SbVec3f upper = lower + dy;
        const float tLower = float(i) / n, tUpper = float(i + 1) / n;
        begin();
        for (int j = 0; j <= n; j++) {
            const float s = float(j) / n;
            // Upper before lower makes the triangles counter-clockwise seen from outside: upper,
            // lower, next upper runs round the face as corners 3, 0, 2 do.
            vertex(upper, SbVec2f(s, tUpper));
            vertex(lower, SbVec2f(s, tLower));
            upper += dx;
            lower += dx;
        }
        end();
    }
}

}  // namespace

void DgCube::initClass()
{
    DG_NODE_INIT_CLASS(DgCube, SoShape, "Shape");
}

DgCube::DgCube() : _color(nullptr)
{
    SO_NODE_CONSTRUCTOR(DgCube);
    SO_NODE_ADD_FIELD(width, (1.0f));
    SO_NODE_ADD_FIELD(height, (1.0f));
    SO_NODE_ADD_FIELD(depth, (1.0f));
    SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
}

DgCube::~DgCube() {}

void DgCube::getSize(float& x, float& y, float& z, float& w, float& h, float& d) const
{
    w = width.getValue();
    h = height.getValue();
    d = depth.getValue();
    const SbVec3f& p = position.getValue();
    // Position is the middle of the base, so x and z go back by half the size and y does not: x 5
    // and width 2 span 4 to 6.
    x = p[0] - w / 2;
    y = p[1];
    z = p[2] - d / 2;
}

int DgCube::computeNumDivisions(SoAction* action) const
{
    SoState* state = action->getState();
    const double c = SoComplexityElement::get(state);
    switch (SoComplexityTypeElement::get(state)) {
    case SoComplexityTypeElement::OBJECT_SPACE:
        // Starts from 1 without a jump, since 0.51 gives 15 - 14 = 1, and grows to 30 - 14 = 16 at
        // complexity 1; 0.75 gives 22 - 14 = 8.
        return c <= 0.5 ? 1 : int(c * 30.0) - 14;
    case SoComplexityTypeElement::SCREEN_SPACE: {
        float x, y, z, w, h, d;
        getSize(x, y, z, w, h, d);
        // Negative sizes would put the box's minimum above its maximum: height -2 has to give -2
        // to 2.
        w = std::fabs(w);
        h = std::fabs(h);
        d = std::fabs(d);
        SbVec2s rect;
        SoShape::getScreenSize(state, SbBox3f(-w, -h, -d, w, h, d), rect);
        const int m = std::max(rect[0], rect[1]);
        // Grows with the larger screen side and the square of the complexity: 200 pixels at 0.5
        // give 1 + int(12.5) = 13. The leading 1 keeps the result valid for a cube too small to
        // see.
        return 1 + int(0.25 * m * c * c);
    }
    default:
        // The bounding-box kind draws boxes, which one division is.
        return 1;
    }
}

SbBool DgCube::isMaterialPerFace(SoAction* action) const
{
    switch (SoMaterialBindingElement::get(action->getState())) {
    case SoMaterialBindingElement::PER_PART:
    case SoMaterialBindingElement::PER_PART_INDEXED:
    case SoMaterialBindingElement::PER_FACE:
    case SoMaterialBindingElement::PER_FACE_INDEXED:
        return TRUE;
    default:
        return FALSE;
    }
}

void DgCube::GLRender(SoGLRenderAction* action)
{
    // A cube needs nothing of a level-of-detail node to draw, so it draws
    // without one too (a landscape of blocks may have none above it).
    SoState* state = action->getState();
    dgSendLazyGLState(state);
    const bool sendNormals = SoLazyElement::getLightModel(state) != SoLazyElement::BASE_COLOR;
    const SbColor diffuse = SoLazyElement::getDiffuse(state, 0);
    // A colour set in _color wins over the material. The diffuse colour is a local copy, so the
    // pointer into it holds until the method returns.
    const float* c = _color ? _color : diffuse.getValue();

    float x0, yb, z0, w, h, d;
    getSize(x0, yb, z0, w, h, d);
    const float x1 = x0 + w, z1 = z0 + d;
    float yt = yb + h;
    // Orders the two heights so that the top face is the higher one: y 0 and height -3 are drawn
    // from -3 to 0.
    if (yt < yb) std::swap(yt, yb);

    // Five faces are drawn, without the bottom. Front and back come first in the full colour.
    glBegin(GL_QUADS);
    glColor3fv(c);
    if (sendNormals) glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(x0, yb, z1);
    glVertex3f(x1, yb, z1);
    glVertex3f(x1, yt, z1);
    glVertex3f(x0, yt, z1);
    if (sendNormals) glNormal3f(0.0f, 0.0f, -1.0f);
    glVertex3f(x1, yb, z0);
    glVertex3f(x0, yb, z0);
    glVertex3f(x0, yt, z0);
    glVertex3f(x1, yt, z0);
    // The darker top and still darker sides set the faces apart even when no lighting is computed:
    // a red of 1.0 becomes 0.7 on top and 0.49 on the left and right.
    glColor3f(kTopShade * c[0], kTopShade * c[1], kTopShade * c[2]);
    if (sendNormals) glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(x0, yt, z1);
    glVertex3f(x1, yt, z1);
    glVertex3f(x1, yt, z0);
    glVertex3f(x0, yt, z0);
    glColor3f(kSideShade * c[0], kSideShade * c[1], kSideShade * c[2]);
    if (sendNormals) glNormal3f(-1.0f, 0.0f, 0.0f);
    glVertex3f(x0, yb, z0);
    glVertex3f(x0, yb, z1);
    glVertex3f(x0, yt, z1);
    glVertex3f(x0, yt, z0);
    if (sendNormals) glNormal3f(1.0f, 0.0f, 0.0f);
    glVertex3f(x1, yb, z1);
    glVertex3f(x1, yb, z0);
    glVertex3f(x1, yt, z0);
    glVertex3f(x1, yt, z1);
    glEnd();
    // The glColor calls above went past SoLazyElement, whose record of the current GL colour no
    // longer fits and must not be relied on by the next shape.
    dgResetLazyGLState(state);
}

void DgCube::rayPick(SoRayPickAction* action)
{
    if (!shouldRayPick(action)) return;
    SoState* state = action->getState();
    state->push();
    // Complexity 0 in object space makes computeNumDivisions() return 1, so a pick tests two
    // triangles per face. The faces are flat, so finer ones would give the same hit. The push and
    // pop keep both settings from reaching later nodes.
    SoComplexityElement::set(state, 0.0f);
    SoComplexityTypeElement::set(state, SoComplexityTypeElement::OBJECT_SPACE);
    SoShape::rayPick(action);
    state->pop();
}

void DgCube::computeBBox(SoAction*, SbBox3f& box, SbVec3f& center)
{
    // Ordered corners: a downward cube's box is not inverted, which the
    // toolkit would take for an empty box.
    float x, y, z, w, h, d;
    getSize(x, y, z, w, h, d);
    box.makeEmpty();
    box.extendBy(SbVec3f(x, y, z));
    // With y 0 and height -3 the two corners give a box from -3 to 0.
    box.extendBy(SbVec3f(x + w, y + h, z + d));
    center = box.getCenter();
}

void DgCube::generatePrimitives(SoAction* action)
{
    SoState* state = action->getState();
    const int n = computeNumDivisions(action);
    // Stays null unless the scene sets a texture coordinate function; setVertex() then uses the
    // face's default coordinates.
    const SoTextureCoordinateElement* texFunction =
        SoTextureCoordinateElement::getType(state) == SoTextureCoordinateElement::FUNCTION
            ? SoTextureCoordinateElement::getInstance(state)
            : nullptr;
    float x, y, z, w, h, d;
    getSize(x, y, z, w, h, d);
    const SbVec3f corner(x, y, z), size(w, h, d);

    SoPrimitiveVertex pv;
    SoCubeDetail detail;
    // The vertex keeps a pointer to this one detail, so setPart() below changes the face for all
    // vertices that follow.
    pv.setDetail(&detail);
    for (int f = 0; f < 6; f++) {
        const SbVec3f normal(normals[f][0], normals[f][1], normals[f][2]);
        detail.setPart(f);
        pv.setMaterialIndex(f);
        if (n == 1) {
            beginShape(action, TRIANGLE_STRIP, &detail);
            // The strip order of the corners: 3, 0, 2 and then 2, 0, 1, both counter-clockwise. It
            // is what faceStrips() would produce for n = 1.
            for (int k : {3, 0, 2, 1}) {
                setVertex(pv, unitCorner(f, k), corner, size, normal, SbVec2f(texCoords[k][0], texCoords[k][1]),
                          texFunction);
                shapeVertex(&pv);
            }
            endShape();
            continue;
        }
        // Each row of squares becomes a shape of its own, since a triangle strip cannot go on into
        // the next row.
        faceStrips(
            f, n, [&] { beginShape(action, TRIANGLE_STRIP, &detail); },
            [&](const SbVec3f& p, const SbVec2f& tex) {
                setVertex(pv, p, corner, size, normal, tex, texFunction);
                shapeVertex(&pv);
            },
            [&] { endShape(); });
    }
}

void DgCube::GLRenderNvertTnone(SoGLRenderAction* action)
{
    float x, y, z, w, h, d;
    getSize(x, y, z, w, h, d);
    const SbVec3f corner(x, y, z), size(w, h, d);
    SoMaterialBundle mb(action);
    const int n = computeNumDivisions(action);
    mb.sendFirst();
    // A face's material by its number, within the materials there are.
    const int lastMaterial = std::max(SoLazyElement::getInstance(action->getState())->getNumDiffuse() - 1, 0);
    // The texture coordinates are dropped, as this variant sends normals and points only. The
    // temporary point lives until glVertex3fv() has read it.
    auto vertex = [&](const SbVec3f& p, const SbVec2f&) { glVertex3fv(boxPoint(p, corner, size).getValue()); };
    // Undivided faces share one quad block around the whole loop, while divided ones open and
    // close a block for each strip.
    if (n == 1) glBegin(GL_QUADS);
    for (int f = 0; f < 6; f++) {
        // The material changes only at these two faces, so front and back share the first one,
        // left and right the next, and top and bottom the last. The second argument tells the
        // bundle whether a glBegin() is open, which is so only with one division.
        if (f == LEFT || f == TOP) mb.send(std::min(f, lastMaterial), n == 1);
        glNormal3fv(normals[f]);
        if (n == 1) {
            for (int k = 0; k < 4; k++) vertex(unitCorner(f, k), SbVec2f());
            continue;
        }
        faceStrips(f, n, [] { glBegin(GL_TRIANGLE_STRIP); }, vertex, [] { glEnd(); });
    }
    if (n == 1) glEnd();
}

SoDetail* DgCube::createTriangleDetail(SoRayPickAction*, const SoPrimitiveVertex* v1,
                                       const SoPrimitiveVertex*, const SoPrimitiveVertex*, SoPickedPoint*)
{
    // A new detail is needed because the one on the vertices is a local of generatePrimitives()
    // and changes with each face. The three vertices of a triangle lie on the same face, so the
    // first is enough to name it.
    SoCubeDetail* detail = new SoCubeDetail;
    detail->setPart(static_cast<const SoCubeDetail*>(v1->getDetail())->getPart());
    return detail;
}
