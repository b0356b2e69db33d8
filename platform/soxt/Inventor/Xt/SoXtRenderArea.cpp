/*
 * Keeps two scene managers, one for the main scene and one for the overlay, and draws both into
 * the same GL window within one frame. A manager's render callback leads to redraw(), which checks
 * that the window can be drawn, makes the context current, renders the main scene and then the
 * overlay, and ends the frame. Each manager's root is a holder group made here with the
 * application's scene hung beneath it, so scenes are exchanged without changing the root. X events
 * go to the application's callback first and then, translated, to the main scene manager.
 */
#include "Inventor/Xt/SoXtRenderArea.h"

#include "Inventor/Xt/SoXt.h"
#include "Inventor/Xt/SoXtOverlayRenderAction.h"

#include <Inventor/SoSceneManager.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoSelection.h>
#include <Xm/Xm.h>
#include <cstdio>

bool SoXtRenderArea::s_overlayOnlyRedraw = false;

SoXtRenderArea::SoXtRenderArea(Widget parent, const char* name, SbBool buildInsideParent,
                               SbBool getMouseInput, SbBool getKeyboardInput)
    : SoXtGLWidget(parent, name, buildInsideParent,
                   SO_GLX_RGB | SO_GLX_DOUBLE | SO_GLX_ZBUFFER, FALSE)
{
    constructorCommon(getMouseInput, getKeyboardInput, TRUE);
}

SoXtRenderArea::SoXtRenderArea(Widget parent, const char* name, SbBool buildInsideParent,
                               SbBool getMouseInput, SbBool getKeyboardInput, SbBool buildNow)
    : SoXtGLWidget(parent, name, buildInsideParent,
                   SO_GLX_RGB | SO_GLX_DOUBLE | SO_GLX_ZBUFFER, FALSE)
{
    // With buildNow FALSE the widget is left to the derived constructor: virtual calls made while
    // this one runs would not reach the derived class's overrides.
    constructorCommon(getMouseInput, getKeyboardInput, buildNow);
}

void SoXtRenderArea::constructorCommon(SbBool getMouseInput, SbBool getKeyboardInput,
                                       SbBool buildNow)
{
    setClassName("SoXtRenderArea");
    _sceneManager = new SoSceneManager;
    _sceneHolder = new SoGroup;
    // This reference keeps the holder alive when a scene manager lets go of it, as in
    // setSceneManager; the destructor gives it back.
    _sceneHolder->ref();
    _sceneManager->setSceneGraph(_sceneHolder);
    // The 400 by 400 region is only a start value; sizeChanged puts the real size in through the
    // managers.
    _defaultAction = new SoGLRenderAction(SbViewportRegion(400, 400));
    _sceneManager->setGLRenderAction(_defaultAction);
    _sceneManager->setRenderCallback(renderCB, this);
    _overlayAction = new SoXtOverlayRenderAction(SbViewportRegion(400, 400));
    _overlayManager = new SoSceneManager;
    // Overlay planes hold colour indices, never lit: neither is the overlay.
    _overlayHolder = new SoGroup;
    _overlayHolder->ref();
    SoLightModel* unlit = new SoLightModel;
    unlit->model = SoLightModel::BASE_COLOR;
    // The light model has to come first so that its setting reaches the overlay scene. It is child
    // 0, and the overlay accessors count on the scene being child 1.
    _overlayHolder->addChild(unlit);
    _overlayManager->setSceneGraph(_overlayHolder);
    _overlayManager->setGLRenderAction(_overlayAction);
    _overlayManager->setRenderCallback(overlayRenderCB, this);
    _sceneManager->activate();
    _overlayManager->activate();
    // The managers have to exist before the widget is built, because the initGraphic and
    // sizeChanged overrides use them without a null check.
    if (buildNow)
        setBaseWidget(buildWidget(getParentWidget()));
    EventMask mask = EnterWindowMask | LeaveWindowMask;
    if (getMouseInput)
        mask |= ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (getKeyboardInput)
        mask |= KeyPressMask | KeyReleaseMask;
    setEventMask(mask);
}

