/*
 * Draws a ridged wheel in a Motif drawing area and turns button-1 drags into a running value.
 * inputEH changes the value, redraws and then calls the start, drag and finish callbacks, while
 * draw derives the ridge positions from the value alone. The widget can be destroyed with its
 * parent before this object, so destroyedCB clears _widget, which draw and the destructor test
 * first.
 */
#include "Inventor/Xt/viewers/SoXtThumbWheel.h"

#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

#include <cmath>

SoXtThumbWheel::SoXtThumbWheel(Widget parent, const char* name, bool horizontal)
    : _horizontal(horizontal)
{
    // 90 long and 18 across, swapped for a vertical wheel; the viewer's trim offsets count on the
    // 18.
    _widget = XtVaCreateManagedWidget(name, xmDrawingAreaWidgetClass, parent, XmNwidth,
                                      horizontal ? 90 : 18, XmNheight, horizontal ? 18 : 90,
                                      XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    XtAddCallback(_widget, XmNexposeCallback, exposeCB, this);
    XtAddCallback(_widget, XmNdestroyCallback, destroyedCB, this);
    XtAddEventHandler(_widget, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, False,
                      inputEH, this);
}

// A null _widget means destroyedCB has already run and there is nothing left to detach. Otherwise
// the callbacks are removed, because the widget may outlive this object and they hold its pointer.
SoXtThumbWheel::~SoXtThumbWheel()
{
    if (_widget) {
        XtRemoveCallback(_widget, XmNexposeCallback, exposeCB, this);
        XtRemoveCallback(_widget, XmNdestroyCallback, destroyedCB, this);
        XtRemoveEventHandler(_widget, XtAllEvents, True, inputEH, this);
        if (_gc)
            XtReleaseGC(_widget, _gc);
    }
}

void SoXtThumbWheel::destroyedCB(Widget, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtThumbWheel*>(client);
    // The graphics context is shared through Xt and must be released while the widget is still
    // valid, so this comes before the pointers are cleared.
    if (self->_gc)
        XtReleaseGC(self->_widget, self->_gc);
    self->_gc = nullptr;
    self->_widget = nullptr;
}

// Redraws without calling the callbacks, so a program can set the value without starting an
// interaction.
void SoXtThumbWheel::setValue(float value)
{
    _value = value;
    draw();
}

void SoXtThumbWheel::setCallbacks(Callback* start, Callback* drag, Callback* finish, void* data)
{
    _start = start;
    _drag = drag;
    _finish = finish;
    _data = data;
}

void SoXtThumbWheel::exposeCB(Widget, XtPointer client, XtPointer)
{
    static_cast<SoXtThumbWheel*>(client)->draw();
}

// Ridges spaced as on a turning cylinder, shifted by the value.
void SoXtThumbWheel::draw()
{
    // There is no window to draw in before realization; the first expose event paints the current
    // value.
    if (!_widget || !XtIsRealized(_widget))
        return;
    if (!_gc) {
        Pixel fg = 0;
        XtVaGetValues(_widget, XmNforeground, &fg, nullptr);
        XGCValues values;
        values.foreground = fg;
        _gc = XtGetGC(_widget, GCForeground, &values);
    }
    Dimension w = 0, h = 0;
    XtVaGetValues(_widget, XmNwidth, &w, XmNheight, &h, nullptr);
    Display* dpy = XtDisplay(_widget);
    Window win = XtWindow(_widget);
    XClearWindow(dpy, win);
    int length = _horizontal ? w : h;
    int across = _horizontal ? h : w;
    XDrawRectangle(dpy, win, _gc, 0, 0, w - 1, h - 1);
    const float pi = static_cast<float>(M_PI);
    for (int i = 0; i < 16; i++) {
        // The 16 ridges lie pi/16 apart over the visible half turn. fmod keeps the sign of its
        // input, so a negative angle is shifted by pi into the range from 0 to pi.
        float angle = std::fmod(_value + i * pi / 16.f, pi);
        if (angle < 0)
            angle += pi;
        // Projects the angle onto the flat face, which crowds ridges at the ends. With length 90
        // and value 0, ridges 0, 1 and 2 land at 0, 0 and 3, while ridges 7 and 8 land at 35 and
        // 44.
        int pos = static_cast<int>((1.f - std::cos(angle)) * 0.5f * (length - 1));
        if (_horizontal)
            XDrawLine(dpy, win, _gc, pos, 2, pos, across - 3);
        else
            XDrawLine(dpy, win, _gc, 2, pos, across - 3, pos);
    }
}

void SoXtThumbWheel::inputEH(Widget, XtPointer client, XEvent* event, Boolean*)
{
    auto* self = static_cast<SoXtThumbWheel*>(client);
    switch (event->type) {
    case ButtonPress:
        if (event->xbutton.button != Button1)
            return;
        self->_dragging = true;
        // X counts y downwards, so it is negated to make an upward drag increase the value.
        self->_lastPos = self->_horizontal ? event->xbutton.x : -event->xbutton.y;
        if (self->_start)
            self->_start(self->_data, self, self->_value);
        break;
    case MotionNotify: {
        // Motion events also arrive with no button down, so only those within a drag count.
        if (!self->_dragging)
            return;
        int pos = self->_horizontal ? event->xmotion.x : -event->xmotion.y;
        // Each pixel adds 0.02, so a 50-pixel drag adds 1. The total is not wrapped, which keeps
        // differences between calls meaningful; draw does its own wrapping.
        self->_value += static_cast<float>(pos - self->_lastPos) * 0.02f;
        self->_lastPos = pos;
        self->draw();
        if (self->_drag)
            self->_drag(self->_data, self, self->_value);
        break;
    }
    case ButtonRelease:
        // Releasing another button during a drag does not end it, so each start gets one finish.
        if (!self->_dragging || event->xbutton.button != Button1)
            return;
        self->_dragging = false;
        if (self->_finish)
            self->_finish(self->_data, self, self->_value);
        break;
    default:
        break;
    }
}
