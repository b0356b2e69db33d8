// A location state over a hierarchy landscape: the centre of an object
// found in the current scene is moved into the layout seen from the saved
// camera before the saved offset is added, and a state read back can have
// the artificial perspective taken out of its x coordinates.
#ifndef DGHIERARCHYLOCATIONSTATE_H
#define DGHIERARCHYLOCATIONSTATE_H

#include "lib/dg/misc/DgLocationState.h"

class DgArtificialPerspective;
class DgNewHierarchy;

//! Location state against a landscape.
class DgHierarchyLocationState : public DgLocationState {
public:
    DgHierarchyLocationState(DvPath* path, SoNode* root, SoCamera* camera);
    ~DgHierarchyLocationState() override;

    //! Reads the text form at s (advanced); a new state, or null.
    static DgHierarchyLocationState* restoreFromString(char*& s);
    //! The same, then x divided by 2^(z / shrinkage distance) of perspective
    //! (may be null) for the position and every valid offset.
    static DgHierarchyLocationState* restoreFromApString(char*& s, DgArtificialPerspective* perspective);
    //! DgLocationState::getPositionInfo, translating through landscape.
    SbBool getPositionInfo(DvPathEntry* top, SoNode* root, DvPath*& live, int& lost, SbVec3f& position,
                           SbRotation& orientation, DgNewHierarchy* landscape);

protected:
    void convertCenter(SbVec3f& center, SbVec3f savedPosition, SoPath* path) override;

private:
    DgHierarchyLocationState() = default;

    DgNewHierarchy* _hierarchy = nullptr;  //!< the last landscape asked, not held
};

#endif
