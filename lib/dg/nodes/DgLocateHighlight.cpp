/*
 * Highlights what lies under the pointer, or paths chosen by the application, by drawing those
 * paths again over the finished picture instead of redrawing the scene. handleEvent compares the
 * picked path with the last one and calls unhighlight and highlight; both end in drawPaths, which
 * applies a private render action to _highlightPaths. That action comes back into GLRender, where
 * _drawingHighlight marks the pass and _highlighted decides between the emissive look and a plain
 * repaint that wipes the highlight out. An ordinary window redraw ends a pick-driven highlight,
 * unless it was made for the overlay alone.
 */
#include "lib/dg/nodes/DgLocateHighlight.h"

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/elements/SoOverrideElement.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/misc/SoState.h>

static RCSId rcsid("$Id: DgLocateHighlight.cpp,v 1.1 2026/12/17 20:30:00 orelane Exp $");

SO_NODE_SOURCE(DgLocateHighlight);

Widget DgLocateHighlight::_currentWidget = nullptr;
// Shared by all nodes of the class, so that a node taking over the pick can first unhighlight
// whichever node had it.
DgLocateHighlight* DgLocateHighlight::_curHilite = nullptr;

void DgLocateHighlight::initClass()
{
    SO_NODE_INIT_CLASS(DgLocateHighlight, SoGroup, "Group");
}

DgLocateHighlight::DgLocateHighlight()
{
    SO_NODE_CONSTRUCTOR(DgLocateHighlight);
    // The viewport here is a placeholder; the drawing methods set the region and cache context
    // before they apply the action.
    _renderAction = new SoGLRenderAction(SbViewportRegion());
    setOverride(TRUE);
}

DgLocateHighlight::~DgLocateHighlight()
{
    delete _renderAction;
    while (!_windows.empty())
        removeEntry(static_cast<int>(_windows.size()) - 1);
    _highlightPaths.truncate(0);
    if (_prevPickedPath)
        _prevPickedPath->unref();
    // No class-wide pointer may outlive the node.
    if (_curHilite == this)
        _curHilite = nullptr;
}

void DgLocateHighlight::setHighlightCallback(DgLocateHighlightCB* cb, void* userData)
{
    _highlightCB = cb;
    _highlightData = userData;
}

void DgLocateHighlight::setUnhighlightCallback(DgLocateUnhighlightCB* cb, void* userData)
{
    _unhighlightCB = cb;
    _unhighlightData = userData;
}

void DgLocateHighlight::setPreHighlightCallback(DgLocatePreHighlightCB* cb, void* userData)
{
    _preHighlightCB = cb;
    _preHighlightData = userData;
}

// Redraws _highlightPaths straight into the front buffer of the current
// widget's window, with that window's own context.
void DgLocateHighlight::drawPaths(const SbViewportRegion* region)
{
    // A null region keeps the one from the last draw.
    if (region)
        _renderAction->setViewportRegion(*region);
    // The index is common to _widgets, _windows, _contexts and _cacheContexts. An unknown widget
    // falls back to entry 0, so at least one window must be tracked before this is called.
    int index = findWidget(_currentWidget);
    if (index < 0) {
        index = 0;
        _currentWidget = _widgets[0];
    }
    Display* dpy = SoXt::getDisplay();
    // This can run while another context is current, so the caller's context is remembered and put
    // back at the end, or none is left current if there was none.
    GLXContext oldContext = glXGetCurrentContext();
    GLXDrawable oldDrawable = glXGetCurrentDrawable();
    Display* oldDisplay = glXGetCurrentDisplay();
    if (!glXMakeCurrent(dpy, _windows[static_cast<size_t>(index)],
                        _contexts[static_cast<size_t>(index)]))
        return;
    // The window's own renders believe GL holds what they last sent (the
    // lighting, the colour material, the material): give it back to them.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Drawing in the front buffer shows the change at once, without a buffer swap. glPopAttrib
    // below also brings back the former draw buffer.
    glDrawBuffer(GL_FRONT);
    _drawingHighlight = TRUE;
    // Display lists belong to a GL context, so the action must use the cache context that goes
    // with this window.
    _renderAction->setCacheContext(_cacheContexts[static_cast<size_t>(index)]);
    _renderAction->apply(_highlightPaths, FALSE);
    _drawingHighlight = FALSE;
    glFlush();
    glPopAttrib();
    if (oldContext)
        glXMakeCurrent(oldDisplay ? oldDisplay : dpy, oldDrawable, oldContext);
    else
        glXMakeCurrent(dpy, None, nullptr);
}

