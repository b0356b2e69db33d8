/*
 * Fits saved camera locations to a hierarchy landscape. The read functions build a state from text
 * and can undo the perspective's scaling of x, while getPositionInfo notes the landscape and then
 * runs the base lookup, for which convertCenter shifts a found centre.
 */
#include "lib/dg/misc/DgHierarchyLocationState.h"

#include <Inventor/nodes/SoCamera.h>

#include <cmath>

#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "lib/dv/misc/DvSafePath.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgHierarchyLocationState.cpp,v 1.1 $");

DgHierarchyLocationState::DgHierarchyLocationState(DvPath* path, SoNode* root, SoCamera* camera)
    : DgLocationState(path, root, camera)
{
}

DgHierarchyLocationState::~DgHierarchyLocationState() {}

DgHierarchyLocationState* DgHierarchyLocationState::restoreFromString(char*& s)
{
    DgHierarchyLocationState* state = new DgHierarchyLocationState;
    if (restoreFromStringInternal(s, state)) return state;
    delete state;
    return nullptr;
}

DgHierarchyLocationState* DgHierarchyLocationState::restoreFromApString(char*& s,
                                                                       DgArtificialPerspective* perspective)
{
    DgHierarchyLocationState* state = restoreFromString(s);
    // A failed read gives null, and a null perspective leaves x as it was read.
    if (!state || !perspective) return state;
    const float shrinkage = perspective->shrinkageDistance.getValue();
    // A distance of 10 and z of 20 give f = 4, so x of 8 becomes 2. A zero or ignored distance
    // gives 1, which leaves x alone and avoids dividing by zero.
    const float f = (shrinkage == 0.0f || perspective->shrinkageDistance.isIgnored())
                        ? 1.0f
                        : std::pow(2.0f, state->_position[2] / shrinkage);
    state->_position[0] /= f;
    if (state->_path) {
        FATAL_ASSERT(state->_offsets);
        FATAL_ASSERT(state->_valid);
        // Only x is scaled, and entries not marked valid keep their offsets untouched.
        for (unsigned i = 0; i < state->_path->getLength(); i++) {
            if (state->_valid[i]) state->_offsets[i][0] /= f;
        }
    }
    return state;
}

SbBool DgHierarchyLocationState::getPositionInfo(DvPathEntry* top, SoNode* root, DvPath*& live, int& lost,
                                                 SbVec3f& position, SbRotation& orientation,
                                                 DgNewHierarchy* landscape)
{
    // Set before the base call so that convertCenter can read it. It stays set afterwards without
    // a reference, so the landscape must outlive any later conversion.
    _hierarchy = landscape;
    return DgLocationState::getPositionInfo(top, root, live, lost, position, orientation);
}

void DgHierarchyLocationState::convertCenter(SbVec3f& center, SbVec3f savedPosition, SoPath* path)
{
    // Without a landscape the centre stays as it was found.
    if (!_hierarchy) return;
    FATAL_ASSERT(_hierarchy->getCamera());
    center = _hierarchy->translateCoordinates(center, _hierarchy->getCamera()->position.getValue(), savedPosition,
                                              path);
}
