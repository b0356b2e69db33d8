// Puts one table row (a summary row of a data hierarchy) into the
// traversal state for the blocks below to read.
#ifndef DGTABLESUMMARY_H
#define DGTABLESUMMARY_H

#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/misc/DgSFTableRow.h"

//! Summary row property node.
class DgTableSummary : public SoNode {
    SO_NODE_HEADER(DgTableSummary);

public:
    DgSFTableRow tableSummary;  //!< the row (not held), or null; never in scene files

    //! Registers "DgTableSummary" under "Node" and its path and VRML
    //! methods (once).
    static void initClass();
    DgTableSummary();

    //! Makes the row current (null: no row) unless the field is ignored.
    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void callback(SoCallbackAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void pick(SoPickAction* action) override;

protected:
    ~DgTableSummary() override;
};

#endif
