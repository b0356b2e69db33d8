/*
 * Drives a traversal that matches the entries of a data path one by one and keeps the scene path
 * reached at the last match. Only the bookkeeping is here: beginTraversal clears the state, node
 * methods call incIndexCheck for each match, and that stores the result.
 */
#include "lib/dg/misc/DgDvPathToSoPathAction.h"

#include <Inventor/SoPath.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoSwitchElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/nodes/SoGroup.h>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvPath.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgDvPathToSoPathAction.cpp,v 1.1 $");

SO_ACTION_SOURCE(DgDvPathToSoPathAction);

void DgDvPathToSoPathAction::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ACTION_INIT_CLASS(DgDvPathToSoPathAction, SoAction);
    SO_ENABLE(DgDvPathToSoPathAction, SoSwitchElement);
    SO_ENABLE(DgDvPathToSoPathAction, SoModelMatrixElement);
    SO_ENABLE(DgDvPathToSoPathAction, SoViewingMatrixElement);
    SO_ENABLE(DgDvPathToSoPathAction, SoComplexityElement);
    // Defaults for node classes without a method of their own: plain nodes are passed over, groups
    // are entered.
    SO_ACTION_ADD_METHOD(SoNode, noWarningNullAction);
    SO_ACTION_ADD_METHOD(SoGroup, callDoAction);
}

DgDvPathToSoPathAction::DgDvPathToSoPathAction()
    : _soPath(nullptr), _dvPath(nullptr), _curIndex(0), _searchNode(nullptr)
{
    SO_ACTION_CONSTRUCTOR(DgDvPathToSoPathAction);
}

DgDvPathToSoPathAction::~DgDvPathToSoPathAction()
{
    if (_dvPath) _dvPath->unref();
    if (_soPath) _soPath->unref();
    if (_searchNode) _searchNode->unref();
}

void DgDvPathToSoPathAction::setDvPath(DvPath* path)
{
    // Taking the new reference before dropping the old one keeps the object alive when the same
    // path is set again.
    if (path) path->ref();
    if (_dvPath) _dvPath->unref();
    _dvPath = path;
    setSoPath(nullptr);
}

void DgDvPathToSoPathAction::setSoPath(SoPath* path)
{
    if (path) path->ref();
    if (_soPath) _soPath->unref();
    _soPath = path;
}

void DgDvPathToSoPathAction::setSearchNode(SoNode* node)
{
    if (node) node->ref();
    if (_searchNode) _searchNode->unref();
    _searchNode = node;
}

// With a data path of 3 entries the first two matches return FALSE and the third returns TRUE. A
// further call fails the assertion below.
SbBool DgDvPathToSoPathAction::incIndexCheck()
{
    FATAL_ASSERT(_dvPath);
    _curIndex++;
    if (_curIndex == _dvPath->getLength()) {
        // Copied because the action's current path goes on changing as the traversal unwinds.
        setSoPath(getCurPath()->copy());
        return TRUE;
    }
    FATAL_ASSERT(_curIndex < _dvPath->getLength());
    return FALSE;
}

void DgDvPathToSoPathAction::callDoAction(SoAction* action, SoNode* node)
{
    node->doAction(action);
}

void DgDvPathToSoPathAction::noWarningNullAction(SoAction*, SoNode*) {}

// Results of an earlier run are dropped first, so a null or empty data path leaves a null result
// without visiting a node.
void DgDvPathToSoPathAction::beginTraversal(SoNode* node)
{
    setSoPath(nullptr);
    setSearchNode(nullptr);
    _curIndex = 0;
    if (_dvPath && _dvPath->getLength() > 0) traverse(node);
}
