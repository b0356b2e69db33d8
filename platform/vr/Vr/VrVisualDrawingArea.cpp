/*
 * Defines a drawing-area widget class whose window can have a different visual from its parent's.
 * The work is done when the widget is realized: without a visual the superclass creates the
 * window, and with one it is created here with attributes that suit that visual. If asked to,
 * realize then adds the new window to the shell's list of colormap windows. Geometry, exposure and
 * input handling are inherited from Motif's drawing area.
 */
#include "Vr/VrVisualDrawingArea.h"

#include <Xm/DrawingAP.h>

#include <cstddef>

namespace {

struct VrVisualDrawingAreaPart {
    Visual* visual;
    Boolean install_colormap;
    Boolean dither_background;
};

// The parts follow the superclass chain from Core down, and this class's own part comes last;
// inherited code depends on these offsets.
struct VrVisualDrawingAreaRec {
    CorePart core;
    CompositePart composite;
    ConstraintPart constraint;
    XmManagerPart manager;
    XmDrawingAreaPart drawing_area;
    VrVisualDrawingAreaPart visual_area;
};

struct VrVisualDrawingAreaClassPart {
    XtPointer extension;
};

struct VrVisualDrawingAreaClassRec {
    CoreClassPart core_class;
    CompositeClassPart composite_class;
    ConstraintClassPart constraint_class;
    XmManagerClassPart manager_class;
    XmDrawingAreaClassPart drawing_area_class;
    VrVisualDrawingAreaClassPart visual_area_class;
};

// Adds no fields of its own; it exists so that the class record can give Xt the size of the
// constraint data the superclasses keep on each child.
struct DrawingAreaConstraintRec {
    XmManagerConstraintPart manager;
    XmDrawingAreaConstraintPart drawing_area;
};

VrVisualDrawingAreaPart* part(Widget w)
{
    return &reinterpret_cast<VrVisualDrawingAreaRec*>(w)->visual_area;
}

#define VDA_OFFSET(field) static_cast<Cardinal>(offsetof(VrVisualDrawingAreaRec, visual_area.field))

XtResource resources[] = {
    {const_cast<char*>(XmNvisual), const_cast<char*>(XmCVisual), const_cast<char*>(XmRVisual),
     sizeof(Visual*), VDA_OFFSET(visual), const_cast<char*>(XmRImmediate), nullptr},
    {const_cast<char*>(XmNinstallColormap), const_cast<char*>("InstallColormap"),
     const_cast<char*>(XmRBoolean), sizeof(Boolean), VDA_OFFSET(install_colormap),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(False)},
    {const_cast<char*>(XmNditherBackground), const_cast<char*>("DitherBackground"),
     const_cast<char*>(XmRBoolean), sizeof(Boolean), VDA_OFFSET(dither_background),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(False)},
};

// Gives w itself if it is a shell, or null if no ancestor is one.
Widget shellOf(Widget w)
{
    while (w && !XtIsShell(w)) w = XtParent(w);
    return w;
}

// Adds w to the shell's WM_COLORMAP_WINDOWS (keeping what is there).
void announceColormap(Widget w)
{
    Widget shell = shellOf(w);
    // The property is kept on the shell's window, so without that window there is nothing to write
    // to.
    if (!shell || !XtIsRealized(shell)) return;
    Window* old = nullptr;
    int count = 0;
    XGetWMColormapWindows(XtDisplay(w), XtWindow(shell), &old, &count);
    bool have = false;
    // A window already listed leaves the property untouched, so announcing it again adds no
    // duplicate.
    for (int i = 0; i < count; ++i) have = have || old[i] == XtWindow(w);
    if (!have) {
        // Room for the old entries plus at most two more, w and the shell. An empty list becomes
        // {w, shell}; {a, shell} becomes {w, a, shell}.
        Window* list = new Window[static_cast<size_t>(count) + 2];
        int n = 0;
        // The list is in order of priority, so w goes first to have its colormap preferred over
        // the others.
        list[n++] = XtWindow(w);
        for (int i = 0; i < count; ++i) list[n++] = old[i];
        bool shellListed = false;
        for (int i = 0; i < n; ++i) shellListed = shellListed || list[i] == XtWindow(shell);
        // By the window-manager conventions a top-level window missing from the list counts as
        // first, so the shell is listed explicitly to rank behind w.
        if (!shellListed) list[n++] = XtWindow(shell);
        XSetWMColormapWindows(XtDisplay(w), XtWindow(shell), list, n);
        delete[] list;
    }
    if (old) XFree(old);
}

// The visual and install_colormap are read only here. The class has no set_values method, so
// changing them after realization does not affect the existing window.
void realize(Widget w, XtValueMask* mask, XSetWindowAttributes* attrs)
{
    Visual* visual = part(w)->visual;
    if (!visual) {
        xmDrawingAreaClassRec.core_class.realize(w, mask, attrs);
    } else {
        // A visual of its own: the border and colormap must match it, not the
        // parent's.
        *mask |= CWBitGravity | CWDontPropagate | CWBorderPixel | CWColormap;
        *mask &= ~static_cast<XtValueMask>(CWBorderPixmap);
        // On a resize the server keeps the contents at the top left corner.
        attrs->bit_gravity = NorthWestGravity;
        attrs->do_not_propagate_mask =
            ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask | PointerMotionMask;
        // An explicit border pixel is needed because the default border is copied from the parent,
        // and the server rejects that with BadMatch when the depths differ.
        attrs->border_pixel = 0;
        // The colormap must have been created for this same visual, or window creation fails with
        // BadMatch.
        attrs->colormap = w->core.colormap;
        XtCreateWindow(w, InputOutput, visual, *mask, attrs);
    }
    // This comes last because the list needs w's window, which exists only from here on.
    if (part(w)->install_colormap) announceColormap(w);
}

}  // namespace

