// A shape set whose shapes are sized by a named number column: a value v
// gives the size sqrt(v x sizeFactor + sizeOffset).
#ifndef DGSIMPLESHAPESET_H
#define DGSIMPLESHAPESET_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>

#include "lib/dg/nodes/DgShapeSet.h"

//! Abstract sized shape set.
class DgSimpleShapeSet : public DgShapeSet {
    SO_NODE_ABSTRACT_HEADER(DgSimpleShapeSet);

public:
    SoSFString colors;     //!< name of a number column (shapes keep one colour)
    SoSFString sizes;      //!< name of the number column sizing the shapes
    SoSFFloat sizeFactor;  //!< multiplies a size value
    SoSFFloat sizeOffset;  //!< added after the factor

    //! Registers "DgSimpleShapeSet" under "DgShapeSet" (once).
    static void initClass();

protected:
    DgSimpleShapeSet();
    ~DgSimpleShapeSet() override;
};

#endif
