// Stands for one hierarchy table in scene paths through a hierarchy
// landscape: a group whose only child is that table's graphic. It lives in
// the landscape's hidden children as long as some scene path holds it and
// takes itself out of them when the last one lets go.
#ifndef DGNEWHIERARCHYPATHENTRY_H
#define DGNEWHIERARCHYPATHENTRY_H

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/misc/DgSFTable.h"

class DgDvPathToSoPathAction;
class DgNewHierarchy;
class DgSoPathToDvPathAction;

//! Path entry of a landscape's tree node.
class DgNewHierarchyPathEntry : public SoGroup {
    SO_NODE_HEADER(DgNewHierarchyPathEntry);

public:
    DgSFTable table;  //!< the hierarchy table the entry stands for

    //! Registers "DgNewHierarchyPathEntry" under "Group" and its path methods (once).
    static void initClass();
    DgNewHierarchyPathEntry();

    DgNewHierarchy* getOwner() const { return _owner; }      //!< the landscape listing it, or null
    void setOwner(DgNewHierarchy* owner) { _owner = owner; }  //!< not referenced

    static void soPathToDvPathCB(SoAction* action, SoNode* node);
    static void dvPathToSoPathCB(SoAction* action, SoNode* node);

protected:
    ~DgNewHierarchyPathEntry() override;
    //! Leaves the owner's hidden children before it goes.
    void destroy() override;

private:
    void soPathToDvPath(DgSoPathToDvPathAction* action);
    void dvPathToSoPath(DgDvPathToSoPathAction* action);

    DgNewHierarchy* _owner;
};

#endif
