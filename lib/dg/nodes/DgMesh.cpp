/*
 * Registers the abstract type that concrete meshes derive from, with no drawing or fields of its
 * own.
 */
#include "lib/dg/nodes/DgMesh.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgMesh.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgMesh);

void DgMesh::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgMesh, SoNode, "Node");
}

DgMesh::DgMesh()
{
    SO_NODE_CONSTRUCTOR(DgMesh);
}

DgMesh::~DgMesh() = default;
