// Base of the glyph nodes (one data item drawn as a shape).
// Only what the scene-node foundation uses is declared here; the class's
// own fields and drawing come with its subsystem.
#ifndef DGBAR_H
#define DGBAR_H

#include <Inventor/nodes/SoSubNode.h>
#include <Inventor/nodes/SoNode.h>

//! Base of the glyph nodes (one data item drawn as a shape).
class DgBar : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgBar);

public:

    //! Registers the class under "Node" (once).
    static void initClass();

protected:
    DgBar();
    ~DgBar() override;
};

#endif
