// Base of the layouts: group nodes that tell the shape sets below them
// where each table row goes. While its children are traversed a layout is
// the current one in the traversal state; a shape set asks it for the x, y
// and z position columns of the current table.
#ifndef DGLAYOUT_H
#define DGLAYOUT_H

#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSubNode.h>

class DvColumn;
class DvTable;

//! Abstract layout group.
class DgLayout : public SoGroup {
    SO_NODE_ABSTRACT_HEADER(DgLayout);

public:
    //! Registers "DgLayout" under "Group" (once).
    static void initClass();

    //! Makes this layout current for its children, then traverses them.
    void GLRender(SoGLRenderAction* action) override;
    void callback(SoCallbackAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;

    //! The positions of t's rows: each out-column (count 0) is a column
    //! of t or a new number column of its row count. False, with the three
    //! null, when t has no rows or (warned once) a named column does not fit.
    virtual bool getPositions(DvTable* t, DvColumn** x, DvColumn** y, DvColumn** z) const = 0;

protected:
    DgLayout();
    ~DgLayout() override;
};

#endif
