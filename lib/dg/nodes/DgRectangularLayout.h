// A layout placing rows at x, y and z from three named number columns,
// each scaled, moved and optionally wrapped around a period.
#ifndef DGRECTANGULARLAYOUT_H
#define DGRECTANGULARLAYOUT_H

#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>

#include "lib/dg/nodes/DgAxisLayout.h"

//! Rectangular layout.
class DgRectangularLayout : public DgAxisLayout {
    SO_NODE_HEADER(DgRectangularLayout);

public:
    SoSFString x;       //!< column for x; empty: none
    SoSFString y;       //!< column for y
    SoSFString z;       //!< column for z
    SoSFVec3f factor;   //!< per-axis multiplier
    SoSFVec3f offset;   //!< per-axis addend
    SoSFVec3f period;   //!< per-axis wrap period; above 0 wraps that axis

    //! Registers "DgRectangularLayout" under "DgAxisLayout" (once).
    static void initClass();
    DgRectangularLayout();

    bool getPositions(DvTable* t, DvColumn** px, DvColumn** py, DvColumn** pz) const override;

protected:
    ~DgRectangularLayout() override;
};

#endif
