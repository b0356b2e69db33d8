// A GL render action that, after drawing a scene, draws a wire box around
// every object its selection node holds as selected, through a small box
// scene of its own (so the scene graph is not changed for the feedback).
#ifndef DGBOXHIGHLIGHTRENDERACTION_H
#define DGBOXHIGHLIGHTRENDERACTION_H

#include <Inventor/SbColor.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSubAction.h>

class SoBaseColor;
class SoCube;
class SoDrawStyle;
class SoLightModel;
class SoMatrixTransform;
class SoSeparator;
class SoTexture2;
class SoTranslation;

//! Render action with wire boxes around the selection.
class DgBoxHighlightRenderAction : public SoGLRenderAction {
    SO_ACTION_HEADER(DgBoxHighlightRenderAction);

public:
    //! Registers the action type (once).
    static void initClass();

    //! For a 1 x 1 viewport.
    DgBoxHighlightRenderAction();
    //! For the given viewport.
    explicit DgBoxHighlightRenderAction(const SbViewportRegion& region);
    ~DgBoxHighlightRenderAction() override;

    //! Draws the scene, then a box around each selected path.
    void apply(SoNode* root) override;
    //! Draws only (no boxes).
    void apply(SoPath* path) override;
    //! Draws only (no boxes).
    void apply(const SoPathList& pathList, SbBool obeysRules = FALSE) override;

    void setColor(const SbColor& color);   //!< box colour (default red)
    const SbColor& getColor();             //!< box colour
    void setLinePattern(unsigned short pattern);  //!< default 0xffff
    unsigned short getLinePattern();               //!< line pattern
    void setLineWidth(float width);        //!< default 3
    float getLineWidth();                  //!< line width

    //! Fits the box scene to the bounding box of path.
    void updateBbox(SoPath* path);

private:
    void constructorCommon();

    SoSeparator* _boxRoot;                //!< referenced: keeps the box scene
    SoLightModel* _lightModel;            //!< base colour only, override
    SoBaseColor* _boxColor;               //!< one colour, override
    SoDrawStyle* _drawStyle;              //!< lines, width, pattern, override
    SoTexture2* _noTexture;               //!< no image, override
    SoTranslation* _boxTranslation;       //!< the box's centre
    SoMatrixTransform* _boxTransform;     //!< the box's transform
    SoCube* _box;                         //!< the box's size
    SoPath* _selectionPath;               //!< root to selection node, referenced
};

#endif
