#include "lib/dg/nodes/DgBar.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgBar.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgBar);

void DgBar::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgBar, SoNode, "Node");
}

DgBar::DgBar()
{
    SO_NODE_CONSTRUCTOR(DgBar);
}

DgBar::~DgBar() {}
