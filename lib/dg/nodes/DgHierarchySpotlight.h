// A spotlight over a hierarchy landscape: its records hold x in the
// landscape's fully expanded layout, and every draw maps them into the
// layout seen from the current camera, so a beam follows its block as the
// visible depth changes.
#ifndef DGHIERARCHYSPOTLIGHT_H
#define DGHIERARCHYSPOTLIGHT_H

#include <Inventor/fields/SoSFNode.h>

#include "lib/dg/nodes/DgSpotlight.h"

class DgNewHierarchy;

//! Spotlight following a landscape's coordinates.
class DgHierarchySpotlight : public DgSpotlight {
    SO_NODE_HEADER(DgHierarchySpotlight);

public:
    SoSFNode hierarchy;  //!< the DgNewHierarchy whose coordinates the beams follow

    //! Registers "DgHierarchySpotlight" under "DgSpotlight" (once).
    static void initClass();
    DgHierarchySpotlight();
    explicit DgHierarchySpotlight(int nChildren);

    void addPath(SoPath* path) override;
    void recompute() override;

protected:
    ~DgHierarchySpotlight() override;
    float xctr(const __DgSpotlightNodeCoord& record, int index) override;

private:
    //! The landscape (checked), or null.
    DgNewHierarchy* landscape() const;
    //! record's x seen from the camera, moved into the fully expanded layout.
    void expand(DgNewHierarchy* h, int index, SoPath* path);
};

#endif