SoXtRenderArea::~SoXtRenderArea()
{
    // Takes the callback off the selection and drops the reference; a selection that outlives this
    // object would otherwise call into freed memory.
    redrawOnSelectionChange(nullptr);
    // The managers release the scenes; Coin's caches of this window are
    // freed when the contexts go (base class).
    delete _sceneManager;
    // The managers go before the actions they point to, and the holders last, once the managers
    // have dropped their own references.
    delete _overlayManager;
    delete _overlayAction;
    delete _defaultAction;
    _sceneHolder->unref();
    _overlayHolder->unref();
}

void SoXtRenderArea::setSceneGraph(SoNode* newScene)
{
    // The same scene given again must skip the removal: the holder may have the only reference,
    // and the scene would be freed before it could be added back.
    if (newScene != heldScene()) {
        // Removing the old scene from a group truncates the paths held
        // through it (Coin audits them): a node of the scene that keeps a
        // picked path (the locate highlight) no longer holds the scene.
        _sceneHolder->removeAllChildren();
        if (newScene)
            _sceneHolder->addChild(newScene);
    }
    scheduleRedraw();
}

SoNode* SoXtRenderArea::getSceneGraph()
{
    return heldScene();
}

SoNode* SoXtRenderArea::heldScene() const
{
    return _sceneHolder->getNumChildren() > 0 ? _sceneHolder->getChild(0) : nullptr;
}

void SoXtRenderArea::setOverlaySceneGraph(SoNode* newScene)
{
    if (newScene != getOverlaySceneGraph()) {
        if (_overlayHolder->getNumChildren() > 1)
            _overlayHolder->removeChild(1);
        if (newScene)
            _overlayHolder->addChild(newScene);
    }
    scheduleOverlayRedraw();
}

SoNode* SoXtRenderArea::getOverlaySceneGraph()
{
    return _overlayHolder->getNumChildren() > 1 ? _overlayHolder->getChild(1) : nullptr;
}

void SoXtRenderArea::setOverlayColorMap(int startIndex, int num, const SbColor* colors)
{
    _overlayAction->setColorMap(startIndex, num, colors);
    // The colour map is not part of the scene graph, so changing it notifies no manager and the
    // redraw has to be asked for.
    scheduleOverlayRedraw();
}

void SoXtRenderArea::setBackgroundColor(const SbColor& color)
{
    _sceneManager->setBackgroundColor(color);
    scheduleRedraw();
}

const SbColor& SoXtRenderArea::getBackgroundColor() const
{
    return _sceneManager->getBackgroundColor();
}

void SoXtRenderArea::setViewportRegion(const SbViewportRegion& newRegion)
{
    _sceneManager->setViewportRegion(newRegion);
    _overlayManager->setViewportRegion(newRegion);
    // One request is enough for both regions, since redraw() draws the overlay after the main
    // scene.
    scheduleRedraw();
}

const SbViewportRegion& SoXtRenderArea::getViewportRegion() const
{
    return _sceneManager->getViewportRegion();
}

void SoXtRenderArea::setTransparencyType(SoGLRenderAction::TransparencyType type)
{
    _sceneManager->getGLRenderAction()->setTransparencyType(type);
    scheduleRedraw();
}

SoGLRenderAction::TransparencyType SoXtRenderArea::getTransparencyType() const
{
    return _sceneManager->getGLRenderAction()->getTransparencyType();
}

void SoXtRenderArea::setAutoRedraw(SbBool trueOrFalse)
{
    _autoRedraw = trueOrFalse;
    // Without a render callback Coin's manager schedules nothing.
    _sceneManager->setRenderCallback(trueOrFalse ? renderCB : nullptr, this);
    _overlayManager->setRenderCallback(trueOrFalse ? overlayRenderCB : nullptr, this);
    // Catches up with changes made while no callback was set. It has to follow the
    // setRenderCallback calls, as a request without a callback is lost. render() draws in either
    // setting.
    if (trueOrFalse)
        scheduleRedraw();
}

void SoXtRenderArea::setRedrawPriority(uint32_t priority)
{
    _sceneManager->setRedrawPriority(priority);
    _overlayManager->setRedrawPriority(priority);
}

uint32_t SoXtRenderArea::getRedrawPriority() const
{
    return _sceneManager->getRedrawPriority();
}

uint32_t SoXtRenderArea::getDefaultRedrawPriority()
{
    return SoSceneManager::getDefaultRedrawPriority();
}

