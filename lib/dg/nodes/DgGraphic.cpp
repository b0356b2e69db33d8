#include "lib/dg/nodes/DgGraphic.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgGraphic.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgGraphic);

void DgGraphic::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgGraphic, SoNode, "Node");
}

DgGraphic::DgGraphic()
{
    SO_NODE_CONSTRUCTOR(DgGraphic);
}

DgGraphic::~DgGraphic() {}
