// A mark flag on a hierarchy landscape: its ground point is kept in the
// landscape's fully expanded layout and mapped into the layout seen from
// the current camera at every draw; its width undoes the perspective's
// narrowing.
#ifndef DGHIERARCHYMARKFLAG_H
#define DGHIERARCHYMARKFLAG_H

#include "lib/dg/nodes/DgMarkFlag.h"

class DgHierarchyLocationState;
class DgNewHierarchy;

//! Mark flag on a landscape.
class DgHierarchyMarkFlag : public DgMarkFlag {
    SO_NODE_ABSTRACT_HEADER(DgHierarchyMarkFlag);

public:
    //! Registers "DgHierarchyMarkFlag" under "DgMarkFlag" (once), without an instance function.
    static void initClass();
    //! The flag of location on landscape (its hierarchy is the data top).
    DgHierarchyMarkFlag(DgHierarchyLocationState* location, DgNewHierarchy* landscape);

protected:
    ~DgHierarchyMarkFlag() override;
    void update() override;
    void translateCoordinates(SoPath* path) override;
    float xlocation() override;
    float getFlagWidth() override;
    SbBool getPositionInfo(DvPath*& live, int& lost, SbVec3f& position, SbRotation& orientation) override;

private:
    //! The landscape (checked).
    DgNewHierarchy* landscape() const;

    SoPath* _soPath;  //!< the object's path of the last update (held), or null
};

#endif
