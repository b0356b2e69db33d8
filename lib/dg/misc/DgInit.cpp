/*
 * Brings up the scene-node library in one pass, guarded by a single flag. init goes from what
 * others depend on to what depends on them: the toolkit, the null-row operator, actions, details,
 * elements, fields, converters, and then the node table from top to bottom. Enabling comes last,
 * because it needs both the actions' lists and the elements' stack indices. nodeClasses hands out
 * the same table that drives the loop, so the list a caller sees is the list that gets registered.
 */
#include "lib/dg/misc/DgInit.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoPickAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKit.h>

#include "lib/dg/misc/DgArtificialPerspectiveElement.h"
#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgBoxHighlightRenderAction.h"
#include "lib/dg/misc/DgConvertMFFloatToMFVec3f.h"
#include "lib/dg/misc/DgConvertMFFloatToSFVec3f.h"
#include "lib/dg/misc/DgConvertMFSFTable.h"
#include "lib/dg/misc/DgConvertMFVec3fToMFFloat.h"
#include "lib/dg/misc/DgConvertSFVec3fToMFFloat.h"
#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgGraphBaseDetail.h"
#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgLayoutElement.h"
#include "lib/dg/misc/DgMFBar.h"
#include "lib/dg/misc/DgMFTable.h"
#include "lib/dg/misc/DgNewHierarchyDetail.h"
#include "lib/dg/misc/DgSFGraphic.h"
#include "lib/dg/misc/DgSFHierarchy.h"
#include "lib/dg/misc/DgSFTable.h"
#include "lib/dg/misc/DgSFTableRow.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgSpotlightDetail.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/DgTableSummaryElement.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/Dg2dCubeBar.h"
#include "lib/dg/nodes/Dg2dFilledChart.h"
#include "lib/dg/nodes/Dg2dGridChart.h"
#include "lib/dg/nodes/Dg2dSparseChart.h"
#include "lib/dg/nodes/DgAnchorBar.h"
#include "lib/dg/nodes/DgArcBar.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dg/nodes/DgAxisLayout.h"
#include "lib/dg/nodes/DgAxisMesh.h"
#include "lib/dg/nodes/DgBar.h"
#include "lib/dg/nodes/DgBarChart.h"
#include "lib/dg/nodes/DgBeamBar.h"
#include "lib/dg/nodes/DgBrancolBar.h"
#include "lib/dg/nodes/DgBrancolChart.h"
#include "lib/dg/nodes/DgCake.h"
#include "lib/dg/nodes/DgCakeBar.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgCube.h"
#include "lib/dg/nodes/DgCubeBar.h"
#include "lib/dg/nodes/DgCubeSet.h"
#include "lib/dg/nodes/DgCylindricalLayout.h"
#include "lib/dg/nodes/DgCylindricalMesh.h"
#include "lib/dg/nodes/DgDiamondBar.h"
#include "lib/dg/nodes/DgDiscBar.h"
#include "lib/dg/nodes/DgFixedGrid.h"
#include "lib/dg/nodes/DgFixedGridBar.h"
#include "lib/dg/nodes/DgGeography.h"
#include "lib/dg/nodes/DgGraphBase.h"
#include "lib/dg/nodes/DgGraphic.h"
#include "lib/dg/nodes/DgGridBar.h"
#include "lib/dg/nodes/DgGridChart.h"
#include "lib/dg/nodes/DgHierarchyMarkFlag.h"
#include "lib/dg/nodes/DgHierarchySpotlight.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgLayout.h"
#include "lib/dg/nodes/DgLineBar.h"
#include "lib/dg/nodes/DgLinkBar.h"
#include "lib/dg/nodes/DgLocateHighlight.h"
#include "lib/dg/nodes/DgMarkFlag.h"
#include "lib/dg/nodes/DgMesh.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "lib/dg/nodes/DgNewHierarchyPathEntry.h"
#include "lib/dg/nodes/DgNewTextBar.h"
#include "lib/dg/nodes/DgPie.h"
#include "lib/dg/nodes/DgPieBar.h"
#include "lib/dg/nodes/DgRectangularLayout.h"
#include "lib/dg/nodes/DgRectangularMesh.h"
#include "lib/dg/nodes/DgScatterChart.h"
#include "lib/dg/nodes/DgSetMember.h"
#include "lib/dg/nodes/DgShapeSet.h"
#include "lib/dg/nodes/DgSimplePie.h"
#include "lib/dg/nodes/DgSimpleShapeSet.h"
#include "lib/dg/nodes/DgSkyGroundKit.h"
#include "lib/dg/nodes/DgSphere.h"
#include "lib/dg/nodes/DgSphereBar.h"
#include "lib/dg/nodes/DgSphericalLayout.h"
#include "lib/dg/nodes/DgSphericalMesh.h"
#include "lib/dg/nodes/DgSplat.h"
#include "lib/dg/nodes/DgSplatBar.h"
#include "lib/dg/nodes/DgSplatConstant.h"
#include "lib/dg/nodes/DgSplatGaussian.h"
#include "lib/dg/nodes/DgSplatLinear.h"
#include "lib/dg/nodes/DgSplatTexture.h"
#include "lib/dg/nodes/DgSpotlight.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dg/nodes/DgTableSummary.h"
#include "lib/dg/nodes/DgTextBar.h"
#include "lib/dg/nodes/DgTextBar3.h"
#include "lib/dg/nodes/DgTextBar3D.h"
#include "lib/dv/ops/DvPrependNullOp.h"

