// Stands for one picked row of a shape set in scene paths. Made only by
// its set (so registered without an instance function: a scene file
// cannot make one); it sits in the set's member list without a reference
// and leaves it when the last path holding it goes.
#ifndef DGSETMEMBER_H
#define DGSETMEMBER_H

#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

class DgShapeSet;

//! A shape set's member for one row.
class DgSetMember : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgSetMember);

public:
    //! Registers "DgSetMember" under "Node" without an instance function (once).
    static void initClass();
    //! The member for row index of set, appended to its member list.
    DgSetMember(int index, DgShapeSet* set);

    int index() const { return _index; }  //!< the table row

protected:
    ~DgSetMember() override;
    //! Leaves the set's member list, then goes.
    void destroy() override;

private:
    friend class DgShapeSet;
    int _index;        //!< table row, -1 when unset
    DgShapeSet* _set;  //!< the set (null once it has gone)
};

#endif
