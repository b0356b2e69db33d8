// Base of the shape sets: nodes that draw one shape per row of the current
// table at the positions the current layout gives. A picked row becomes a
// path through the set into a member node standing for that row; members
// live only as long as such paths hold them.
#ifndef DGSHAPESET_H
#define DGSHAPESET_H

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

class SoPickedPoint;
class SoRayPickAction;

//! Abstract shape set.
class DgShapeSet : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgShapeSet);

public:
    SoSFVec3f nullPosition;     //!< where a row with a null coordinate stands, when shown
    SoSFBool showNullPosition;  //!< FALSE: such rows are left out

    //! Registers "DgShapeSet" under "Node" (once).
    static void initClass();

    //! The member list (not holding its members), so paths pass through
    //! the set into a member.
    SoChildList* getChildren() const override;

    //! Adds an intersection at point; when the action keeps it, extends
    //! its path into the member for row memberIndex (made when there is
    //! none). Null when the action rejects the point.
    SoPickedPoint* addMember(SoRayPickAction* action, const SbVec3f& point, int memberIndex);
    //! The row of member whichChild.
    int getMemberIndex(int whichChild) const;

protected:
    DgShapeSet();
    ~DgShapeSet() override;

private:
    friend class DgSetMember;
    SoChildList* _memberList;  //!< DgSetMember nodes, without references
};

#endif
