/*
 * Decodes the float stream of GL feedback mode into primitives that tests can count, measure and
 * compare by colour. The opening callback hands GL the member buffer and sets _capturing; the
 * closing one leaves feedback mode, learns how many floats were written and rebuilds _primitives
 * from them. The query methods scan that list, so the opening node must be traversed before the
 * closing one, and both before any query.
 */
#include "tests/lib/dg/support/DgTestFeedback.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>

#include <algorithm>
#include <cmath>

namespace {

// A triangle takes 23 floats (token, vertex count, 3 x 7 values), so this holds about 45,590
// triangles.
const size_t kBufferFloats = 1 << 20;

// Reads n GL_3D_COLOR vertices (x, y, z, r, g, b, a) at p.
const float* readVertices(const float* p, int n, DgTestFeedbackPrimitive& prim)
{
    for (int i = 0; i < n; i++, p += 7) {
        DgTestFeedbackVertex v;
        v.window.setValue(p[0], p[1], p[2]);
        v.color.setValue(p[3], p[4], p[5]);
        v.alpha = p[6];
        prim.vertices.push_back(v);
    }
    return p;
}

}  // namespace

DgTestFeedback::DgTestFeedback() : _open(new SoCallback), _close(new SoCallback), _buffer(kBufferFloats)
{
    _open->ref();
    _close->ref();
    _open->setCallback(openCB, this);
    _close->setCallback(closeCB, this);
}

DgTestFeedback::~DgTestFeedback()
{
    _open->unref();
    _close->unref();
}

void DgTestFeedback::openCB(void* data, SoAction* action)
{
    // Other actions, such as a bounding box computation, also run callback nodes and must not
    // touch GL.
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
    DgTestFeedback* self = static_cast<DgTestFeedback*>(data);
    // GL requires the buffer to be set before feedback mode is entered.
    glFeedbackBuffer(GLsizei(self->_buffer.size()), GL_3D_COLOR, self->_buffer.data());
    glRenderMode(GL_FEEDBACK);
    self->_capturing = true;
}

void DgTestFeedback::closeCB(void* data, SoAction* action)
{
    DgTestFeedback* self = static_cast<DgTestFeedback*>(data);
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()) || !self->_capturing) return;
    self->_capturing = false;
    // Leaving feedback mode returns the number of floats written, or a negative value when they
    // did not fit; the loop below then has nothing to read and the list stays empty.
    const GLint n = glRenderMode(GL_RENDER);
    self->_primitives.clear();
    self->_overflowed = n < 0;
    const float* p = self->_buffer.data();
    const float* end = p + (n > 0 ? n : 0);
    while (p < end) {
        DgTestFeedbackPrimitive prim;
        const GLint token = GLint(*p++);
        switch (token) {
        case GL_POINT_TOKEN:
            prim.kind = DgTestFeedbackPrimitive::POINT;
            p = readVertices(p, 1, prim);
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            prim.kind = DgTestFeedbackPrimitive::LINE;
            p = readVertices(p, 2, prim);
            break;
        case GL_POLYGON_TOKEN: {
            // The vertex count follows the token as a float: a triangle reads as token, 3, then 21
            // values.
            const int count = int(*p++);
            prim.kind = DgTestFeedbackPrimitive::POLYGON;
            p = readVertices(p, count, prim);
            break;
        }
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            p = readVertices(p, 1, prim);
            break;
        case GL_PASS_THROUGH_TOKEN:
            p++;
            continue;
        default:
            // An unknown token has no known length, so parsing stops here and keeps the primitives
            // decoded so far.
            p = end;
            continue;
        }
        self->_primitives.push_back(prim);
    }
}

int DgTestFeedback::count(DgTestFeedbackPrimitive::Kind kind) const
{
    return int(std::count_if(_primitives.begin(), _primitives.end(),
                             [kind](const DgTestFeedbackPrimitive& p) { return p.kind == kind; }));
}

int DgTestFeedback::vertexCount(DgTestFeedbackPrimitive::Kind kind) const
{
    int n = 0;
    for (const DgTestFeedbackPrimitive& p : _primitives)
        if (p.kind == kind) n += int(p.vertices.size());
    return n;
}

std::vector<SbColor> DgTestFeedback::colors(DgTestFeedbackPrimitive::Kind kind) const
{
    std::vector<SbColor> found;
    for (const DgTestFeedbackPrimitive& p : _primitives) {
        if (p.kind != kind) continue;
        for (const DgTestFeedbackVertex& v : p.vertices) {
            // Compares with the colours already kept, so the first one met stands for its
            // neighbours: reds 0, 0.0015 and 0.003 give two entries, 0 and 0.003.
            const bool known = std::any_of(found.begin(), found.end(), [&v](const SbColor& c) {
                return std::fabs(c[0] - v.color[0]) < 1.0f / 512 && std::fabs(c[1] - v.color[1]) < 1.0f / 512 &&
                       std::fabs(c[2] - v.color[2]) < 1.0f / 512;
            });
            if (!known) found.push_back(v.color);
        }
    }
    return found;
}

bool DgTestFeedback::bounds(DgTestFeedbackPrimitive::Kind kind, SbVec2f& low, SbVec2f& high) const
{
    bool any = false;
    for (const DgTestFeedbackPrimitive& p : _primitives) {
        if (p.kind != kind) continue;
        for (const DgTestFeedbackVertex& v : p.vertices) {
            // The first vertex seeds both corners; with no vertex of this kind, low and high stay
            // as the caller passed them.
            if (!any) {
                low.setValue(v.window[0], v.window[1]);
                high = low;
                any = true;
            }
            low.setValue(std::min(low[0], v.window[0]), std::min(low[1], v.window[1]));
            high.setValue(std::max(high[0], v.window[0]), std::max(high[1], v.window[1]));
        }
    }
    return any;
}
