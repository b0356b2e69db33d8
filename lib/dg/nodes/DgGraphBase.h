// A graph base: a base block with a graph standing on it.
// Only what the scene-node foundation uses is declared here; the class's
// own fields and drawing come with its subsystem.
#ifndef DGGRAPHBASE_H
#define DGGRAPHBASE_H

#include <Inventor/nodes/SoSubNode.h>
#include "lib/dg/nodes/DgGraphic.h"

//! A graph base: a base block with a graph standing on it.
class DgGraphBase : public DgGraphic {
    SO_NODE_ABSTRACT_HEADER(DgGraphBase);

public:
    //! The parts of a graph base that a pick can hit.
    enum Part { BASE = 1, GRAPH = 2 };

    //! Registers the class under "DgGraphic" (once).
    static void initClass();

protected:
    DgGraphBase();
    ~DgGraphBase() override;
};

#endif
