/*
 * Sets up a callback action that carries a borrowed stream pointer, null after the default
 * constructor.
 */
#include "lib/dg/misc/DgWriteVrmlAction.h"

#include <cstdio>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgWriteVrmlAction.cpp,v 1.1 $");

SO_ACTION_SOURCE(DgWriteVrmlAction);

void DgWriteVrmlAction::initClass()
{
    if (classTypeId != SoType::badType()) return;
    // Deriving from SoCallbackAction brings its methods along, so a node class that registers
    // nothing for this action behaves as it does under that one.
    SO_ACTION_INIT_CLASS(DgWriteVrmlAction, SoCallbackAction);
}

DgWriteVrmlAction::DgWriteVrmlAction() : _out(nullptr)
{
    SO_ACTION_CONSTRUCTOR(DgWriteVrmlAction);
}

DgWriteVrmlAction::DgWriteVrmlAction(std::ofstream& out) : _out(&out)
{
    SO_ACTION_CONSTRUCTOR(DgWriteVrmlAction);
}

DgWriteVrmlAction::~DgWriteVrmlAction() {}

void DgWriteVrmlAction::callDoAction(SoAction* action, SoNode* node)
{
    node->doAction(action);
}

void DgWriteVrmlAction::noWarningNullAction(SoAction*, SoNode*)
{
    std::fputs("no warning\n", stderr);
}