RCSID("$Id: DgInit.cpp,v 1.1 $");

namespace {

// Gives the toolkit's node-kit set-up a row of its own in the table, so that it runs at a fixed
// place among the node classes. It has to come before DgSkyGroundKit, whose parent BaseKit is one
// of the types SoNodeKit::init registers.
void nodeKitInit()
{
    SoNodeKit::init();
}

// Every node class of the library, in the one order they must register in:
// glyphs, charts, layouts, shape sets, meshes, the node-kit set-up, kits,
// graphics, the map, hierarchy nodes, the locate highlight, level of
// detail, spotlights, mark flags and table nodes. The glyph, chart and
// landscape classes join at their places as they are written.
const DgInitNodeClass nodeTable[] = {
    {"DgBar", "Node", false, &DgBar::initClass},
    {"Dg2dCubeBar", "DgBar", true, &Dg2dCubeBar::initClass},
    {"DgAnchorBar", "DgBar", true, &DgAnchorBar::initClass},
    {"DgArcBar", "DgBar", true, &DgArcBar::initClass},
    {"DgBeamBar", "DgBar", true, &DgBeamBar::initClass},
    {"DgCubeBar", "DgBar", true, &DgCubeBar::initClass},
    {"DgDiamondBar", "DgBar", true, &DgDiamondBar::initClass},
    {"DgDiscBar", "DgBar", true, &DgDiscBar::initClass},
    {"DgSplatBar", "DgBar", true, &DgSplatBar::initClass},
    {"DgPieBar", "DgBar", true, &DgPieBar::initClass},
    {"DgCakeBar", "DgBar", true, &DgCakeBar::initClass},
    {"DgLineBar", "DgBar", true, &DgLineBar::initClass},
    {"DgGridBar", "DgBar", true, &DgGridBar::initClass},
    {"DgFixedGridBar", "DgGridBar", true, &DgFixedGridBar::initClass},
    {"DgBrancolBar", "DgBar", true, &DgBrancolBar::initClass},
    {"DgLinkBar", "DgBar", true, &DgLinkBar::initClass},
    {"DgSphereBar", "DgBar", true, &DgSphereBar::initClass},
    {"DgTextBar", "DgBar", true, &DgTextBar::initClass},
    {"DgTextBar3", "DgTextBar", true, &DgTextBar3::initClass},
    {"DgTextBar3D", "DgBar", true, &DgTextBar3D::initClass},
    {"DgNewTextBar", "DgBar", true, &DgNewTextBar::initClass},
    {"DgBarChart", "Node", false, &DgBarChart::initClass},
    {"DgScatterChart", "DgBarChart", true, &DgScatterChart::initClass},
    {"DgGridChart", "DgBarChart", true, &DgGridChart::initClass},
    {"Dg2dGridChart", "DgBarChart", false, &Dg2dGridChart::initClass},
    {"Dg2dFilledChart", "Dg2dGridChart", true, &Dg2dFilledChart::initClass},
    {"DgBrancolChart", "Dg2dFilledChart", true, &DgBrancolChart::initClass},
    {"Dg2dSparseChart", "Dg2dGridChart", true, &Dg2dSparseChart::initClass},
    {"DgLayout", "Group", false, &DgLayout::initClass},
    {"DgAxisLayout", "DgLayout", false, &DgAxisLayout::initClass},
    {"DgRectangularLayout", "DgAxisLayout", true, &DgRectangularLayout::initClass},
    {"DgCylindricalLayout", "DgAxisLayout", true, &DgCylindricalLayout::initClass},
    {"DgSphericalLayout", "DgAxisLayout", true, &DgSphericalLayout::initClass},
    {"DgShapeSet", "Node", false, &DgShapeSet::initClass},
    {"DgSimpleShapeSet", "DgShapeSet", false, &DgSimpleShapeSet::initClass},
    {"DgCubeSet", "DgSimpleShapeSet", true, &DgCubeSet::initClass},
    {"DgSetMember", "Node", false, &DgSetMember::initClass},
    {"DgMesh", "Node", false, &DgMesh::initClass},
    {"DgAxisMesh", "DgMesh", false, &DgAxisMesh::initClass},
    {"DgRectangularMesh", "DgAxisMesh", true, &DgRectangularMesh::initClass},
    {"DgCylindricalMesh", "DgAxisMesh", true, &DgCylindricalMesh::initClass},
    {"DgSphericalMesh", "DgAxisMesh", true, &DgSphericalMesh::initClass},
    {"SoNodeKit", "", false, &nodeKitInit},
    {"DgSkyGroundKit", "BaseKit", true, &DgSkyGroundKit::initClass},
    {"DgGraphic", "Node", true, &DgGraphic::initClass},
    {"DgGraphBase", "DgGraphic", true, &DgGraphBase::initClass},
    {"DgFixedGrid", "Node", true, &DgFixedGrid::initClass},
    {"DgArtificialPerspective", "Scale", true, &DgArtificialPerspective::initClass},
    {"DgCell", "Node", true, &DgCell::initClass},
    {"DgCube", "Shape", true, &DgCube::initClass},
    {"DgSphere", "Shape", true, &DgSphere::initClass},
    {"DgSplat", "Shape", false, &DgSplat::initClass},
    {"DgSplatConstant", "DgSplat", true, &DgSplatConstant::initClass},
    {"DgSplatLinear", "DgSplat", true, &DgSplatLinear::initClass},
    {"DgSplatGaussian", "DgSplat", true, &DgSplatGaussian::initClass},
    {"DgSplatTexture", "DgSplat", true, &DgSplatTexture::initClass},
    {"DgPie", "Shape", true, &DgPie::initClass},
    {"DgCake", "Shape", true, &DgCake::initClass},
    {"DgSimplePie", "DgPie", true, &DgSimplePie::initClass},
    {"DgGeography", "Node", true, &DgGeography::initClass},
    {"DgNewHierarchy", "Node", true, &DgNewHierarchy::initClass},
    {"DgNewHierarchyPathEntry", "Group", true, &DgNewHierarchyPathEntry::initClass},
    {"DgLocateHighlight", "Group", true, &DgLocateHighlight::initClass},
    {"DgLOD", "Node", true, &DgLOD::initClass},
    {"DgSpotlight", "Group", true, &DgSpotlight::initClass},
    {"DgHierarchySpotlight", "DgSpotlight", true, &DgHierarchySpotlight::initClass},
    {"DgMarkFlag", "Node", false, &DgMarkFlag::initClass},
    {"DgHierarchyMarkFlag", "DgMarkFlag", false, &DgHierarchyMarkFlag::initClass},
    {"DgTable", "Node", true, &DgTable::initClass},
    {"DgTableSummary", "Node", true, &DgTableSummary::initClass},
};

// Gives Element a slot in the traversal state of seven actions. The type and stack index are read
// from the class itself, so Element::initClass must have run before. In an action without the
// slot, an element has nothing to read: DgLODElement::get, for one, checks for this and answers
// null. An element that needs a different set of actions is enabled by hand, as init does for
// DgArtificialPerspectiveElement.
template <class Element>
void enableInSeven()
{
    SoType type = Element::getClassTypeId();
    int index = Element::getClassStackIndex();
    SoCallbackAction::enableElement(type, index);
    SoGLRenderAction::enableElement(type, index);
    SoGetBoundingBoxAction::enableElement(type, index);
    // Coin's enabled elements pass from an action class to those derived from it, so this also
    // covers SoRayPickAction.
    SoPickAction::enableElement(type, index);
    DgSoPathToDvPathAction::enableElement(type, index);
    DgDvPathToSoPathAction::enableElement(type, index);
    DgWriteVrmlAction::enableElement(type, index);
}

// Shared by the constructor and init; once true it is never cleared, so the registration cannot be
// run again within the process.
bool done = false;

}  // namespace

