// A shape set drawing an axis-aligned cube per row, centred on the row's
// position with an edge from its size, in one fixed colour; rows with a
// null size are drawn as wire cubes. All cubes go through one shared
// immediate-mode drawer in as few quad batches as possible; picking tests
// the ray against each counted row's cube.
#ifndef DGCUBESET_H
#define DGCUBESET_H

#include <Inventor/SbBox3f.h>

#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgSimpleShapeSet.h"

class DvTable;

//! Cube shape set.
class DgCubeSet : public DgSimpleShapeSet {
    SO_NODE_HEADER(DgCubeSet);

public:
    //! Registers "DgCubeSet" under "DgSimpleShapeSet" (once).
    static void initClass();
    DgCubeSet();

    //! False: a set changes no state for the nodes after it.
    SbBool affectsState() const override;
    void GLRender(SoGLRenderAction* action) override;
    void rayPick(SoRayPickAction* action) override;
    //! The largest cube around the origin (and around nullPosition when
    //! such rows are shown).
    SbBox3f maxBox(DvTable* t);

protected:
    ~DgCubeSet() override;

private:
    DgWarnOnce _warnings;       //!< column warnings posted
    bool _warnedPlace = false;  //!< a missing table or layout was reported
};

#endif
