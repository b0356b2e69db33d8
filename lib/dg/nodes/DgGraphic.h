// Base of the graphics a hierarchy landscape copies for its tree nodes: a
// node with nothing but the place it stands on, which the landscape sets
// on every copy.
#ifndef DGGRAPHIC_H
#define DGGRAPHIC_H

#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

//! A graphic standing on a position.
class DgGraphic : public SoNode {
    SO_NODE_HEADER(DgGraphic);

public:
    SoSFVec3f position;  //!< where the graphic stands

    //! Registers "DgGraphic" under "Node" (once).
    static void initClass();
    DgGraphic();

protected:
    ~DgGraphic() override;
};

#endif
