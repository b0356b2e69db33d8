// The override nodes a viewer puts in front of the scene to draw it in its
// still or interactive draw style (lines, points, boxes, no texture, low
// complexity).
#ifndef SOXT_VIEWER_DRAW_STYLE_H
#define SOXT_VIEWER_DRAW_STYLE_H

#include "Inventor/Xt/viewers/SoXtViewer.h"

class SoComplexity;
class SoDrawStyle;
class SoBaseColor;
class SoLightModel;
class SoPolygonOffset;
class SoSwitch;
class SoTexture2;

class SoXtViewerDrawStyle {
public:
    SoXtViewerDrawStyle();
    ~SoXtViewerDrawStyle();
    //! The switch to place in front of the scene.
    SoSwitch* getRoot() const { return _root; }
    //! Sets the nodes up for one draw style (VIEW_AS_IS switches them off).
    void apply(SoXtViewer::DrawStyle style);
    //! Hidden lines take two passes: 1 fills the faces in the background
    //! colour, pushed back in depth; 2 draws the lines. Changes notify nobody.
    void setHiddenLinePass(int pass, const SbColor& background);

private:
    SoSwitch* _root;
    SoDrawStyle* _drawStyle;
    SoLightModel* _lightModel;
    SoComplexity* _complexity;
    SoTexture2* _texture;
    SoBaseColor* _baseColor;
    SoPolygonOffset* _polygonOffset;
};

#endif
