// Base of the layouts that place rows by three coordinates, each from a
// named number column scaled by a factor and moved by an offset.
#ifndef DGAXISLAYOUT_H
#define DGAXISLAYOUT_H

#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgLayout.h"

//! Abstract three-coordinate layout.
class DgAxisLayout : public DgLayout {
    SO_NODE_ABSTRACT_HEADER(DgAxisLayout);

public:
    //! Registers "DgAxisLayout" under "DgLayout" (once).
    static void initClass();

protected:
    DgAxisLayout();
    ~DgAxisLayout() override;

    mutable DgWarnOnce _warnings;  //!< column warnings posted (positions are asked of a const layout)
};

#endif
