// A backdrop: a floor and a back wall meeting at a horizon line, shaded by
// four corner colours the user gives through the material or baseColor
// part, drawn without depth testing so that it covers what came before and
// everything drawn after it shows in front. Placed and sized through the
// transform part; never picked.
#ifndef DGSKYGROUNDKIT_H
#define DGSKYGROUNDKIT_H

#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

//! Sky and ground backdrop kit.
class DgSkyGroundKit : public SoBaseKit {
    SO_KIT_HEADER(DgSkyGroundKit);

    SO_KIT_CATALOG_ENTRY_HEADER(topSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(transform);
    SO_KIT_CATALOG_ENTRY_HEADER(matBinding);
    SO_KIT_CATALOG_ENTRY_HEADER(material);
    SO_KIT_CATALOG_ENTRY_HEADER(baseColor);
    SO_KIT_CATALOG_ENTRY_HEADER(shapeHints);
    SO_KIT_CATALOG_ENTRY_HEADER(coordinates);
    SO_KIT_CATALOG_ENTRY_HEADER(tstrip);

public:
    //! Registers "DgSkyGroundKit" under "BaseKit" (once; after the node
    //! kits are set up).
    static void initClass();
    DgSkyGroundKit();

    //! False: the parts' state stays inside topSeparator.
    SbBool affectsState() const override;
    //! Draws the parts with depth testing off, then turns it on.
    void GLRender(SoGLRenderAction* action) override;
    //! Nothing: the backdrop is never picked.
    void rayPick(SoRayPickAction* action) override;

protected:
    ~DgSkyGroundKit() override;
};

#endif
