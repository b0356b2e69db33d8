/*
 * Registers the abstract layout type and builds its base part; computing the coordinates is left
 * to the layouts derived from it.
 */
#include "lib/dg/nodes/DgAxisLayout.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgAxisLayout.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgAxisLayout);

void DgAxisLayout::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgAxisLayout, DgLayout, "DgLayout");
}

DgAxisLayout::DgAxisLayout()
{
    SO_NODE_CONSTRUCTOR(DgAxisLayout);
}

DgAxisLayout::~DgAxisLayout() = default;
