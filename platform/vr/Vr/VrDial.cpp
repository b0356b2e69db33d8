/*
 * Implements a rotary dial as an Xt widget class derived from Motif's XmPrimitive. Button 1 events
 * go through the translations and actions to turnTo(), which converts the pointer position to an
 * angle and then a value, redraws and calls the client's callbacks. Drawing goes the other way,
 * from value to angle, using the inverse conversion function. Angles are in degrees,
 * counterclockwise from three o'clock, while values grow clockwise from the start angle. Resource
 * changes pass through sanitize() before they are drawn.
 */
#include "Vr/VrDial.h"

#include <Xm/PrimitiveP.h>
#include <Xm/DrawP.h>
#include <Xm/XmP.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

struct VrDialPart {
    int value, minimum, maximum;
    int start_angle, angle_range;
    int markers;
    Dimension marker_length;
    unsigned char visual;
    XtCallbackList drag_callback;
    XtCallbackList value_changed_callback;
    GC foreground_gc;
    GC background_gc;
};

// Xt and Motif address the instance by layout, so the superclass parts must come first and in this
// order. The dial's own part follows them.
struct VrDialRec {
    CorePart core;
    XmPrimitivePart primitive;
    VrDialPart dial;
};

struct VrDialClassPart {
    XtPointer extension;
};

struct VrDialClassRec {
    CoreClassPart core_class;
    XmPrimitiveClassPart primitive_class;
    VrDialClassPart dial_class;
};

VrDialRec* rec(Widget w) { return reinterpret_cast<VrDialRec*>(w); }
VrDialPart& dial(Widget w) { return rec(w)->dial; }

#define DIAL_OFFSET(field) static_cast<Cardinal>(offsetof(VrDialRec, dial.field))
// XmRImmediate means the default is the value itself, carried in the pointer, not the address of
// one.
#define INT_RESOURCE(name, cls, field, def)                                                  \
    {const_cast<char*>(name), const_cast<char*>(cls), const_cast<char*>(XmRInt), sizeof(int), \
     DIAL_OFFSET(field), const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(def)}

// With these defaults the dial runs from 0 at the lower left (225 degrees) clockwise through 270
// degrees to 100 at the lower right (-45 degrees).
XtResource resources[] = {
    INT_RESOURCE(XmNvalue, XmCValue, value, 0),
    INT_RESOURCE(XmNminimum, XmCMinimum, minimum, 0),
    INT_RESOURCE(XmNmaximum, XmCMaximum, maximum, 100),
    INT_RESOURCE(XmNstartAngle, "StartAngle", start_angle, 225),
    INT_RESOURCE(XmNangleRange, "AngleRange", angle_range, 270),
    INT_RESOURCE(XmNdialMarkers, "DialMarkers", markers, 0),
    {const_cast<char*>(XmNmarkerLength), const_cast<char*>("MarkerLength"),
     const_cast<char*>(XmRDimension), sizeof(Dimension), DIAL_OFFSET(marker_length),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(4)},
    {const_cast<char*>(XmNdialVisual), const_cast<char*>("DialVisual"),
     const_cast<char*>(XmRUnsignedChar), sizeof(unsigned char), DIAL_OFFSET(visual),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(0)},
    {const_cast<char*>(XmNdragCallback), const_cast<char*>(XmCCallback),
     const_cast<char*>(XmRCallback), sizeof(XtCallbackList), DIAL_OFFSET(drag_callback),
     const_cast<char*>(XmRImmediate), nullptr},
    {const_cast<char*>(XmNvalueChangedCallback), const_cast<char*>(XmCCallback),
     const_cast<char*>(XmRCallback), sizeof(XtCallbackList), DIAL_OFFSET(value_changed_callback),
     const_cast<char*>(XmRImmediate), nullptr},
};

// The range is repaired before the value, because std::clamp needs its lower bound not to exceed
// the upper. With minimum and maximum both 10 and value 50, maximum becomes 11 and so does value.
void sanitize(VrDialPart& d)
{
    if (d.maximum <= d.minimum) d.maximum = d.minimum + 1;
    d.value = std::clamp(d.value, d.minimum, d.maximum);
    if (d.angle_range <= 0 || d.angle_range > 360) d.angle_range = 270;
    if (d.markers < 0) d.markers = 0;
}

void makeGCs(Widget w)
{
    XGCValues values;
    values.foreground = rec(w)->primitive.foreground;
    values.line_width = 2;
    values.cap_style = CapRound;
    // XtGetGC hands out shared, read-only contexts: they must not be modified, and are given back
    // with XtReleaseGC.
    dial(w).foreground_gc = XtGetGC(w, GCForeground | GCLineWidth | GCCapStyle, &values);
    values.foreground = w->core.background_pixel;
    dial(w).background_gc = XtGetGC(w, GCForeground, &values);
}

void freeGCs(Widget w)
{
    XtReleaseGC(w, dial(w).foreground_gc);
    XtReleaseGC(w, dial(w).background_gc);
}

