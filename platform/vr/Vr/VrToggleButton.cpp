/*
 * Defines a toggle-button widget class, built on Motif's, that swaps its pixmaps while the pointer
 * is over it. An enter event saves the current label and select pixmaps in the instance record and
 * sets the locate ones; a leave event sets the saved ones back. Both swaps go through
 * XtVaSetValues, so this class's own setValues runs inside them, and the swapping flag lets it
 * tell them from an owner's change. An owner's change made during highlighting is saved for the
 * leave event instead of being shown.
 */
#include "Vr/VrToggleButton.h"

#include "Vr/VrCoreClass.h"

#include <Xm/ToggleBP.h>

#include <cstddef>

namespace {

struct VrToggleButtonPart {
    Pixmap locate_pixmap;
    Pixmap locate_arm_pixmap;
    Boolean locate_highlight;
    Boolean inside;    // showing the locate pixmaps
    Boolean swapping;  // our own set-values call is running
    Pixmap saved_label;
    Pixmap saved_select;
};

// The superclass parts must come first and in class order, because Motif's own code reads the same
// memory through its shorter records.
struct VrToggleButtonRec {
    CorePart core;
    XmPrimitivePart primitive;
    XmLabelPart label;
    XmToggleButtonPart toggle;
    VrToggleButtonPart locate;
};

struct VrToggleButtonClassRec {
    CoreClassPart core_class;
    XmPrimitiveClassPart primitive_class;
    XmLabelClassPart label_class;
    XmToggleButtonClassPart toggle_class;
    struct {
        XtPointer extension;
    } locate_class;
};

VrToggleButtonRec* rec(Widget w) { return reinterpret_cast<VrToggleButtonRec*>(w); }

#define LOC_OFFSET(field) static_cast<Cardinal>(offsetof(VrToggleButtonRec, locate.field))

XtResource resources[] = {
    {const_cast<char*>(XmNlocatePixmap), const_cast<char*>(XmCPixmap),
     const_cast<char*>(XmRPrimForegroundPixmap), sizeof(Pixmap), LOC_OFFSET(locate_pixmap),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(XmUNSPECIFIED_PIXMAP)},
    {const_cast<char*>(XmNlocateArmPixmap), const_cast<char*>(XmCPixmap),
     const_cast<char*>(XmRPrimForegroundPixmap), sizeof(Pixmap), LOC_OFFSET(locate_arm_pixmap),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(XmUNSPECIFIED_PIXMAP)},
    {const_cast<char*>(XmNpixmapLocateHighlight), const_cast<char*>("PixmapLocateHighlight"),
     const_cast<char*>(XmRBoolean), sizeof(Boolean), LOC_OFFSET(locate_highlight),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(False)},
};

bool canLocate(Widget w)
{
    VrToggleButtonPart& l = rec(w)->locate;
    // Without a locate pixmap the highlight flag alone has no effect.
    return l.locate_highlight && l.locate_pixmap != XmUNSPECIFIED_PIXMAP;
}

// The toggle does not redraw itself when only its pixmaps change.
void redraw(Widget w)
{
    if (XtIsRealized(w)) XClearArea(XtDisplay(w), XtWindow(w), 0, 0, 0, 0, True);
}

void showLocate(Widget w)
{
    VrToggleButtonPart& l = rec(w)->locate;
    // With no arm pixmap set, the plain locate pixmap serves both states of the toggle.
    Pixmap arm = l.locate_arm_pixmap != XmUNSPECIFIED_PIXMAP ? l.locate_arm_pixmap : l.locate_pixmap;
    // Save only on the first entry: a second enter event without a leave would otherwise save the
    // locate pixmaps as the owner's.
    if (!l.inside) {
        l.saved_label = rec(w)->label.pixmap;
        l.saved_select = rec(w)->toggle.on_pixmap;
    }
    l.inside = True;
    // The flag must be up before the call, since XtVaSetValues calls setValues before it returns.
    l.swapping = True;
    XtVaSetValues(w, XmNlabelPixmap, l.locate_pixmap, XmNselectPixmap, arm, nullptr);
    l.swapping = False;
    redraw(w);
}

void hideLocate(Widget w)
{
    VrToggleButtonPart& l = rec(w)->locate;
    // A leave event also arrives when nothing was swapped; the saved fields then hold no pixmaps
    // to put back.
    if (!l.inside) return;
    l.inside = False;
    l.swapping = True;
    XtVaSetValues(w, XmNlabelPixmap, l.saved_label, XmNselectPixmap, l.saved_select, nullptr);
    l.swapping = False;
    redraw(w);
}

void crossing(Widget w, XtPointer, XEvent* event, Boolean*)
{
    if (event->type == EnterNotify && canLocate(w) && XtIsSensitive(w)) {
        showLocate(w);
    } else if (event->type == LeaveNotify) {
        // Leaving is not tied to sensitivity or to the resources, so a button made insensitive
        // while highlighted still gets its pixmaps back.
        hideLocate(w);
    }
}

void initialize(Widget, Widget w, ArgList, Cardinal*)
{
    VrToggleButtonPart& l = rec(w)->locate;
    l.inside = False;
    l.swapping = False;
    l.saved_label = XmUNSPECIFIED_PIXMAP;
    l.saved_select = XmUNSPECIFIED_PIXMAP;
    XtAddEventHandler(w, EnterWindowMask | LeaveWindowMask, False, crossing, nullptr);
}

// Xt runs the superclasses' set_values first, so this method has the last word on the pixmap
// fields. It writes them directly, as another XtSetValues call here would recurse. If the owner
// sets label pixmap P during highlighting, P goes to saved_label and the field returns to
// locate_pixmap.
Boolean setValues(Widget old, Widget, Widget w, ArgList, Cardinal*)
{
    VrToggleButtonPart& l = rec(w)->locate;
    if (l.swapping || !l.inside) return False;
    // The owner changed the pixmaps while the pointer is over the button:
    // they take effect on leaving; the locate pixmaps stay shown.
    if (rec(w)->label.pixmap != rec(old)->label.pixmap) l.saved_label = rec(w)->label.pixmap;
    if (rec(w)->toggle.on_pixmap != rec(old)->toggle.on_pixmap) l.saved_select = rec(w)->toggle.on_pixmap;
    // The highlight was switched off, or its pixmap unset, under the pointer: restore now, and
    // clear inside so that the later leave event does nothing.
    if (!canLocate(w)) {
        rec(w)->label.pixmap = l.saved_label;
        rec(w)->toggle.on_pixmap = l.saved_select;
        l.inside = False;
        return True;
    }
    Pixmap arm = l.locate_arm_pixmap != XmUNSPECIFIED_PIXMAP ? l.locate_arm_pixmap : l.locate_pixmap;
    rec(w)->label.pixmap = l.locate_pixmap;
    rec(w)->toggle.on_pixmap = arm;
    return True;
}

}  // namespace

static VrToggleButtonClassRec vrToggleButtonClassRec = {
    VrCoreClass({reinterpret_cast<WidgetClass>(&xmToggleButtonClassRec), "VrToggleButton",
                 sizeof(VrToggleButtonRec), resources, XtNumber(resources), initialize,
                 XtInheritRealize, nullptr, setValues}),
    {XmInheritBorderHighlight, XmInheritBorderUnhighlight, XtInheritTranslations,
     XmInheritArmAndActivate, nullptr, 0, nullptr},
    {XmInheritSetOverrideCallback, XmInheritMenuProc, XtInheritTranslations, nullptr},
    {nullptr},
    {nullptr},
};

WidgetClass vrToggleButtonWidgetClass = reinterpret_cast<WidgetClass>(&vrToggleButtonClassRec);

Widget VrCreateToggleButton(Widget parent, const char* name, ArgList args, Cardinal argCount)
{
    return XtCreateWidget(name, vrToggleButtonWidgetClass, parent, args, argCount);
}
