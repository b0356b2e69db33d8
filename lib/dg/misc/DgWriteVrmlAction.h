// The traversal that exports a scene as VRML 2.0 text: a callback action
// carrying the output stream. The action writes nothing itself; the nodes
// with a VRML form append their text when the traversal reaches them.
#ifndef DGWRITEVRMLACTION_H
#define DGWRITEVRMLACTION_H

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSubAction.h>

#include <fstream>

//! Callback action with an output stream for VRML writers.
class DgWriteVrmlAction : public SoCallbackAction {
    SO_ACTION_HEADER(DgWriteVrmlAction);

public:
    //! Registers the action type (once); nodes add their own methods.
    static void initClass();

    //! An action without a stream (writing nodes skip their text).
    DgWriteVrmlAction();
    //! An action writing to out, which must stay open while it is applied.
    explicit DgWriteVrmlAction(std::ofstream& out);
    ~DgWriteVrmlAction() override;

    //! The stream writing nodes append to; null without one.
    std::ofstream* getStream() const { return _out; }

    //! Runs the node's doAction (for nodes whose children must be reached).
    static void callDoAction(SoAction* action, SoNode* node);
    //! Writes "no warning" to standard error and nothing else.
    static void noWarningNullAction(SoAction* action, SoNode* node);

private:
    std::ofstream* _out;  //!< not owned, or null
};

#endif