void initialize(Widget, Widget w, ArgList, Cardinal*)
{
    sanitize(dial(w));
    if (w->core.width == 0) w->core.width = 48;
    if (w->core.height == 0) w->core.height = 48;
    makeGCs(w);
}

void destroy(Widget w) { freeGCs(w); }

void redisplay(Widget w, XEvent*, Region)
{
    // turnTo() calls this directly as well as Xt on exposure, so an X window is not a given.
    if (!XtIsRealized(w)) return;
    Display* dpy = XtDisplay(w);
    Window win = XtWindow(w);
    VrDialPart& d = dial(w);
    XmPrimitivePart& p = rec(w)->primitive;
    // The face is the largest circle inside highlight and shadow. In a 48 by 48 widget with both
    // thicknesses 2, inset is 5, size 38 and the radius 19.
    int inset = p.highlight_thickness + p.shadow_thickness + 1;
    int size = std::min<int>(w->core.width, w->core.height) - 2 * inset;
    if (size < 4) return;
    int x0 = (w->core.width - size) / 2;
    int y0 = (w->core.height - size) / 2;
    double cx = x0 + size / 2.0, cy = y0 + size / 2.0, r = size / 2.0;
    XClearWindow(dpy, win);
    // X takes arc angles in 64ths of a degree.
    XFillArc(dpy, win, d.background_gc, x0, y0, size, size, 0, 360 * 64);
    // A sunken-looking rim: light lower right, dark upper left.
    XDrawArc(dpy, win, p.bottom_shadow_GC, x0, y0, size, size, 45 * 64, 180 * 64);
    XDrawArc(dpy, win, p.top_shadow_GC, x0, y0, size, size, 225 * 64, 180 * 64);
    double pointer = VrDialAngleForValue(d.value, d.minimum, d.maximum, d.start_angle, d.angle_range);
    if (d.visual == 1) {
        // The sweep is negative because values grow clockwise: at value 50 with the default angles
        // it is (90 - 225) * 64 = -8640.
        int sweep = static_cast<int>((pointer - d.start_angle) * 64);
        XFillArc(dpy, win, p.top_shadow_GC, x0 + 3, y0 + 3, size - 6, size - 6, d.start_angle * 64, sweep);
    }
    for (int i = 0; i < d.markers; ++i) {
        // The marks include both ends of the sweep, so 11 marks over 270 degrees lie 27 degrees
        // apart. A single mark sits at the start angle, which also avoids dividing by zero.
        double t = d.markers == 1 ? 0.0 : static_cast<double>(i) / (d.markers - 1);
        double a = (d.start_angle - t * d.angle_range) * M_PI / 180.0;
        double inner = std::max(0.0, r - d.marker_length);
        XDrawLine(dpy, win, d.foreground_gc, static_cast<int>(cx + inner * cos(a)),
                  static_cast<int>(cy - inner * sin(a)), static_cast<int>(cx + r * cos(a)),
                  static_cast<int>(cy - r * sin(a)));
    }
    double a = pointer * M_PI / 180.0;
    // The pointer stops two pixels short of the marks but never gets shorter than half the radius:
    // radius 19 with marks of 4 gives 13.
    double reach = r - d.marker_length - 2;
    if (reach < r / 2) reach = r / 2;
    XDrawLine(dpy, win, d.foreground_gc, static_cast<int>(cx), static_cast<int>(cy),
              static_cast<int>(cx + reach * cos(a)), static_cast<int>(cy - reach * sin(a)));
    XmeDrawShadows(dpy, win, p.top_shadow_GC, p.bottom_shadow_GC, p.highlight_thickness,
                   p.highlight_thickness, w->core.width - 2 * p.highlight_thickness,
                   w->core.height - 2 * p.highlight_thickness, p.shadow_thickness, XmSHADOW_IN);
}

Boolean setValues(Widget old, Widget, Widget w, ArgList, Cardinal*)
{
    VrDialPart& o = dial(old);
    VrDialPart& n = dial(w);
    sanitize(n);
    bool redraw = o.value != n.value || o.minimum != n.minimum || o.maximum != n.maximum ||
                  o.start_angle != n.start_angle || o.angle_range != n.angle_range ||
                  o.markers != n.markers || o.marker_length != n.marker_length || o.visual != n.visual;
    if (rec(old)->primitive.foreground != rec(w)->primitive.foreground ||
        old->core.background_pixel != w->core.background_pixel) {
        // The new record starts as a copy of the old one and holds the same two contexts, so they
        // are released once, through w, before being replaced.
        freeGCs(w);
        makeGCs(w);
        redraw = true;
    }
    // True makes Xt clear the window and send an exposure, so nothing is drawn here.
    return redraw ? True : False;
}