// The object carries no data, so a temporary is enough, and its end undoes nothing.
DgInit::DgInit()
{
    init();
}

void DgInit::init()
{
    if (done) return;
    // Set before the work rather than after it, so that a call to init from within one of the
    // registrations returns at once instead of registering types a second time.
    done = true;

    // Must come first: the type system and the built-in parents, such as Node, Shape and SoDetail,
    // have to exist before a type can be created under them. If the program has already started
    // Coin, this call does nothing more.
    SoDB::init();
    // The data library's start-up: key types make their null-key tables
    // through the null-row operator.
    DvPrependNullOp::initClass();

    // An action's initClass makes that class's lists of enabled elements and of methods. The
    // enableElement calls at the end of init add to those lists, so the library's own actions must
    // be registered before them.
    DgSoPathToDvPathAction::initClass();
    DgDvPathToSoPathAction::initClass();
    DgBoxHighlightRenderAction::initClass();
    DgWriteVrmlAction::initClass();

    // Details need little beyond the toolkit: DgGraphBaseDetail, for example, hangs its type
    // directly under SoDetail's. They must be registered before the first pick makes one, since a
    // receiver tells details apart by their type.
    DgBarChartDetail::initClass();
    DgGraphBaseDetail::initClass();
    DgNewHierarchyDetail::initClass();
    DgSpotlightDetail::initClass();

    // Registration also settles each element's stack index, the number by which a traversal state
    // finds the slot. The enabling below passes that index on to the actions, so it has to be
    // final by then.
    DgArtificialPerspectiveElement::initClass();
    DgLayoutElement::initClass();
    DgLODElement::initClass();
    DgTableElement::initClass();
    DgTableSummaryElement::initClass();

    // Field types come before the node classes, because a node's fields must have registered types
    // by the time the first such node is made or read from a file.
    DgMFBar::initClass();
    DgSFTable::initClass();
    DgMFTable::initClass();
    DgSFTableRow::initClass();
    DgSFGraphic::initClass();
    DgSFHierarchy::initClass();

    // Coin looks a converter up by the pair of field types it joins, so the library's own field
    // types above are registered first.
    DgConvertMFFloatToSFVec3f::initClass();
    DgConvertSFVec3fToMFFloat::initClass();
    DgConvertMFFloatToMFVec3f::initClass();
    DgConvertMFVec3fToMFFloat::initClass();
    DgConvertMFSFTable::initClass();

    // Only initClass is used here; the other columns are for callers of nodeClasses, and nothing
    // compares parentName with the real parent. The order of the rows alone puts a parent before
    // its children: Dg2dGridChart stands above Dg2dFilledChart, which stands above DgBrancolChart.
    // A new row therefore belongs below its parent's row, and a kit also below the SoNodeKit row.
    for (const DgInitNodeClass& entry : nodeTable) entry.initClass();

    // These four elements take the same set of actions, including the conversions between the two
    // kinds of path in both directions. An element added to the library needs both its initClass
    // call above and an enabling call here.
    enableInSeven<DgTableElement>();
    enableInSeven<DgTableSummaryElement>();
    enableInSeven<DgLayoutElement>();
    enableInSeven<DgLODElement>();
    // This element also goes into seven actions, but not the seven of the template: SoWriteAction
    // takes the place of DgDvPathToSoPathAction. That is why its calls are spelled out, and why
    // swapping them for enableInSeven would change which traversals carry the slot.
    SoType type = DgArtificialPerspectiveElement::getClassTypeId();
    int index = DgArtificialPerspectiveElement::getClassStackIndex();
    SoCallbackAction::enableElement(type, index);
    SoGLRenderAction::enableElement(type, index);
    SoGetBoundingBoxAction::enableElement(type, index);
    SoPickAction::enableElement(type, index);
    // Of the elements enabled in init, this is the only one given a slot for writing.
    SoWriteAction::enableElement(type, index);
    DgSoPathToDvPathAction::enableElement(type, index);
    DgWriteVrmlAction::enableElement(type, index);
}

// The table is constant data with static lifetime: the pointer stays valid for the whole run,
// needs no freeing and can be asked for before init has run. The types behind the names exist only
// after init, though. The count includes the SoNodeKit row, which is a set-up step and no node
// class, so a caller that looks up every name as a type must pass over it.
const DgInitNodeClass* DgInit::nodeClasses(int& n)
{
    // Taken from the array itself, so it follows when rows are added or removed.
    n = int(sizeof(nodeTable) / sizeof(nodeTable[0]));
    return nodeTable;
}
