/*
 * Drives a scale node's x factor from a camera's z position through a calculator engine, so that
 * the factor halves for each shrinkageDistance the camera moves along +z. A new camera or a
 * changed shrinkageDistance rebuilds that connection; between rebuilds the engine follows the
 * camera by itself. In the four traversals below the scale is applied first, then the node records
 * itself in the state for the nodes that follow.
 */
#include "lib/dg/nodes/DgArtificialPerspective.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/engines/SoCalculator.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>

#include "lib/dg/misc/DgArtificialPerspectiveElement.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvCLocale.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgArtificialPerspective.cpp,v 1.1 $");

SO_NODE_SOURCE(DgArtificialPerspective);

void DgArtificialPerspective::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgArtificialPerspective, SoScale, "Scale");
    DgArtificialPerspectiveElement::initClass();
    SoType type = DgArtificialPerspectiveElement::getClassTypeId();
    int index = DgArtificialPerspectiveElement::getClassStackIndex();
    // A state keeps a stack only for elements its action has enabled, so each action whose method
    // here calls doAction must be listed.
    SoCallbackAction::enableElement(type, index);
    SoGLRenderAction::enableElement(type, index);
    SoGetBoundingBoxAction::enableElement(type, index);
    SoPickAction::enableElement(type, index);
}

DgArtificialPerspective::DgArtificialPerspective() : _camera(nullptr), _calculator(nullptr)
{
    SO_NODE_CONSTRUCTOR(DgArtificialPerspective);
    SO_NODE_ADD_FIELD(shrinkageDistance, (0.0f));
    SO_NODE_ADD_FIELD(autoCalculate, (FALSE));
    _sensor = new SoFieldSensor(connectToCameraCB, this);
    // Priority 0 makes the sensor fire at once, within the change of shrinkageDistance, instead of
    // waiting in the delay queue.
    _sensor->setPriority(0);
    _sensor->attach(&shrinkageDistance);
}

DgArtificialPerspective::~DgArtificialPerspective()
{
    delete _sensor;
    scaleFactor.disconnect();
    if (_camera) _camera->unref();
    if (_calculator) _calculator->unref();
}

void DgArtificialPerspective::setCamera(SoCamera* camera)
{
    // The new reference is taken before the old one is dropped, so setting the same camera again
    // cannot destroy it in between.
    if (camera) camera->ref();
    if (_camera) _camera->unref();
    _camera = camera;
    connectToCamera();
}

void DgArtificialPerspective::connectToCameraCB(void* data, SoSensor*)
{
    SoNode* node = static_cast<SoNode*>(data);
    FATAL_ASSERT(node->isOfType(DgArtificialPerspective::getClassTypeId()));
    static_cast<DgArtificialPerspective*>(node)->connectToCamera();
}

void DgArtificialPerspective::connectToCamera()
{
    // A connection left in place would later write over the constant scale set below.
    scaleFactor.disconnect();
    const float s = shrinkageDistance.getValue();
    if (!_camera || s == 0.0f) {
        scaleFactor.setValue(1.0f, 1.0f, 1.0f);
        return;
    }
    if (!_calculator) {
        _calculator = new SoCalculator;
        _calculator->ref();
    }
    char expression[128];
    // With a distance of 10 and the camera at z = 20, x is scaled by 1 / 2^(20/10) = 0.25; at z =
    // 0 by 1. The number needs a decimal point, since a comma separates arguments in the
    // expression.
    DvCLocale::format(expression, sizeof expression, "oA=vec3f(1.0/pow(2.0, A[2]/%f),1.0,1.0)", double(s));
    _calculator->expression.setValue(expression);
    _calculator->A.connectFrom(&_camera->position);
    scaleFactor.connectFrom(&_calculator->oA);
}

float DgArtificialPerspective::factor(float z) const
{
    const float s = shrinkageDistance.getValue();
    if (shrinkageDistance.isIgnored() || s == 0.0f) return 1.0f;
    // The reciprocal of the x scale above: 4 for z = 20 and a distance of 10.
    return std::pow(2.0f, z / s);
}

void DgArtificialPerspective::doAction(SoAction* action)
{
    DgArtificialPerspectiveElement::set(action->getState(), this, this);
}

void DgArtificialPerspective::GLRender(SoGLRenderAction* action)
{
    SoScale::GLRender(action);
    doAction(action);
}

void DgArtificialPerspective::callback(SoCallbackAction* action)
{
    SoScale::callback(action);
    doAction(action);
}

void DgArtificialPerspective::getBoundingBox(SoGetBoundingBoxAction* action)
{
    SoScale::getBoundingBox(action);
    doAction(action);
}

void DgArtificialPerspective::pick(SoPickAction* action)
{
    SoScale::pick(action);
    doAction(action);
}
