/*
 * Takes snapshots of GL state from inside a render traversal, so that a test can place probes
 * around a node and compare what they read. The callback queries GL directly and appends one
 * record per GL render pass to _seen, which is not cleared between renders. Comparison and text
 * cover the same fields.
 */
#include "tests/lib/dg/support/DgTestGLProbe.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>

#include <algorithm>

namespace {

std::string colourText(const GLfloat c[4])
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

}  // namespace

bool DgTestGLState::operator==(const DgTestGLState& o) const
{
    // Floats are compared exactly: a restored mode must come back with the very value it had, not
    // a close one.
    return polygonMode[0] == o.polygonMode[0] && polygonMode[1] == o.polygonMode[1] && cullFace == o.cullFace &&
           depthTest == o.depthTest && depthFunc == o.depthFunc && lighting == o.lighting &&
           std::equal(lightModelAmbient, lightModelAmbient + 4, o.lightModelAmbient) &&
           std::equal(frontAmbient, frontAmbient + 4, o.frontAmbient) &&
           std::equal(frontEmission, frontEmission + 4, o.frontEmission);
}

std::string DgTestGLState::text() const
{
    return "polygon " + std::to_string(polygonMode[0]) + "/" + std::to_string(polygonMode[1]) + " cull " +
           std::to_string(cullFace) + " depth " + std::to_string(depthTest) + "/" + std::to_string(depthFunc) +
           " lighting " + std::to_string(lighting) + " ambient " + colourText(lightModelAmbient) + " material " +
           colourText(frontAmbient) + "/" + colourText(frontEmission);
}

DgTestGLProbe::DgTestGLProbe() : _node(new SoCallback)
{
    _node->ref();
    _node->setCallback(readCB, this);
}

DgTestGLProbe::~DgTestGLProbe()
{
    _node->unref();
}

void DgTestGLProbe::readCB(void* data, SoAction* action)
{
    // Queries need a current GL context, which other actions passing this node may not have.
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
    DgTestGLState s;
    // This query writes two integers, front then back, hence the array.
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    s.cullFace = glIsEnabled(GL_CULL_FACE);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    s.lighting = glIsEnabled(GL_LIGHTING);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, s.lightModelAmbient);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.frontAmbient);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, s.frontEmission);
    static_cast<DgTestGLProbe*>(data)->_seen.push_back(s);
}
