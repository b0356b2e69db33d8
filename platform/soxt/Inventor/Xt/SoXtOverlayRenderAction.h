// Renders an overlay scene in an RGBA window. Mesa has no overlay planes, so
// the overlay is drawn over the normal image and its colour indices are
// looked up in the overlay colour map.
#ifndef SOXT_OVERLAY_RENDER_ACTION_H
#define SOXT_OVERLAY_RENDER_ACTION_H

#include <Inventor/SbColor.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSubAction.h>
#include <Inventor/elements/SoLazyElement.h>

#include <map>
#include <vector>

class SoXtOverlayRenderAction : public SoGLRenderAction {
    SO_ACTION_HEADER(SoXtOverlayRenderAction);

public:
    //! Registers the action with Coin; done by SoXt::init.
    static void initClass();
    explicit SoXtOverlayRenderAction(const SbViewportRegion& region);
    ~SoXtOverlayRenderAction() override;

    //! Sets num colours of the overlay colour map from startIndex on.
    void setColorMap(int startIndex, int num, const SbColor* colors);
    //! The colour of an index; black for indices never set.
    SbColor getColor(int index) const;

    //! Colour storage and packer kept per SoColorIndex node: Coin's lazy
    //! element points into both for the rest of the traversal.
    struct MappedColors {
        std::vector<SbColor> colors;
        SoColorPacker packer;
    };
    MappedColors& getMappedColors(SoNode* node) { return _mapped[node]; }

private:
    std::map<int, SbColor> _colorMap;
    std::map<SoNode*, MappedColors> _mapped;
};

#endif
