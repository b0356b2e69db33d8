// Walks a scene path and collects the data path its data-bearing nodes
// stand for. Node classes register their own methods that append their
// entry (addToPath) and go on to their children; toolkit nodes add nothing.
#ifndef DGSOPATHTODVPATHACTION_H
#define DGSOPATHTODVPATHACTION_H

#include <Inventor/actions/SoAction.h>
#include <Inventor/actions/SoSubAction.h>

class DvPath;
class DvPathEntry;

//! Scene path to data path.
class DgSoPathToDvPathAction : public SoAction {
    SO_ACTION_HEADER(DgSoPathToDvPathAction);

public:
    //! Registers the action type, its elements and default methods (once).
    static void initClass();

    DgSoPathToDvPathAction();
    ~DgSoPathToDvPathAction() override;

    //! Appends entry to the path being built (only while applied to a path).
    void addToPath(DvPathEntry* entry);
    //! The data path of the last traversal (not referenced for the caller);
    //! null when it was not applied to a path.
    DvPath* getDvPath() const { return _dvPath; }

    //! Runs the node's doAction (groups traverse their children).
    static void callDoAction(SoAction* action, SoNode* node);
    //! Does nothing, silently.
    static void noWarningNullAction(SoAction* action, SoNode* node);

protected:
    void beginTraversal(SoNode* node) override;

private:
    DvPath* _dvPath;  //!< referenced, or null
};

#endif
