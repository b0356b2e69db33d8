/*
 * Supplies the runtime type and the position field, initially at the origin, which derived
 * graphics such as DgGraphBase inherit.
 */
#include "lib/dg/nodes/DgGraphic.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgGraphic.cpp,v 1.2 $");

SO_NODE_SOURCE(DgGraphic);

void DgGraphic::initClass()
{
    DG_NODE_INIT_CLASS(DgGraphic, SoNode, "Node");
}

DgGraphic::DgGraphic()
{
    SO_NODE_CONSTRUCTOR(DgGraphic);
    SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
}

DgGraphic::~DgGraphic() {}