// Needs an empty _highlightPaths, which handleEvent provides by clearing any earlier highlight
// first. Without a callback the picked path itself is highlighted; with one, the callback fills
// the list, and leaving it empty means that nothing is highlighted or remembered.
void DgLocateHighlight::highlight(SoHandleEventAction* action, SoPath* pickedPath)
{
    if (!_currentWidget || _windows.empty())
        return;
    FATAL_ASSERT(action);
    FATAL_ASSERT(_highlightPaths.getLength() == 0);
    if (!_highlightCB)
        _highlightPaths.append(pickedPath);
    else if (_highlightCB(_highlightData, action->getPickedPoint(), _highlightPaths))
        action->setHandled();
    if (_highlightPaths.getLength() == 0)
        return;
    _highlighted = TRUE;
    _curHilite = this;
    SbViewportRegion region = action->getViewportRegion();
    drawPaths(&region);
    // A private copy is kept for comparison with later picks, since the picked path belongs to the
    // event's pick result and does not last.
    SoPath* copy = pickedPath->copy();
    copy->ref();
    if (_prevPickedPath)
        _prevPickedPath->unref();
    _prevPickedPath = copy;
}

// Draws the same paths again with _highlighted off, so the list may be emptied only after
// drawPaths. The callback runs before that and can still change the list. Without an action the
// last viewport region is used.
void DgLocateHighlight::unhighlight(SoHandleEventAction* action)
{
    if (!_currentWidget || _windows.empty())
        return;
    if (_unhighlightCB && _unhighlightCB(_unhighlightData, _prevPickedPath, _highlightPaths) &&
        action)
        action->setHandled();
    _highlighted = FALSE;
    FATAL_ASSERT(_curHilite == this);
    _curHilite = nullptr;
    if (action) {
        SbViewportRegion region = action->getViewportRegion();
        drawPaths(&region);
    } else {
        drawPaths(nullptr);
    }
    FATAL_ASSERT(_prevPickedPath);
    _prevPickedPath->unref();
    _prevPickedPath = nullptr;
    _highlightPaths.truncate(0);
}

// Makes sure the area's window is tracked before its widget becomes current, because the drawing
// methods look up the window and context through that widget.
void DgLocateHighlight::setCurrentFromRenderArea(SoXtRenderArea* renderArea)
{
    Window window = renderArea->getNormalWindow();
    if (findWindow(window) < 0)
        trackWindow(window, renderArea->getNormalContext(),
                    renderArea->getGLRenderAction()->getCacheContext());
    else
        checkForWindow(window);
    _currentWidget = renderArea->isDoubleBuffer() ? renderArea->getDoubleBufferWidget()
                                                  : renderArea->getSingleBufferWidget();
    int index = findWidget(_currentWidget);
    FATAL_ASSERT(index >= 0);
}

// A highlight chosen by the application replaces a pick-driven one: the
// pick state goes, so later motion events do not unhighlight what is gone.
void DgLocateHighlight::highlight(SoPathList* paths, SoXtRenderArea* renderArea)
{
    setCurrentFromRenderArea(renderArea);
    _highlightPaths.truncate(0);
    if (paths)
        _highlightPaths.copy(*paths);
    if (_highlightPaths.getLength() > 0) {
        _highlighted = TRUE;
        drawPaths(&renderArea->getGLRenderAction()->getViewportRegion());
    }
    if (_prevPickedPath) {
        _prevPickedPath->unref();
        _prevPickedPath = nullptr;
    }
    if (_curHilite == this)
        _curHilite = nullptr;
}

void DgLocateHighlight::unhighlight(SoXtRenderArea* renderArea)
{
    setCurrentFromRenderArea(renderArea);
    _highlighted = FALSE;
    // _highlighted is already off here, so this repaints the paths in their normal look.
    if (_highlightPaths.getLength() > 0)
        drawPaths(&renderArea->getGLRenderAction()->getViewportRegion());
    _highlightPaths.truncate(0);
    if (_prevPickedPath) {
        _prevPickedPath->unref();
        _prevPickedPath = nullptr;
    }
    if (_curHilite == this)
        _curHilite = nullptr;
}

// Repaints an application highlight unhighlighted so a pick may take over.
void DgLocateHighlight::clearApplicationHighlight()
{
    // A remembered picked path marks a pick-driven highlight, which unhighlight takes care of;
    // application highlights have none.
    if (_highlightPaths.getLength() == 0 || _prevPickedPath)
        return;
    _highlighted = FALSE;
    if (_currentWidget && !_windows.empty())
        drawPaths(nullptr);
    _highlightPaths.truncate(0);
}

