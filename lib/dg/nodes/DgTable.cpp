/*
 * Publishes the node's table list in the traversal state, so that nodes visited later can read it.
 * doAction does the work, and the render, callback, box and pick methods forward to it, because
 * the SoNode versions would leave the state unchanged.
 */
#include "lib/dg/nodes/DgTable.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoPickAction.h>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgTable.cpp,v 1.1 $");

SO_NODE_SOURCE(DgTable);

void DgTable::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgTable, SoNode, "Node");
    // Both path conversions run doAction too, so they see the same current tables as a render.
    DgSoPathToDvPathAction::addMethod(getClassTypeId(), DgSoPathToDvPathAction::callDoAction);
    DgDvPathToSoPathAction::addMethod(getClassTypeId(), DgDvPathToSoPathAction::callDoAction);
}

DgTable::DgTable()
{
    SO_NODE_CONSTRUCTOR(DgTable);
    SO_NODE_ADD_FIELD(tables, ());
}

DgTable::~DgTable()
{
    tables.deleteAllValues();
}

void DgTable::doAction(SoAction* action)
{
    // An ignored field leaves the tables set further up in force.
    if (tables.isIgnored()) return;
    const int n = tables.getNum();
    DgTableElement::set(action->getState(), this, tables.getValues(0), n);
}

void DgTable::GLRender(SoGLRenderAction* action)
{
    doAction(action);
}

void DgTable::callback(SoCallbackAction* action)
{
    doAction(action);
}

void DgTable::getBoundingBox(SoGetBoundingBoxAction* action)
{
    doAction(action);
}

void DgTable::pick(SoPickAction* action)
{
    doAction(action);
}
