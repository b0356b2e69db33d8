// A group that highlights the part of its subtree under the pointer: on each
// motion event it picks, lets the application choose the paths, and redraws
// just those paths lit in emissive grey into the front buffer of the window
// the pointer is in. The next normal redraw removes the highlight.
#ifndef DG_LOCATE_HIGHLIGHT_H
#define DG_LOCATE_HIGHLIGHT_H

#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSubNode.h>
#include <GL/glx.h>
#include <X11/Intrinsic.h>

#include <cstdint>
#include <vector>

class SoGLRenderAction;
class SoHandleEventAction;
class SoPickedPoint;

//! Chooses the paths to highlight for a pick; nonzero marks the event handled.
typedef int DgLocateHighlightCB(void* userData, const SoPickedPoint* pickedPoint,
                                SoPathList& paths);
//! Told that a highlight goes away; nonzero marks the event handled.
typedef int DgLocateUnhighlightCB(void* userData, const SoPath* prevPickedPath,
                                  const SoPathList& paths);
//! May replace the picked path before it is compared and highlighted.
typedef void DgLocatePreHighlightCB(void* userData, const SoPickedPoint* pickedPoint,
                                    SoPath*& pickedPath);

class DgLocateHighlight : public SoGroup {
    SO_NODE_HEADER(DgLocateHighlight);

public:
    //! Registers "DgLocateHighlight" under "Group".
    static void initClass();
    DgLocateHighlight();

    //! Callbacks with their user data; a null callback removes it.
    void setHighlightCallback(DgLocateHighlightCB* cb, void* userData = nullptr);
    void setUnhighlightCallback(DgLocateUnhighlightCB* cb, void* userData = nullptr);
    void setPreHighlightCallback(DgLocatePreHighlightCB* cb, void* userData = nullptr);

    void handleEvent(SoHandleEventAction* action) override;
    void GLRender(SoGLRenderAction* action) override;

    //! The pick-driven pair, used by handleEvent and the leave-window handler.
    void highlight(SoHandleEventAction* action, SoPath* pickedPath);
    void unhighlight(SoHandleEventAction* action);
    //! Application-chosen paths in a given render area, outside event handling.
    void highlight(SoPathList* paths, SoXtRenderArea* renderArea);
    void unhighlight(SoXtRenderArea* renderArea);

    //! Records a window the node is rendered in (the current GLX drawable without argument).
    void checkForWindow(Window window);
    void checkForWindow();

    //! Toolkit callbacks the node installs on tracked widgets and their parents.
    static void widgetDestroyedCB(Widget widget, XtPointer node, XtPointer callData);
    static void parentWindowEventCB(Widget parent, XtPointer node, XEvent* event, Boolean* cont);

    //! Whether highlighted paths are showing, and how many.
    SbBool isHighlighted() const { return _highlighted; }
    int getNumHighlightPaths() const { return _highlightPaths.getLength(); }
    //! Number of windows the node tracks; the widget under the pointer (class-wide).
    int getNumTrackedWindows() const { return static_cast<int>(_windows.size()); }
    static Widget getCurrentWidget() { return _currentWidget; }

protected:
    ~DgLocateHighlight() override;

private:
    void drawPaths(const SbViewportRegion* region);
    void redrawHighlight(SoGLRenderAction* action);
    void setCurrentFromRenderArea(SoXtRenderArea* renderArea);
    void clearApplicationHighlight();
    int findWidget(Widget widget) const;
    int findWindow(Window window) const;
    void trackWindow(Window window, GLXContext context, uint32_t cacheContext);
    void removeEntry(int index);

    DgLocateHighlightCB* _highlightCB = nullptr;
    void* _highlightData = nullptr;
    DgLocateUnhighlightCB* _unhighlightCB = nullptr;
    void* _unhighlightData = nullptr;
    DgLocatePreHighlightCB* _preHighlightCB = nullptr;
    void* _preHighlightData = nullptr;
    int _drawingHighlight = FALSE;
    int _highlighted = FALSE;
    SoGLRenderAction* _renderAction = nullptr;
    SoPath* _prevPickedPath = nullptr;
    SoPathList _highlightPaths;
    // Tracked windows, most recent first, in parallel lists.
    std::vector<Window> _windows;
    std::vector<Widget> _widgets;
    std::vector<Widget> _parents;
    std::vector<GLXContext> _contexts;
    // Coin's cache context of each window's GL context, so the node's own
    // redraws reuse that context's display lists and not another's.
    std::vector<uint32_t> _cacheContexts;
    // Cache context of the render in progress, for windows first seen there.
    uint32_t _renderCacheContext = 0;

    static Widget _currentWidget;
    static DgLocateHighlight* _curHilite;
};

#endif
