/*
 * Registers the abstract node type and gives its fields their defaults.
 */
#include "lib/dg/nodes/DgSimpleShapeSet.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSimpleShapeSet.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgSimpleShapeSet);

void DgSimpleShapeSet::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgSimpleShapeSet, DgShapeSet, "DgShapeSet");
}

DgSimpleShapeSet::DgSimpleShapeSet()
{
    SO_NODE_CONSTRUCTOR(DgSimpleShapeSet);
    SO_NODE_ADD_FIELD(colors, (""));
    SO_NODE_ADD_FIELD(sizes, (""));
    // Together these defaults change nothing: a value v becomes v x 1 + 0. The empty column names
    // above them select no column.
    SO_NODE_ADD_FIELD(sizeFactor, (1.0f));
    SO_NODE_ADD_FIELD(sizeOffset, (0.0f));
}

DgSimpleShapeSet::~DgSimpleShapeSet() = default;