static VrVisualDrawingAreaClassRec vrVisualDrawingAreaClassRec = {
    {
        reinterpret_cast<WidgetClass>(&xmDrawingAreaClassRec),  // superclass
        const_cast<char*>("VrVisualDrawingArea"),                // class_name
        sizeof(VrVisualDrawingAreaRec),                          // widget_size
        nullptr, nullptr, False,                                 // class init, part init, inited
        nullptr, nullptr,                                        // initialize, hook
        realize,                                                 // realize
        nullptr, 0,                                              // actions
        resources, XtNumber(resources),                          // resources
        NULLQUARK, True, XtExposeCompressMaximal, True, False,   // xrm_class, compression
        nullptr,                                                 // destroy
        XtInheritResize, XtInheritExpose,                        // resize, expose
        nullptr, nullptr, XtInheritSetValuesAlmost, nullptr,     // set values family
        nullptr,                                                 // accept_focus
        XtVersion, nullptr, XtInheritTranslations,               // version, private, tm
        XtInheritQueryGeometry, XtInheritDisplayAccelerator,     // query geometry, accelerators
        nullptr,                                                 // extension
    },
    {XtInheritGeometryManager, XtInheritChangeManaged, XtInheritInsertChild,
     XtInheritDeleteChild, nullptr},
    {nullptr, 0, sizeof(DrawingAreaConstraintRec), nullptr, nullptr, nullptr, nullptr},
    {XtInheritTranslations, nullptr, 0, nullptr, 0, XmInheritParentProcess, nullptr},
    {nullptr},
    {nullptr},
};

WidgetClass vrVisualDrawingAreaWidgetClass =
    reinterpret_cast<WidgetClass>(&vrVisualDrawingAreaClassRec);

Widget VrCreateVisualDrawingArea(Widget parent, const char* name, ArgList args, Cardinal argCount)
{
    return XtCreateWidget(name, vrVisualDrawingAreaWidgetClass, parent, args, argCount);
}
