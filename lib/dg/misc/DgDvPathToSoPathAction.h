// Walks a scene graph to find the scene path whose nodes match a data
// path. Node classes register methods that compare their entry with the
// one at getCurIndex, call incIndexCheck on a match (TRUE: the path is
// complete, they terminate the traversal) and otherwise go on to the child
// that stands for the next entry, creating it on the way.
#ifndef DGDVPATHTOSOPATHACTION_H
#define DGDVPATHTOSOPATHACTION_H

#include <Inventor/actions/SoAction.h>
#include <Inventor/actions/SoSubAction.h>

class DvPath;

//! Data path to scene path.
class DgDvPathToSoPathAction : public SoAction {
    SO_ACTION_HEADER(DgDvPathToSoPathAction);

public:
    //! Registers the action type, its elements and default methods (once).
    static void initClass();

    DgDvPathToSoPathAction();
    ~DgDvPathToSoPathAction() override;

    //! The data path to follow (referenced; null allowed); drops any result.
    void setDvPath(DvPath* path);
    DvPath* getDvPath() const { return _dvPath; }        //!< the data path
    unsigned getCurIndex() const { return _curIndex; }  //!< next entry to match

    //! Holds path as the result (referenced; null allowed).
    void setSoPath(SoPath* path);
    //! Holds a node a traversal wants to record (referenced; null allowed).
    void setSearchNode(SoNode* node);
    SoPath* getSoPath() const { return _soPath; }          //!< result, or null
    SoNode* getSearchNode() const { return _searchNode; }  //!< recorded node

    //! Advances to the next entry; TRUE (with the current traversal path
    //! kept as the result) when the whole data path is matched.
    SbBool incIndexCheck();

    //! Ends the traversal (a node that completed the path calls it; the
    //! toolkit keeps it protected).
    using SoAction::setTerminated;

    //! Runs the node's doAction (groups traverse their children).
    static void callDoAction(SoAction* action, SoNode* node);
    //! Does nothing, silently.
    static void noWarningNullAction(SoAction* action, SoNode* node);

protected:
    void beginTraversal(SoNode* node) override;

private:
    SoPath* _soPath;      //!< referenced, or null
    DvPath* _dvPath;      //!< referenced, or null
    uint32_t _curIndex;   //!< next entry of _dvPath to match
    SoNode* _searchNode;  //!< referenced, or null
};

#endif
