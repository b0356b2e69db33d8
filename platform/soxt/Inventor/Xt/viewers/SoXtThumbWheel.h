// A thumb wheel of the viewer decoration: a drawing area with ridges that
// reports drags along its axis as a running value.
#ifndef SOXT_THUMB_WHEEL_H
#define SOXT_THUMB_WHEEL_H

#include <X11/Intrinsic.h>

class SoXtThumbWheel {
public:
    //! Called at the start and end of a drag, and with the new value while dragging.
    typedef void Callback(void* data, SoXtThumbWheel* wheel, float value);

    //! Makes the wheel widget (managed) under parent.
    SoXtThumbWheel(Widget parent, const char* name, bool horizontal);
    ~SoXtThumbWheel();
    Widget getWidget() const { return _widget; }
    //! The current value (radians the wheel has turned).
    float getValue() const { return _value; }
    void setValue(float value);
    void setCallbacks(Callback* start, Callback* drag, Callback* finish, void* data);

private:
    static void exposeCB(Widget w, XtPointer client, XtPointer call);
    static void inputEH(Widget w, XtPointer client, XEvent* event, Boolean* cont);
    static void destroyedCB(Widget w, XtPointer client, XtPointer call);
    void draw();

    Widget _widget = nullptr;
    bool _horizontal;
    float _value = 0.f;
    bool _dragging = false;
    int _lastPos = 0;
    GC _gc = nullptr;
    Callback* _start = nullptr;
    Callback* _drag = nullptr;
    Callback* _finish = nullptr;
    void* _data = nullptr;
};

#endif
