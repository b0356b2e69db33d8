// The one placeholder that takes the place of a removed hidden child while
// later children still exist, so that their indices (and the scene paths
// through them) stay valid. Charts and the hierarchy landscape share it.
#ifndef DGDUMMYNODE_H
#define DGDUMMYNODE_H

#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

class SoChildList;

//! Placeholder node: no fields, affects no state, does nothing.
class DgDummyNode : public SoNode {
    SO_NODE_HEADER(DgDummyNode);

public:
    //! Registers "DgDummyNode" under "Node" (once).
    static void initClass();
    DgDummyNode();

    SbBool affectsState() const override;

protected:
    //! Stops the program: the one instance lives for the process.
    ~DgDummyNode() override;
};

//! The one placeholder (null before dgDummyChildInit).
extern DgDummyNode* theDummyChild;

//! Registers the class and makes theDummyChild, held for the process, on
//! the first call; later calls do nothing.
void dgDummyChildInit();

//! Removes child index of childList: the placeholder takes its place
//! unless it was the last child; then placeholders left at the end go too.
void dgDummyChildRemoveChild(SoChildList* childList, int index);

#endif
