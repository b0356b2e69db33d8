/*
 * Publishes a single table row in the traversal state for nodes visited later. All traversals go
 * through doAction, so drawing, picking, measuring, path conversion and VRML writing agree on the
 * current row. The node only passes the pointer on, so the row's owner must keep it alive while
 * the field refers to it.
 */
#include "lib/dg/nodes/DgTableSummary.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoPickAction.h>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgTableSummaryElement.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgTableSummary.cpp,v 1.1 $");

SO_NODE_SOURCE(DgTableSummary);

void DgTableSummary::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgTableSummary, SoNode, "Node");
    DgSoPathToDvPathAction::addMethod(getClassTypeId(), DgSoPathToDvPathAction::callDoAction);
    DgDvPathToSoPathAction::addMethod(getClassTypeId(), DgDvPathToSoPathAction::callDoAction);
    DgWriteVrmlAction::addMethod(getClassTypeId(), DgWriteVrmlAction::callDoAction);
}

DgTableSummary::DgTableSummary()
{
    SO_NODE_CONSTRUCTOR(DgTableSummary);
    SO_NODE_ADD_FIELD(tableSummary, (nullptr));
}

DgTableSummary::~DgTableSummary() {}

// Ignored and null differ: an ignored field leaves a row from further up current, while null
// replaces it with no row, passed as a null pointer with index ~0u.
void DgTableSummary::doAction(SoAction* action)
{
    if (tableSummary.isIgnored()) return;
    const DvTableRow* row = tableSummary.getValue();
    if (row) DgTableSummaryElement::set(action->getState(), this, row);
    else DgTableSummaryElement::set(action->getState(), this, nullptr, ~0u);
}

void DgTableSummary::GLRender(SoGLRenderAction* action)
{
    doAction(action);
}

void DgTableSummary::callback(SoCallbackAction* action)
{
    doAction(action);
}

void DgTableSummary::getBoundingBox(SoGetBoundingBoxAction* action)
{
    doAction(action);
}

void DgTableSummary::pick(SoPickAction* action)
{
    doAction(action);
}
