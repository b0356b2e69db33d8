// Window tracking of DgLocateHighlight: which GL windows show the node, their
// contexts, and the enter/leave and destroy callbacks on their widgets.
#include "lib/dg/nodes/DgLocateHighlight.h"

#include "lib/dg/misc/RCSId.h"

#include <Inventor/Xt/SoXt.h>
#include <X11/StringDefs.h>

#include <algorithm>

static RCSId rcsid("$Id: DgLocateHighlightWindows.cpp,v 1.1 2026/12/17 20:30:00 orelane Exp $");

int DgLocateHighlight::findWidget(Widget widget) const
{
    auto it = std::find(_widgets.begin(), _widgets.end(), widget);
    return (widget && it != _widgets.end()) ? static_cast<int>(it - _widgets.begin()) : -1;
}

int DgLocateHighlight::findWindow(Window window) const
{
    auto it = std::find(_windows.begin(), _windows.end(), window);
    return (window && it != _windows.end()) ? static_cast<int>(it - _windows.begin()) : -1;
}

void DgLocateHighlight::trackWindow(Window window, GLXContext context, uint32_t cacheContext)
{
    Display* dpy = SoXt::getDisplay();
    if (!dpy || !window)
        return;
    Widget widget = XtWindowToWidget(dpy, window);
    if (!widget)
        return;
    Widget parent = XtParent(widget);
    _windows.insert(_windows.begin(), window);
    _widgets.insert(_widgets.begin(), widget);
    _parents.insert(_parents.begin(), parent);
    _contexts.insert(_contexts.begin(), context);
    _cacheContexts.insert(_cacheContexts.begin(), cacheContext);
    // Xt merges a second registration of the same handler and data.
    XtAddEventHandler(parent, EnterWindowMask | LeaveWindowMask, False, parentWindowEventCB, this);
    XtAddCallback(widget, XtNdestroyCallback, widgetDestroyedCB, this);
    if (!_currentWidget)
        _currentWidget = widget;
}

void DgLocateHighlight::checkForWindow()
{
    checkForWindow(glXGetCurrentDrawable());
}

void DgLocateHighlight::checkForWindow(Window window)
{
    int index = findWindow(window);
    if (index < 0) {
        trackWindow(window, glXGetCurrentContext(), _renderCacheContext);
        return;
    }
    if (index > 0) {
        // A window replacing another of the same parent (the other buffering
        // of a render area) becomes the first.
        bool parentEarlier = false;
        for (int j = 0; j < index; j++)
            parentEarlier = parentEarlier || _parents[static_cast<size_t>(j)] == _parents[static_cast<size_t>(index)];
        if (parentEarlier) {
            auto moveToFront = [index](auto& list) {
                std::rotate(list.begin(), list.begin() + index, list.begin() + index + 1);
            };
            moveToFront(_windows);
            moveToFront(_widgets);
            moveToFront(_parents);
            moveToFront(_contexts);
            moveToFront(_cacheContexts);
            index = 0;
        }
    }
    if (!_currentWidget)
        _currentWidget = _widgets[static_cast<size_t>(index)];
}

void DgLocateHighlight::removeEntry(int index)
{
    auto i = static_cast<size_t>(index);
    Widget widget = _widgets[i];
    Widget parent = _parents[i];
    XtRemoveCallback(widget, XtNdestroyCallback, widgetDestroyedCB, this);
    auto erase = [index](auto& list) { list.erase(list.begin() + index); };
    erase(_windows);
    erase(_widgets);
    erase(_parents);
    erase(_contexts);
    erase(_cacheContexts);
    // The enter/leave handler serves every tracked child of this parent.
    if (std::find(_parents.begin(), _parents.end(), parent) == _parents.end())
        XtRemoveEventHandler(parent, EnterWindowMask | LeaveWindowMask, False, parentWindowEventCB,
                             this);
}

void DgLocateHighlight::widgetDestroyedCB(Widget widget, XtPointer node, XtPointer)
{
    auto* self = static_cast<DgLocateHighlight*>(node);
    if (widget == _currentWidget)
        _currentWidget = nullptr;
    int index = self->findWidget(widget);
    if (index >= 0)
        self->removeEntry(index);
}

void DgLocateHighlight::parentWindowEventCB(Widget parent, XtPointer node, XEvent* event, Boolean*)
{
    auto* self = static_cast<DgLocateHighlight*>(node);
    if (event->type == EnterNotify) {
        // The managed child of this parent is the one the pointer is over.
        for (size_t i = 0; i < self->_parents.size(); i++) {
            if (self->_parents[i] == parent && XtIsManaged(self->_widgets[i])) {
                _currentWidget = self->_widgets[i];
                break;
            }
        }
        return;
    }
    // A leave: only a pick-driven highlight belongs to the pointer.
    if (self->_highlighted && _curHilite == self && self->_prevPickedPath)
        self->unhighlight(static_cast<SoHandleEventAction*>(nullptr));
}
