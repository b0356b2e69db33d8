#include "lib/dg/nodes/DgGraphBase.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgGraphBase.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgGraphBase);

void DgGraphBase::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgGraphBase, DgGraphic, "DgGraphic");
}

DgGraphBase::DgGraphBase()
{
    SO_NODE_CONSTRUCTOR(DgGraphBase);
}

DgGraphBase::~DgGraphBase() {}
