// The widgets of the time ruler: a form holding a frame around a drawing
// area, with the toolkit's callbacks and events passed on to virtual
// operations that the ruler implements.
#ifndef KINETROPE_TIMELINE_TIMELINEUI_H
#define KINETROPE_TIMELINE_TIMELINEUI_H

#include <X11/Intrinsic.h>

#include "Vk/VkComponent.h"

//! The ruler's widget layer.
class TimelineUI : public VkComponent {
public:
    //! Height of the painted bar and selection, in pixels.
    static constexpr int HEIGHT = 10;
    //! Height of the drawing area.
    static constexpr int GLOBAL_HEIGHT = 10;

    //! Builds the widgets on parent.
    TimelineUI(const char* name, Widget parent);
    //! No widgets.
    explicit TimelineUI(const char* name);
    ~TimelineUI() override = default;
    const char* className() override;

    //! The drawing area the ruler paints.
    Widget drawingArea() const { return _timelinepixmap; }

protected:
    //! Makes the form, the frame and the drawing area.
    void create(Widget parent);
    virtual void expose(XEvent* event) = 0;
    virtual void resize() = 0;
    virtual void mouseDown(XEvent* event) = 0;
    virtual void mouseDrag(XEvent* event) = 0;
    virtual void mouseRelease(XEvent* event) = 0;

    Widget _timelinepixmap = nullptr;
    Widget _timelineFrame = nullptr;
    Widget _timelineForm = nullptr;

private:
    static void resizeCallback(Widget, XtPointer clientData, XtPointer);
    static void exposeCallback(Widget, XtPointer clientData, XtPointer callData);
    static void pressHandler(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void releaseHandler(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void motionHandler(Widget, XtPointer clientData, XEvent* event, Boolean*);
};

#endif
