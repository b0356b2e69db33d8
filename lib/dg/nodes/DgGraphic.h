// Base of the hierarchy landscape's graphic nodes.
// Only what the scene-node foundation uses is declared here; the class's
// own fields and drawing come with its subsystem.
#ifndef DGGRAPHIC_H
#define DGGRAPHIC_H

#include <Inventor/nodes/SoSubNode.h>
#include <Inventor/nodes/SoNode.h>

//! Base of the hierarchy landscape's graphic nodes.
class DgGraphic : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgGraphic);

public:

    //! Registers the class under "Node" (once).
    static void initClass();

protected:
    DgGraphic();
    ~DgGraphic() override;
};

#endif
