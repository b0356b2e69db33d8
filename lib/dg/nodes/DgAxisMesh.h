// A reference mesh over three axes, each spanning first to last in
// nIntervals steps. Per axis k it draws the family of lines (or arcs) that
// runs along k, at every grid position of the two other axes, unless
// nIntervals[k] or lines[k] is not above 0.
#ifndef DGAXISMESH_H
#define DGAXISMESH_H

#include <Inventor/SbBox3f.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <vector>

#include "lib/dg/nodes/DgMesh.h"

class SoGLRenderAction;
class SoGetBoundingBoxAction;

//! Abstract mesh over three axes.
class DgAxisMesh : public DgMesh {
    SO_NODE_ABSTRACT_HEADER(DgAxisMesh);

public:
    SoSFVec3f first;       //!< start of each axis's range
    SoSFVec3f last;        //!< end of each axis's range
    SoSFVec3f nIntervals;  //!< intervals of each axis (need not be whole)
    SoSFVec3f lines;       //!< a family is drawn only when its entry is above 0

    //! Registers "DgAxisMesh" under "DgMesh" (once).
    static void initClass();

protected:
    DgAxisMesh();
    ~DgAxisMesh() override;

    //! The grid positions of the three axes into the shared scratch (axis 2
    //! an angle when angular); false, with a warning once, when an axis has
    //! too many: then nothing is drawn.
    bool positions(bool angular, const std::vector<float>*& p0, const std::vector<float>*& p1,
                   const std::vector<float>*& p2);
    //! True when the family along axis k is drawn.
    bool familyOn(int k) const;
    //! Extends action's box by box and centres it there.
    static void extendBy(SoGetBoundingBoxAction* action, const SbBox3f& box);

private:
    bool _warned = false;  //!< an axis with too many positions was reported
};

#endif
