// A GL widget that shows a Coin scene through a scene manager: redraws when
// the scene changes (from the sensor queue that SoXt runs), hands X input to
// the scene as Coin events, and draws an overlay scene over the main one.
#ifndef SOXT_RENDER_AREA_H
#define SOXT_RENDER_AREA_H

#include "Inventor/Xt/SoXtEventTranslator.h"
#include "Inventor/Xt/SoXtGLWidget.h"

#include <Inventor/SbColor.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>

class SoGroup;
class SoNode;
class SoSceneManager;
class SoSelection;
class SoXtOverlayRenderAction;

//! Application hook that sees every X event first; TRUE consumes it.
typedef SbBool SoXtRenderAreaEventCB(void* userData, XAnyEvent* event);

class SoXtRenderArea : public SoXtGLWidget {
public:
    SoXtRenderArea(Widget parent = nullptr, const char* name = nullptr,
                   SbBool buildInsideParent = TRUE, SbBool getMouseInput = TRUE,
                   SbBool getKeyboardInput = TRUE);
    ~SoXtRenderArea() override;

    //! The scene drawn; the render area references it. The scene manager's
    //! root is a group of the render area's own holding the scene, so paths
    //! picked in it begin with that group, and a scene dropped here is cut
    //! from every path still held through it (nothing it holds on itself
    //! keeps it alive).
    virtual void setSceneGraph(SoNode* newScene);
    virtual SoNode* getSceneGraph();
    //! The overlay scene, drawn after the main one with the depth buffer cleared.
    void setOverlaySceneGraph(SoNode* newScene);
    SoNode* getOverlaySceneGraph();
    //! Colours looked up by the overlay's SoColorIndex nodes.
    void setOverlayColorMap(int startIndex, int num, const SbColor* colors);
    //! Background colour of the main scene.
    void setBackgroundColor(const SbColor& color);
    const SbColor& getBackgroundColor() const;
    //! The viewport used for rendering and events.
    void setViewportRegion(const SbViewportRegion& newRegion);
    const SbViewportRegion& getViewportRegion() const;
    //! Transparency handling of the render action.
    void setTransparencyType(SoGLRenderAction::TransparencyType type);
    SoGLRenderAction::TransparencyType getTransparencyType() const;
    //! Whether the window is cleared before a render.
    void setClearBeforeRender(SbBool trueOrFalse) { _clearBeforeRender = trueOrFalse; }
    SbBool isClearBeforeRender() const { return _clearBeforeRender; }
    //! Whether the overlay is drawn after the main scene.
    void setClearBeforeOverlayRender(SbBool trueOrFalse) { _clearBeforeOverlay = trueOrFalse; }
    SbBool isClearBeforeOverlayRender() const { return _clearBeforeOverlay; }
    //! Whether scene changes schedule a redraw.
    void setAutoRedraw(SbBool trueOrFalse);
    SbBool isAutoRedraw() const { return _autoRedraw; }
    //! Priority of the redraw sensor.
    void setRedrawPriority(uint32_t priority);
    uint32_t getRedrawPriority() const;
    static uint32_t getDefaultRedrawPriority();
    //! Draws now.
    void render() { redraw(); }
    //! Draws a frame for a change of the overlay alone. The scene is drawn
    //! again beneath it, but this is not a normal redraw: the scene's nodes
    //! see isOverlayOnlyRedraw() during it, as the normal planes of a
    //! window with overlay planes would be left as they were.
    void renderOverlay();
    //! Draws at the next pass of the sensor queue.
    void scheduleRedraw();
    void scheduleOverlayRedraw();
    //! TRUE while a render area draws a frame for its overlay alone.
    static SbBool isOverlayOnlyRedraw();
    //! Redraws whenever the selection changes.
    void redrawOnSelectionChange(SoSelection* s);
    void redrawOverlayOnSelectionChange(SoSelection* s) { redrawOnSelectionChange(s); }
    //! Application hook for raw X events.
    void setEventCallback(SoXtRenderAreaEventCB* func, void* user = nullptr);
    //! The scene manager of the main scene and of the overlay.
    void setSceneManager(SoSceneManager* manager);
    SoSceneManager* getSceneManager() const { return _sceneManager; }
    SoSceneManager* getOverlaySceneManager() const { return _overlayManager; }
    //! The render action of the main scene; null restores the render area's own.
    //! An application's action stays the application's to delete.
    void setGLRenderAction(SoGLRenderAction* action);
    SoGLRenderAction* getGLRenderAction() const;
    SoGLRenderAction* getOverlayGLRenderAction() const;
    //! Sends a Coin event to the scene as if it came from the window.
    SbBool sendSoEvent(const SoEvent* event);
    //! Number of completed renders of the main scene, for tests and statistics.
    unsigned long getRenderCount() const { return _renderCount; }

protected:
    SoXtRenderArea(Widget parent, const char* name, SbBool buildInsideParent, SbBool getMouseInput,
                   SbBool getKeyboardInput, SbBool buildNow);
    //! Makes the context current, draws the scene and the overlay, ends the frame.
    void redraw() override;
    //! Draws the scene with the scene manager (context already current).
    virtual void actualRedraw();
    //! One pass of the scene manager's render, clearing what is asked.
    void renderScene(SbBool clearWindow, SbBool clearDepth);
    //! Draws the overlay scene over the image (context already current).
    virtual void actualOverlayRedraw();
    void processEvent(XAnyEvent* event) override;
    void initGraphic() override;
    void sizeChanged(const SbVec2s& newSize) override;
    void widgetChanged(Widget newWidget) override;
    void afterRealizeHook() override;
    const char* getDefaultWidgetName() const override { return "SoXtRenderArea"; }
    //! Lets the application's event callback see the event; TRUE when it consumed it.
    SbBool invokeAppCB(XAnyEvent* event);
    //! Translates an X event into a Coin event (null when it has none).
    const SoEvent* translateEvent(XAnyEvent* event);

private:
    void constructorCommon(SbBool getMouseInput, SbBool getKeyboardInput, SbBool buildNow);
    //! The scene under the scene holder (what setSceneGraph last gave).
    SoNode* heldScene() const;
    static void renderCB(void* user, SoSceneManager* manager);
    static void overlayRenderCB(void* user, SoSceneManager* manager);
    static void selectionChangeCB(void* user, SoSelection* selection);

    SoSceneManager* _sceneManager = nullptr;
    //! Root of the main scene manager; its one child is the scene shown.
    SoGroup* _sceneHolder = nullptr;
    SoSceneManager* _overlayManager = nullptr;
    //! Root of the overlay manager: an unlit light model, then the overlay.
    SoGroup* _overlayHolder = nullptr;
    SoXtOverlayRenderAction* _overlayAction = nullptr;
    SoGLRenderAction* _defaultAction = nullptr;
    SbBool _clearBeforeRender = TRUE;
    SbBool _clearBeforeOverlay = TRUE;
    SbBool _autoRedraw = TRUE;
    SoXtRenderAreaEventCB* _appEventCB = nullptr;
    void* _appEventData = nullptr;
    SoXtEventTranslator _translator;
    SoSelection* _selection = nullptr;
    unsigned long _renderCount = 0;
    bool _inRedraw = false;
    //! Set during renderOverlay (all drawing runs on the toolkit's thread).
    static bool s_overlayOnlyRedraw;
};

#endif