void DgLocateHighlight::handleEvent(SoHandleEventAction* action)
{
    const SoEvent* event = action->getEvent();
    // Only pointer motion can change the highlight, and until a widget is known this behaves as a
    // plain group.
    if (!_currentWidget || !event->isOfType(SoLocation2Event::getClassTypeId())) {
        SoGroup::handleEvent(action);
        return;
    }
    const SoPickedPoint* picked = action->getPickedPoint();
    SoPath* path = picked ? picked->getPath() : nullptr;
    // The pointer is over nothing or over something outside this group, so this node gives up its
    // own highlight but leaves another node's alone.
    if (!path || !path->containsNode(this)) {
        if (_curHilite == this)
            unhighlight(action);
    } else {
        if (_preHighlightCB)
            _preHighlightCB(_preHighlightData, picked, path);
        // Tested again after the callback: with a null path the present highlight stays as it is.
        if (path) {
            // Held because the callbacks and redraws below run while the path is still needed.
            path->ref();
            // Motion within the same object gives an equal path and costs no redraw.
            if (!_prevPickedPath || !(*path == *_prevPickedPath)) {
                // The order matters: the old highlight, perhaps another node's, is wiped first,
                // then an application highlight, so that highlight finds its list empty.
                if (_curHilite)
                    _curHilite->unhighlight(action);
                clearApplicationHighlight();
                highlight(action, path);
            }
            path->unref();
        }
    }
    if (action->getGrabber() != this)
        SoGroup::handleEvent(action);
}

void DgLocateHighlight::GLRender(SoGLRenderAction* action)
{
    SoState* state = action->getState();
    // Colour-index renders (overlay planes) are not windows of the scene.
    if (!_drawingHighlight && !SoGLLazyElement::isColorIndex(state)) {
        _renderCacheContext = action->getCacheContext();
        checkForWindow();
    }
    int index = findWidget(_currentWidget);
    // The highlight belongs to one window; a render into any other drawable must not be drawn with
    // the highlighted look.
    const bool inHighlightWindow = _highlighted && _currentWidget && index >= 0 &&
                                   glXGetCurrentDrawable() == _windows[static_cast<size_t>(index)];
    const bool highlightedRender = _drawingHighlight && inHighlightWindow;
    // A frame drawn for the overlay alone is not a redraw of the window:
    // the highlight stays, drawn again over the scene below.
    const bool keepHighlight =
        !_drawingHighlight && inHighlightWindow && SoXtRenderArea::isOverlayOnlyRedraw();
    if (!highlightedRender) {
        // An application highlight has no _prevPickedPath, so it passes this test untouched and
        // its paths are kept.
        if (_highlighted && _prevPickedPath && !_drawingHighlight && !keepHighlight) {
            // The window was redrawn: the highlight is gone.
            if (_unhighlightCB)
                _unhighlightCB(_unhighlightData, _prevPickedPath, _highlightPaths);
            _prevPickedPath->unref();
            _prevPickedPath = nullptr;
            if (_curHilite == this)
                _curHilite = nullptr;
            _highlightPaths.truncate(0);
            _highlighted = FALSE;
        }
    } else {
        // The window's renders changed GL since this action's last one.
        SoGLLazyElement::getInstance(state)->reset(state, SoLazyElement::ALL_MASK);
        state->push();
    }
    // The result depends on members that no cache tracks, so an enclosing cache must not record
    // this render and replay it later.
    SoCacheElement::invalidate(state);
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    if (highlightedRender) {
        static const SbColor grey(0.3f, 0.3f, 0.3f);
        SoLazyElement::setEmissive(state, &grey);
        // The overrides keep materials and light models below from replacing these values. Phong
        // lighting is set because the emissive colour has no effect on unlit base-colour shapes.
        SoOverrideElement::setEmissiveColorOverride(state, this, TRUE);
        SoLazyElement::setLightModel(state, SoLazyElement::PHONG);
        SoOverrideElement::setLightModelOverride(state, this, TRUE);
        SoMaterialBundle bundle(action);
        bundle.sendFirst();
    }
    // The paths are drawn over their own earlier image at equal depths, which GL_LESS would
    // reject. This holds for the highlight and for the repaint that removes it.
    if (_drawingHighlight)
        glDepthFunc(GL_LEQUAL);
    SoGroup::GLRender(action);
    glDepthFunc(static_cast<GLenum>(depthFunc));
    if (highlightedRender)
        state->pop();
    // Comes after the group so that the highlight meets the finished depth values of its children.
    // The nested render has _drawingHighlight set, so keepHighlight is false there and it does not
    // recurse.
    if (keepHighlight)
        redrawHighlight(action);
}

// Draws the highlighted paths into the buffer the action draws in, with
// its context; its render state no longer knows what GL holds afterwards.
void DgLocateHighlight::redrawHighlight(SoGLRenderAction* action)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    _renderAction->setViewportRegion(action->getViewportRegion());
    _renderAction->setCacheContext(action->getCacheContext());
    // Makes GLRender treat the nested pass as a highlight draw and not as a window redraw, which
    // would drop the paths being drawn.
    _drawingHighlight = TRUE;
    _renderAction->apply(_highlightPaths, FALSE);
    _drawingHighlight = FALSE;
    glPopAttrib();
    SoState* state = action->getState();
    SoGLLazyElement::getInstance(state)->reset(state, SoLazyElement::ALL_MASK);
}
