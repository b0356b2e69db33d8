/*
 * Turns the ranges and interval counts of three axes into lists of grid positions, and tells which
 * line families are drawn. Derived meshes get pointers into static lists that all meshes share, so
 * the positions hold only until the next call on any mesh. Bounds go through one helper that sets
 * box and centre together.
 */
#include "lib/dg/nodes/DgAxisMesh.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/errors/SoDebugError.h>

#include "lib/dg/misc/DgMeshRules.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgAxisMesh.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgAxisMesh);

void DgAxisMesh::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgAxisMesh, DgMesh, "DgMesh");
}

DgAxisMesh::DgAxisMesh()
{
    SO_NODE_CONSTRUCTOR(DgAxisMesh);
    SO_NODE_ADD_FIELD(first, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(last, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(nIntervals, (10.0f, 10.0f, 10.0f));
    SO_NODE_ADD_FIELD(lines, (1.0f, 1.0f, 1.0f));
}

DgAxisMesh::~DgAxisMesh() = default;

bool DgAxisMesh::positions(bool angular, const std::vector<float>*& p0, const std::vector<float>*& p1,
                           const std::vector<float>*& p2)
{
    // Kept between renders: drawing allocates nothing once they have grown.
    static std::vector<float> scratch[3];
    const SbVec3f& f0 = first.getValue();
    const SbVec3f& f1 = last.getValue();
    const SbVec3f& n = nIntervals.getValue();
    for (int k = 0; k < 3; k++) {
        // Only axis 2 can be an angle. On failure the caller's three pointers stay as they were.
        if (!dgMeshPositions(f0[k], f1[k], n[k], angular && k == 2, scratch[k])) {
            if (!_warned)
                SoDebugError::postWarning(getTypeId().getName().getString(),
                                          "axis %d would have more than %d positions; the mesh is not drawn", k,
                                          kDgMeshMaxPositions);
            // Nothing clears this flag, so a node warns once even if its fields change later.
            _warned = true;
            return false;
        }
    }
    p0 = &scratch[0];
    p1 = &scratch[1];
    p2 = &scratch[2];
    return true;
}

bool DgAxisMesh::familyOn(int k) const
{
    return nIntervals.getValue()[k] > 0.0f && lines.getValue()[k] > 0.0f;
}

void DgAxisMesh::extendBy(SoGetBoundingBoxAction* action, const SbBox3f& box)
{
    action->extendBy(box);
    // TRUE says that the centre is in local space, so the action transforms it as it does the box.
    action->setCenter(box.getCenter(), TRUE);
}
