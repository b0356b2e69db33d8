/*
 * Turns a scene path into a DvPath. beginTraversal starts an empty one, and the methods registered
 * for the node classes then add to it through addToPath as the traversal reaches their nodes. The
 * action holds one reference on the result and drops it at the next apply or on destruction, so a
 * caller that keeps the result longer needs its own.
 */
#include "lib/dg/misc/DgSoPathToDvPathAction.h"

#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoSwitchElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/nodes/SoGroup.h>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvPath.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgSoPathToDvPathAction.cpp,v 1.1 $");

SO_ACTION_SOURCE(DgSoPathToDvPathAction);

void DgSoPathToDvPathAction::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ACTION_INIT_CLASS(DgSoPathToDvPathAction, SoAction);
    SO_ENABLE(DgSoPathToDvPathAction, SoSwitchElement);
    SO_ENABLE(DgSoPathToDvPathAction, SoModelMatrixElement);
    SO_ENABLE(DgSoPathToDvPathAction, SoViewingMatrixElement);
    SO_ENABLE(DgSoPathToDvPathAction, SoComplexityElement);
    // A class without a method of its own takes its nearest base class's, so this is the fallback,
    // and the SoGroup entry keeps the walk going down.
    SO_ACTION_ADD_METHOD(SoNode, noWarningNullAction);
    SO_ACTION_ADD_METHOD(SoGroup, callDoAction);
}

DgSoPathToDvPathAction::DgSoPathToDvPathAction() : _dvPath(nullptr)
{
    SO_ACTION_CONSTRUCTOR(DgSoPathToDvPathAction);
}

DgSoPathToDvPathAction::~DgSoPathToDvPathAction()
{
    if (_dvPath) _dvPath->unref();
}

void DgSoPathToDvPathAction::addToPath(DvPathEntry* entry)
{
    FATAL_ASSERT(_dvPath);
    _dvPath->addEntry(entry);
}

void DgSoPathToDvPathAction::callDoAction(SoAction* action, SoNode* node)
{
    node->doAction(action);
}

void DgSoPathToDvPathAction::noWarningNullAction(SoAction*, SoNode*) {}

void DgSoPathToDvPathAction::beginTraversal(SoNode* node)
{
    if (_dvPath) _dvPath->unref();
    _dvPath = nullptr;
    // Applied to anything but a path, the action traverses nothing and the result stays null.
    if (getWhatAppliedTo() != PATH) return;
    _dvPath = new DvPath(4);
    _dvPath->ref();
    traverse(node);
}