void turnTo(Widget w, XEvent* event, int reason)
{
    // Only these event types carry the coordinates read below.
    if (!event || (event->type != ButtonPress && event->type != ButtonRelease && event->type != MotionNotify)) {
        return;
    }
    int x = event->type == MotionNotify ? event->xmotion.x : event->xbutton.x;
    int y = event->type == MotionNotify ? event->xmotion.y : event->xbutton.y;
    double dx = x - w->core.width / 2.0;
    // Window y grows downward; the subtraction turns it so that up is positive, as atan2 expects.
    double dy = w->core.height / 2.0 - y;
    VrDialPart& d = dial(w);
    int value = d.value;
    // The exact centre has no direction, so the value stays as it was.
    if (dx != 0 || dy != 0) {
        double angle = atan2(dy, dx) * 180.0 / M_PI;
        value = VrDialValueForAngle(angle, d.minimum, d.maximum, d.start_angle, d.angle_range);
    }
    bool changed = value != d.value;
    d.value = value;
    if (changed) redisplay(w, nullptr, nullptr);
    // A drag reports only real changes, while a release reports even an unchanged value, so the
    // client learns that the turn has ended. The value is stored and drawn before the callback
    // runs.
    if (changed || reason == XmCR_VALUE_CHANGED) {
        VrDialCallbackStruct cbs{reason, event, d.value};
        XtCallCallbackList(w, reason == XmCR_DRAG ? d.drag_callback : d.value_changed_callback, &cbs);
    }
}

void pressAction(Widget w, XEvent* event, String*, Cardinal*) { turnTo(w, event, XmCR_DRAG); }
void dragAction(Widget w, XEvent* event, String*, Cardinal*) { turnTo(w, event, XmCR_DRAG); }
void releaseAction(Widget w, XEvent* event, String*, Cardinal*)
{
    turnTo(w, event, XmCR_VALUE_CHANGED);
}

// These names must match the ones used in the translations string.
XtActionsRec actions[] = {
    {const_cast<char*>("DialPress"), pressAction},
    {const_cast<char*>("DialDrag"), dragAction},
    {const_cast<char*>("DialRelease"), releaseAction},
};

const char translations[] =
    "<Btn1Down>: DialPress()\n"
    "<Btn1Motion>: DialDrag()\n"
    "<Btn1Up>: DialRelease()\n";

}  // namespace

int VrDialValueForAngle(double angle, int minimum, int maximum, int startAngle, int angleRange)
{
    if (maximum <= minimum || angleRange <= 0) return minimum;
    // Clockwise distance from the start angle. fmod keeps the sign of its operand, so a negative
    // result is moved into 0 to 360: start 225 and angle 90 give 135, halfway through a 270 degree
    // sweep, hence 50 of 0 to 100.
    double delta = std::fmod(startAngle - angle, 360.0);
    if (delta < 0) delta += 360.0;
    if (delta > angleRange) {
        // Outside the sweep: the nearer end.
        return delta - angleRange < (360.0 - angleRange) / 2 ? maximum : minimum;
    }
    double v = minimum + delta / angleRange * (maximum - minimum);
    return std::clamp(static_cast<int>(std::lround(v)), minimum, maximum);
}

// Inverse of VrDialValueForAngle, apart from rounding. The result is not wrapped and can be
// negative: the default maximum gives 225 - 270 = -45.
double VrDialAngleForValue(int value, int minimum, int maximum, int startAngle, int angleRange)
{
    if (maximum <= minimum) return startAngle;
    double t = static_cast<double>(std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum);
    return startAngle - t * angleRange;
}

// The initializers are positional and must follow the field order of the Xt and Motif class parts.
// There is no resize procedure because redisplay() works out the geometry from the current size
// each time.
static VrDialClassRec vrDialClassRec = {
    {
        reinterpret_cast<WidgetClass>(&xmPrimitiveClassRec),  // superclass
        const_cast<char*>("VrDial"),                           // class_name
        sizeof(VrDialRec),                                     // widget_size
        nullptr, nullptr, False,                               // class init, part init, inited
        initialize, nullptr,                                   // initialize, hook
        XtInheritRealize,                                      // realize
        actions, XtNumber(actions),                            // actions
        resources, XtNumber(resources),                        // resources
        NULLQUARK, True, XtExposeCompressMaximal, True, False, // xrm_class, compression
        destroy,                                               // destroy
        nullptr, redisplay,                                    // resize, expose
        setValues, nullptr, XtInheritSetValuesAlmost, nullptr, // set values family
        nullptr,                                               // accept_focus
        XtVersion, nullptr, const_cast<char*>(translations),   // version, private, tm
        nullptr, nullptr, nullptr,                             // query geometry, accel, ext
    },
    {
        XmInheritBorderHighlight, XmInheritBorderUnhighlight, XtInheritTranslations,
        nullptr, nullptr, 0, nullptr,
    },
    {nullptr},
};

WidgetClass vrDialWidgetClass = reinterpret_cast<WidgetClass>(&vrDialClassRec);

// The dial is returned unmanaged; the caller has to manage it before it appears.
Widget VrCreateDial(Widget parent, const char* name, ArgList args, Cardinal argCount)
{
    return XtCreateWidget(name, vrDialWidgetClass, parent, args, argCount);
}
