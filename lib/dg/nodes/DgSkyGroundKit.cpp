/*
 * Builds a fixed two-strip scene in the constructor and leaves its traversal to SoBaseKit.
 * GLRender wraps that traversal in depth settings that let the backdrop paint over earlier drawing
 * without leaving depths behind. The geometry, binding and hints are private parts filled in once,
 * while the transform and the colours are public parts left for the user to supply. Picking is cut
 * off by an empty rayPick, which initClass registers for the pick action.
 */
#include "lib/dg/nodes/DgSkyGroundKit.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoDepthBufferElement.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTransform.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSkyGroundKit.cpp,v 1.1 $");

SO_KIT_SOURCE(DgSkyGroundKit);

void DgSkyGroundKit::initClass()
{
    // The type id stays bad until registration, so a second call returns here instead of
    // registering the class twice.
    if (getClassTypeId() != SoType::badType()) return;
    SO_KIT_INIT_CLASS(DgSkyGroundKit, SoBaseKit, "BaseKit");
    // Picks must reach rayPick (which picks nothing), not the parts.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

DgSkyGroundKit::DgSkyGroundKit()
{
    SO_KIT_CONSTRUCTOR(DgSkyGroundKit);
    // Parts are traversed in this order, so everything that sets state must come before tstrip.
    // Material, baseColor and transform start out null. If both colour parts are given, baseColor
    // comes later and its diffuse colours win.
    SO_KIT_ADD_CATALOG_ENTRY(topSeparator, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(transform, SoTransform, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(matBinding, SoMaterialBinding, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(material, SoMaterial, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(baseColor, SoBaseColor, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(shapeHints, SoShapeHints, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(coordinates, SoCoordinate3, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(tstrip, SoIndexedTriangleStripSet, FALSE, topSeparator, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    // getAnyPart is needed because these parts are not public; getPart would refuse them.
    SoMaterialBinding* binding = static_cast<SoMaterialBinding*>(getAnyPart("matBinding", TRUE));
    binding->value = SoMaterialBinding::PER_VERTEX_INDEXED;
    SoShapeHints* hints = static_cast<SoShapeHints*>(getAnyPart("shapeHints", TRUE));
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    // A known vertex ordering with an unknown shape type gives two-sided lighting without culling,
    // so the strips also show from behind.
    hints->shapeType = SoShapeHints::UNKNOWN_SHAPE_TYPE;
    // The floor from z 2 to 0 and the wall from y 0 to 2, at x -1 to 1.
    static const float points[6][3] = {{-1, 0, 2}, {1, 0, 2}, {-1, 0, 0}, {1, 0, 0}, {-1, 2, 0}, {1, 2, 0}};
    static_cast<SoCoordinate3*>(getAnyPart("coordinates", TRUE))->point.setValues(0, 6, points);
    // Colours: 0 the top of the wall, 1 the sky at the horizon, 2 the
    // ground at the horizon, 3 the near edge of the floor.
    static const int32_t coordIndex[] = {1, 3, 0, 2, -1, 3, 5, 2, 4, -1};
    // Entries pair up with coordIndex. Points 2 and 3 lie on the horizon and appear in both
    // strips, with colour 2 in the floor and colour 1 in the wall; separate indices are what keep
    // the horizon a sharp edge instead of a blend.
    static const int32_t materialIndex[] = {3, 2, 3, 2, -1, 1, 0, 1, 0, -1};
    SoIndexedTriangleStripSet* strip = static_cast<SoIndexedTriangleStripSet*>(getAnyPart("tstrip", TRUE));
    strip->coordIndex.setValues(0, 10, coordIndex);
    strip->materialIndex.setValues(0, 10, materialIndex);
}

DgSkyGroundKit::~DgSkyGroundKit() = default;

SbBool DgSkyGroundKit::affectsState() const
{
    return FALSE;
}

void DgSkyGroundKit::GLRender(SoGLRenderAction* action)
{
    // Through the toolkit's depth element, so that its cached GL state
    // stays true.
    SoState* state = action->getState();
    SbBool test, write;
    SoDepthBufferElement::DepthWriteFunction function;
    SbVec2f range;
    SoDepthBufferElement::get(state, test, write, function, range);
    // With testing off the backdrop covers what is already there, and with writing off it leaves
    // no depths that could hide later shapes. The function and range are passed through unchanged.
    SoDepthBufferElement::set(state, FALSE, FALSE, function, range);
    SoBaseKit::GLRender(action);
    SoDepthBufferElement::set(state, TRUE, write, function, range);
}

void DgSkyGroundKit::rayPick(SoRayPickAction*)
{
}
