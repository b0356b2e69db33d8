// A layout placing rows in cylindrical coordinates: a radius, a height
// along y and an angle (radians) from named number columns, each scaled
// and moved; the row (r, y, a) stands at (r cos a, y, -r sin a).
#ifndef DGCYLINDRICALLAYOUT_H
#define DGCYLINDRICALLAYOUT_H

#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>

#include "lib/dg/nodes/DgAxisLayout.h"

//! Cylindrical layout.
class DgCylindricalLayout : public DgAxisLayout {
    SO_NODE_HEADER(DgCylindricalLayout);

public:
    SoSFString radius;  //!< column for the radius; empty: none
    SoSFString y;       //!< column for the height
    SoSFString angle;   //!< column for the angle
    SoSFVec3f factor;   //!< multipliers of radius, height and angle
    SoSFVec3f offset;   //!< addends of radius, height and angle

    //! Registers "DgCylindricalLayout" under "DgAxisLayout" (once).
    static void initClass();
    DgCylindricalLayout();

    bool getPositions(DvTable* t, DvColumn** px, DvColumn** py, DvColumn** pz) const override;

protected:
    ~DgCylindricalLayout() override;
};

#endif