void SoXtRenderArea::scheduleRedraw()
{
    _sceneManager->scheduleRedraw();
}

void SoXtRenderArea::scheduleOverlayRedraw()
{
    _overlayManager->scheduleRedraw();
}

SbBool SoXtRenderArea::isOverlayOnlyRedraw()
{
    return s_overlayOnlyRedraw ? TRUE : FALSE;
}

void SoXtRenderArea::redrawOnSelectionChange(SoSelection* s)
{
    if (_selection) {
        _selection->removeChangeCallback(selectionChangeCB, this);
        _selection->unref();
    }
    _selection = s;
    if (_selection) {
        // The reference keeps the node alive for as long as the callback is registered, so the
        // removal above works on a live selection.
        _selection->ref();
        _selection->addChangeCallback(selectionChangeCB, this);
    }
}

void SoXtRenderArea::selectionChangeCB(void* user, SoSelection*)
{
    static_cast<SoXtRenderArea*>(user)->scheduleRedraw();
}

void SoXtRenderArea::setEventCallback(SoXtRenderAreaEventCB* func, void* user)
{
    _appEventCB = func;
    _appEventData = user;
}

// The render area takes over the manager given: it is deleted here when the next one replaces it,
// or in the destructor.
void SoXtRenderArea::setSceneManager(SoSceneManager* manager)
{
    // Going on with the current manager would delete it below and then use it.
    if (!manager || manager == _sceneManager)
        return;
    // The render area shows the manager's scene, under its own root.
    SoNode* scene = manager->getSceneGraph();
    // A manager already rooted at this holder would otherwise have the holder added as its own
    // child, a cycle that traversal could not leave.
    if (scene == _sceneHolder)
        scene = heldScene();
    // Holds the scene while the old manager is deleted and the new one changes its root, either of
    // which may drop the last other reference.
    if (scene)
        scene->ref();
    delete _sceneManager;
    _sceneManager = manager;
    _sceneManager->setSceneGraph(_sceneHolder);
    // The qualified name skips overrides in derived classes, so this only exchanges the scene
    // under the holder.
    SoXtRenderArea::setSceneGraph(scene);
    if (scene)
        scene->unref();
    _sceneManager->setRenderCallback(_autoRedraw ? renderCB : nullptr, this);
    _sceneManager->setViewportRegion(SbViewportRegion(getGlxSize()));
    _sceneManager->activate();
    scheduleRedraw();
}

void SoXtRenderArea::setGLRenderAction(SoGLRenderAction* action)
{
    // Null goes back to the render area's own action; another action stays
    // the application's to delete.
    if (!action)
        action = _defaultAction;
    // Read before the exchange: the new action comes with a viewport of its own and has to take
    // over the one in use.
    SbViewportRegion region = _sceneManager->getViewportRegion();
    _sceneManager->setGLRenderAction(action);
    if (action)
        action->setViewportRegion(region);
    scheduleRedraw();
}

SoGLRenderAction* SoXtRenderArea::getGLRenderAction() const
{
    return _sceneManager->getGLRenderAction();
}

SoGLRenderAction* SoXtRenderArea::getOverlayGLRenderAction() const
{
    return _overlayAction;
}

SbBool SoXtRenderArea::sendSoEvent(const SoEvent* event)
{
    // translateEvent gives null for an X event without a Coin counterpart; that counts as not
    // handled.
    return event ? _sceneManager->processEvent(event) : FALSE;
}

void SoXtRenderArea::renderCB(void* user, SoSceneManager*)
{
    static_cast<SoXtRenderArea*>(user)->redraw();
}

void SoXtRenderArea::overlayRenderCB(void* user, SoSceneManager*)
{
    static_cast<SoXtRenderArea*>(user)->renderOverlay();
}

void SoXtRenderArea::renderOverlay()
{
    // Without overlay planes the scene is drawn again under the new
    // overlay; its nodes are told that this frame keeps the normal image
    // (a locate highlight stays and is drawn again).
    s_overlayOnlyRedraw = true;
    redraw();
    // The flag is shared by all render areas, so it is cleared at once, also when redraw()
    // returned early without drawing.
    s_overlayOnlyRedraw = false;
}

