// Base of the reference meshes: wire frames of reference lines that show
// the space a chart or layout places its shapes in. Never picked.
#ifndef DGMESH_H
#define DGMESH_H

#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

//! Abstract reference mesh (no fields).
class DgMesh : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgMesh);

public:
    //! Registers "DgMesh" under "Node" (once).
    static void initClass();

protected:
    DgMesh();
    ~DgMesh() override;
};

#endif
