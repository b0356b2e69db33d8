// Puts a list of tables into the traversal state: charts below take their
// data from it by index.
#ifndef DGTABLE_H
#define DGTABLE_H

#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/misc/DgMFTable.h"

//! Table list property node.
class DgTable : public SoNode {
    SO_NODE_HEADER(DgTable);

public:
    DgMFTable tables;  //!< the tables (each held); never in scene files

    //! Registers "DgTable" under "Node" and its path-action methods (once).
    static void initClass();
    DgTable();

    //! Makes tables current for the nodes after this one (unless ignored).
    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void callback(SoCallbackAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void pick(SoPickAction* action) override;

protected:
    ~DgTable() override;
};

#endif