void SoXtRenderArea::redraw()
{
    // A node or callback may ask for a drawing while a frame is being rendered. Such a nested
    // request is dropped, not queued.
    if (_inRedraw)
        return;
    Widget w = getNormalWidget();
    // Before realization there is no X window to ask about or draw in; afterRealizeHook asks for a
    // frame once there is one.
    if (!w || !XtIsRealized(w))
        return;
    XWindowAttributes attrs;
    // IsViewable means that the window and all its ancestors are mapped, so a frame for a hidden
    // window is skipped.
    if (!XGetWindowAttributes(XtDisplay(w), XtWindow(w), &attrs) || attrs.map_state != IsViewable)
        return;
    if (!glxMakeCurrent())
        return;
    // Set only after the last early return, as a return with the flag set would block all later
    // redraws.
    _inRedraw = true;
    bool toFront = isDoubleBuffer() && isDrawToFrontBufferEnable() && isExposeRedraw();
    if (toFront)
        glDrawBuffer(GL_FRONT);
    actualRedraw();
    actualOverlayRedraw();
    // A frame drawn straight to the front buffer needs no swap, only a flush. The back buffer then
    // becomes the target again for the next frame.
    if (toFront) {
        glFlush();
        glDrawBuffer(GL_BACK);
    } else {
        glxSwapBuffers();
    }
    // Frames given up above are not counted, but those drawn for the overlay alone are, since they
    // render the main scene too.
    _renderCount++;
    _inRedraw = false;
}

void SoXtRenderArea::actualRedraw()
{
    renderScene(_clearBeforeRender, TRUE);
}

void SoXtRenderArea::renderScene(SbBool clearWindow, SbBool clearDepth)
{
    // Set for each render, because setGLRenderAction or setSceneManager may have brought in
    // another action. The context number tells Coin which display lists and textures it can use
    // here.
    _sceneManager->getGLRenderAction()->setCacheContext(getCacheContext());
    _sceneManager->render(clearWindow, clearDepth);
}

void SoXtRenderArea::actualOverlayRedraw()
{
    if (!getOverlaySceneGraph())
        return;
    _overlayAction->setCacheContext(getCacheContext());
    // Over the finished image, with a depth buffer of its own. Each render
    // action believes GL still holds what it sent last time (lighting on
    // or off, for one): the overlay starts from a fresh state, and its
    // changes do not outlive it.
    _overlayAction->invalidateState();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The first argument keeps the main image. The flag clears depth alone: when FALSE, the
    // overlay is tested against the main scene's depth and nearer geometry can hide it.
    _overlayManager->render(FALSE, _clearBeforeOverlay);
    glPopAttrib();
}

const SoEvent* SoXtRenderArea::translateEvent(XAnyEvent* event)
{
    return _translator.translate(event, getViewportRegion().getWindowSize());
}

SbBool SoXtRenderArea::invokeAppCB(XAnyEvent* event)
{
    return _appEventCB && _appEventCB(_appEventData, event);
}

void SoXtRenderArea::processEvent(XAnyEvent* event)
{
    if (invokeAppCB(event))
        return;
    sendSoEvent(translateEvent(event));
}

void SoXtRenderArea::initGraphic()
{
    SoXtGLWidget::initGraphic();
    // A new GL context starts with default state, so the actions must forget what they sent to an
    // earlier one. The base class runs first, to do its own GL set-up.
    _sceneManager->reinitialize();
    _overlayManager->reinitialize();
}

void SoXtRenderArea::sizeChanged(const SbVec2s& newSize)
{
    // A degenerate size, say 0 by 300, keeps the last region, so no viewport without an area
    // reaches the aspect ratio computation.
    if (newSize[0] <= 0 || newSize[1] <= 0)
        return;
    SbViewportRegion region(newSize);
    _sceneManager->setViewportRegion(region);
    _overlayManager->setViewportRegion(region);
    scheduleRedraw();
}

void SoXtRenderArea::widgetChanged(Widget)
{
    // Another widget may differ in size, so the size is brought up to date before a frame is
    // requested.
    updateGlxSize();
    scheduleRedraw();
}

void SoXtRenderArea::afterRealizeHook()
{
    // Requests served before this point ended in redraw() without drawing, so the first frame is
    // requested here.
    scheduleRedraw();
}
