// A layout placing rows in spherical coordinates: a radius, a latitude and
// a longitude (radians) from named number columns, each scaled and moved;
// the row (r, phi, lambda) stands at
// r (cos phi cos lambda, sin phi, -cos phi sin lambda).
#ifndef DGSPHERICALLAYOUT_H
#define DGSPHERICALLAYOUT_H

#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>

#include "lib/dg/nodes/DgAxisLayout.h"

//! Spherical layout.
class DgSphericalLayout : public DgAxisLayout {
    SO_NODE_HEADER(DgSphericalLayout);

public:
    SoSFString radius;     //!< column for the radius; empty: none
    SoSFString latitude;   //!< column for the latitude
    SoSFString longitude;  //!< column for the longitude
    SoSFVec3f factor;      //!< multipliers of radius, latitude and longitude
    SoSFVec3f offset;      //!< addends of radius, latitude and longitude

    //! Registers "DgSphericalLayout" under "DgAxisLayout" (once).
    static void initClass();
    DgSphericalLayout();

    //! A null radius or latitude nulls x, y and z; a null longitude only
    //! x and z.
    bool getPositions(DvTable* t, DvColumn** px, DvColumn** py, DvColumn** pz) const override;

protected:
    ~DgSphericalLayout() override;
};

#endif
