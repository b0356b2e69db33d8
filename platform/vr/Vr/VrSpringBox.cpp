/*
 * Implements a Motif manager widget that lines up its managed children along one axis and places
 * them by spring weights. Xt enters through the class record near the end; a change of the managed
 * set, a child's size request, a resize or a changed resource leads to layout. There
 * managedChildren picks the children, describe turns them into records that speak of main and
 * cross instead of width and height, vrSpringLayout does the arithmetic, and layout turns the
 * answer back into x and y. No placement is stored between calls, so each pass starts from the
 * children's preferred sizes.
 */
#include "Vr/VrSpringBox.h"

#include <Xm/XmP.h>

#include <cstddef>
#include <vector>

#include "Vr/VrSpringBoxP.h"
#include "Vr/VrSpringLayout.h"

namespace {

// The cast holds because VrSpringBoxRec begins with the same core part as every widget record; w
// must be a spring box or a subclass of it.
VrSpringBoxRec* box(Widget w) { return reinterpret_cast<VrSpringBoxRec*>(w); }

// Xt allocates this record for a child when the child is created, with the constraint_size named
// in the class record. It has this shape only for children of a spring box.
VrSpringBoxConstraintPart* springs(Widget child)
{
    return &reinterpret_cast<VrSpringBoxConstraintRec*>(child->core.constraints)->spring;
}

// Xt stores resource values by byte offset from the start of the whole record, so the offsets run
// from VrSpringBoxRec and VrSpringBoxConstraintRec, not from the inner parts.
#define BOX_OFFSET(field) static_cast<Cardinal>(offsetof(VrSpringBoxRec, spring_box.field))
#define SPRING_OFFSET(field) static_cast<Cardinal>(offsetof(VrSpringBoxConstraintRec, spring.field))

// Each size given here must match the type of its field in VrSpringBoxPart, because Xt copies that
// many bytes: orientation is one unsigned char, the others are Dimension.
XtResource resources[] = {
    {const_cast<char*>(XmNorientation), const_cast<char*>(XmCOrientation),
     const_cast<char*>(XmROrientation), sizeof(unsigned char), BOX_OFFSET(orientation),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(XmVERTICAL)},
    {const_cast<char*>(XmNminSpacing), const_cast<char*>("MinSpacing"),
     const_cast<char*>(XmRVerticalDimension), sizeof(Dimension), BOX_OFFSET(min_spacing),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(0)},
    {const_cast<char*>(XmNmarginWidth), const_cast<char*>(XmCMarginWidth),
     const_cast<char*>(XmRHorizontalDimension), sizeof(Dimension), BOX_OFFSET(margin_width),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(0)},
    {const_cast<char*>(XmNmarginHeight), const_cast<char*>(XmCMarginHeight),
     const_cast<char*>(XmRVerticalDimension), sizeof(Dimension), BOX_OFFSET(margin_height),
     const_cast<char*>(XmRImmediate), reinterpret_cast<XtPointer>(0)},
};

// The six weights share the class name Spring, so one resource line for that class can set them
// together. All start at 0, which means no stretching and no extra gaps.
#define SPRING_RESOURCE(name, field)                                                        \
    {const_cast<char*>(name), const_cast<char*>("Spring"), const_cast<char*>(XmRInt),       \
     sizeof(int), SPRING_OFFSET(field), const_cast<char*>(XmRImmediate),                    \
     reinterpret_cast<XtPointer>(0)}

XtResource constraintResources[] = {
    SPRING_RESOURCE(XmNleftSpring, left),       SPRING_RESOURCE(XmNrightSpring, right),
    SPRING_RESOURCE(XmNtopSpring, top),         SPRING_RESOURCE(XmNbottomSpring, bottom),
    SPRING_RESOURCE(XmNverticalSpring, vertical), SPRING_RESOURCE(XmNhorizontalSpring, horizontal),
};

// Anything other than XmHORIZONTAL counts as vertical, so every caller agrees on the axis whatever
// the field holds.
bool vertical(Widget w) { return box(w)->spring_box.orientation != XmHORIZONTAL; }

// Keeps the order of the composite's child list, which becomes the order along the box. Unmanaged
// children are left out and so take neither room nor spacing.
std::vector<Widget> managedChildren(Widget w)
{
    std::vector<Widget> out;
    CompositePart& c = box(w)->composite;
    for (Cardinal i = 0; i < c.num_children; ++i) {
        if (XtIsManaged(c.children[i])) out.push_back(c.children[i]);
    }
    return out;
}

// Preferred sizes and springs of the managed children, oriented along the box.
std::vector<VrSpringChild> describe(Widget w, const std::vector<Widget>& kids, Widget asking = nullptr,
                                    const XtWidgetGeometry* request = nullptr)
{
    bool v = vertical(w);
    std::vector<VrSpringChild> out;
    for (Widget k : kids) {
        XtWidgetGeometry pref{};
        // A child in the middle of a geometry request is measured by what it asks for; sides it
        // does not mention keep their current size. Asking it for its preference here could give a
        // different answer from the request being decided.
        if (k == asking && request) {
            pref.width = (request->request_mode & CWWidth) ? request->width : k->core.width;
            pref.height = (request->request_mode & CWHeight) ? request->height : k->core.height;
            pref.border_width = (request->request_mode & CWBorderWidth) ? request->border_width
                                                                        : k->core.border_width;
        } else {
            // The preferred size is asked for, not the current one, so room handed out by an
            // earlier layout does not count as wanted and build up. Sides the child gives no
            // preference for fall back to its current size.
            XtQueryGeometry(k, nullptr, &pref);
            if (!(pref.request_mode & CWWidth)) pref.width = k->core.width;
            if (!(pref.request_mode & CWHeight)) pref.height = k->core.height;
            if (!(pref.request_mode & CWBorderWidth)) pref.border_width = k->core.border_width;
        }
        // Borders count on both sides: a child 80 by 20 with a border of 1 takes 82 by 22.
        int outerW = pref.width + 2 * pref.border_width;
        int outerH = pref.height + 2 * pref.border_width;
        VrSpringBoxConstraintPart* s = springs(k);
        VrSpringChild c{};
        if (v) {
            // The field order follows VrSpringChild: main size, cross size, three springs along
            // the box, three across. A vertical box takes top and bottom as before and after; a
            // horizontal one takes left and right.
            c = {outerH, outerW, s->top, s->vertical, s->bottom, s->left, s->horizontal, s->right};
        } else {
            c = {outerW, outerH, s->left, s->horizontal, s->right, s->top, s->vertical, s->bottom};
        }
        out.push_back(c);
    }
    return out;
}

// A vertical box with marginHeight 5, marginWidth 3, minSpacing 2 and children of 80 by 20 and 60
// by 30 needs 10 + 50 + 2 = 62 pixels of height and 80 + 6 = 86 of width.
void preferredSize(Widget w, const std::vector<VrSpringChild>& kids, Dimension* width, Dimension* height)
{
    VrSpringBoxPart& p = box(w)->spring_box;
    bool v = vertical(w);
    int mainMargin = v ? p.margin_height : p.margin_width;
    int crossMargin = v ? p.margin_width : p.margin_height;
    int main = vrSpringPreferredMain(kids, mainMargin, p.min_spacing);
    int cross = vrSpringPreferredCross(kids, crossMargin);
    *width = static_cast<Dimension>(v ? cross : main);
    *height = static_cast<Dimension>(v ? main : cross);
}

// Fits the children into the size the box has now and never asks for another, so it can run from
// resize without starting a new round of geometry requests.
void layout(Widget w)
{
    std::vector<Widget> kids = managedChildren(w);
    std::vector<VrSpringChild> desc = describe(w, kids);
    VrSpringBoxPart& p = box(w)->spring_box;
    bool v = vertical(w);
    int mainSize = v ? w->core.height : w->core.width;
    int crossSize = v ? w->core.width : w->core.height;
    std::vector<VrSpringPlace> places =
        vrSpringLayout(desc, mainSize, crossSize, v ? p.margin_height : p.margin_width,
                       v ? p.margin_width : p.margin_height, p.min_spacing);
    // places[i] belongs to kids[i] because describe and vrSpringLayout both keep the order and
    // number of the list; filtering in either would break this pairing.
    for (size_t i = 0; i < kids.size(); ++i) {
        const VrSpringPlace& pl = places[i];
        Dimension bw = kids[i]->core.border_width;
        int outerW = v ? pl.sizeCross : pl.sizeMain;
        int outerH = v ? pl.sizeMain : pl.sizeCross;
        int x = v ? pl.posCross : pl.posMain;
        int y = v ? pl.posMain : pl.posCross;
        // Places are outer sizes, while X widths leave the border out, so the border comes off
        // twice. The floor of 1 below is needed because X refuses windows of zero width or height.
        int innerW = outerW - 2 * bw;
        int innerH = outerH - 2 * bw;
        XmeConfigureObject(kids[i], static_cast<Position>(x), static_cast<Position>(y),
                           static_cast<Dimension>(innerW > 0 ? innerW : 1),
                           static_cast<Dimension>(innerH > 0 ? innerH : 1), bw);
    }
}

// Asks the parent for the preferred size; lays out in whatever is granted.
void resizeToPreferred(Widget w)
{
    Dimension width = 0, height = 0;
    preferredSize(w, describe(w, managedChildren(w)), &width, &height);
    if (width != w->core.width || height != w->core.height) {
        Dimension gotW = 0, gotH = 0;
        XtGeometryResult r = XtMakeResizeRequest(w, width, height, &gotW, &gotH);
        // An almost answer carries the parent's compromise in gotW and gotH; asking for exactly
        // that accepts it. After a refusal the box keeps its old size.
        if (r == XtGeometryAlmost) XtMakeResizeRequest(w, gotW, gotH, nullptr, nullptr);
    }
    // Needed even when the size did not change: the set of children may have, and Xt does not call
    // a widget's resize method for a request the widget made itself.
    layout(w);
}

void initialize(Widget, Widget newWidget, ArgList, Cardinal*)
{
    // A box without a given size starts at 1 by 1, since X cannot make an empty window;
    // changeManaged later asks for the real size.
    if (newWidget->core.width == 0) newWidget->core.width = 1;
    if (newWidget->core.height == 0) newWidget->core.height = 1;
}

void resize(Widget w) { layout(w); }

// Gadgets have no windows and get no expose events of their own, so the box must pass its events
// on to them.
void expose(Widget w, XEvent* event, Region region) { XmeRedisplayGadgets(w, event, region); }

Boolean setValues(Widget old, Widget, Widget newWidget, ArgList, Cardinal*)
{
    VrSpringBoxPart& o = box(old)->spring_box;
    VrSpringBoxPart& n = box(newWidget)->spring_box;
    if (o.orientation != n.orientation || o.min_spacing != n.min_spacing ||
        o.margin_width != n.margin_width || o.margin_height != n.margin_height) {
        Dimension width = 0, height = 0;
        preferredSize(newWidget, describe(newWidget, managedChildren(newWidget)), &width, &height);
        // Writing the core fields is how a set_values method asks for a new size: Xt compares them
        // with the old ones afterwards and makes the request to the parent.
        newWidget->core.width = width;
        newWidget->core.height = height;
        layout(newWidget);
        return True;
    }
    return False;
}

// Runs for a child whose constraint resources may have changed, and lays out the whole box, since
// the weight of one child alters the share of its neighbours.
Boolean constraintSetValues(Widget old, Widget, Widget newWidget, ArgList, Cardinal*)
{
    VrSpringBoxConstraintPart* o = springs(old);
    VrSpringBoxConstraintPart* n = springs(newWidget);
    if (o->left != n->left || o->right != n->right || o->top != n->top || o->bottom != n->bottom ||
        o->vertical != n->vertical || o->horizontal != n->horizontal) {
        Widget parent = XtParent(newWidget);
        // An unrealized box can wait, because Xt calls changeManaged for its managed children
        // while realizing it.
        if (XtIsRealized(parent)) {
            // Springs change where children go, not the box's preferred size.
            *springs(old) = *n;
            layout(parent);
        }
    }
    return False;
}

XtGeometryResult geometryManager(Widget child, XtWidgetGeometry* request, XtWidgetGeometry* reply)
{
    // The box alone decides positions, so a request that names x or y is refused as a whole, even
    // if it also asks for a size.
    if (request->request_mode & (CWX | CWY)) {
        if (reply) *reply = *request;
        return XtGeometryNo;
    }
    // A query must leave no trace, so this return has to come before the child's core fields are
    // written.
    if (request->request_mode & XtCWQueryOnly) return XtGeometryYes;
    Widget w = XtParent(child);
    std::vector<Widget> kids = managedChildren(w);
    Dimension width = 0, height = 0;
    preferredSize(w, describe(w, kids, child, request), &width, &height);
    // The granted values are stored before layout runs: it takes the border width from the core
    // fields, and describe falls back on them for sides without a preference.
    if (request->request_mode & CWWidth) child->core.width = request->width;
    if (request->request_mode & CWHeight) child->core.height = request->height;
    if (request->request_mode & CWBorderWidth) child->core.border_width = request->border_width;
    if (width != w->core.width || height != w->core.height) {
        Dimension gotW = 0, gotH = 0;
        XtGeometryResult r = XtMakeResizeRequest(w, width, height, &gotW, &gotH);
        if (r == XtGeometryAlmost) XtMakeResizeRequest(w, gotW, gotH, nullptr, nullptr);
    }
    layout(w);
    return XtGeometryYes;
}

void changeManaged(Widget w)
{
    resizeToPreferred(w);
    // Lets Motif bring its keyboard traversal up to date with the new set of managed children.
    XmeNavigChangeManaged(w);
}

XtGeometryResult queryGeometry(Widget w, XtWidgetGeometry* intended, XtWidgetGeometry* preferred)
{
    Dimension width = 0, height = 0;
    preferredSize(w, describe(w, managedChildren(w)), &width, &height);
    preferred->request_mode = CWWidth | CWHeight;
    preferred->width = width;
    preferred->height = height;
    // Motif compares the size the parent intends with the preferred one and picks the matching
    // answer: yes, almost or no.
    return XmeReplyToQueryGeometry(w, intended, preferred);
}

}  // namespace

// The parts must stand in the order of VrSpringBoxClassRec: core, composite, constraint, manager,
// own. An XtInherit entry takes over the superclass method, while a null initialize or destroy
// merely adds nothing, as Xt calls those of the superclasses anyway.
VrSpringBoxClassRec vrSpringBoxClassRec = {
    {
        reinterpret_cast<WidgetClass>(&xmManagerClassRec),  // superclass
        const_cast<char*>("VrSpringBox"),                    // class_name
        sizeof(VrSpringBoxRec),                              // widget_size
        nullptr,                                             // class_initialize
        nullptr,                                             // class_part_initialize
        False,                                               // class_inited
        initialize,                                          // initialize
        nullptr,                                             // initialize_hook
        XtInheritRealize,                                    // realize
        nullptr,                                             // actions
        0,                                                   // num_actions
        resources,                                           // resources
        XtNumber(resources),                                 // num_resources
        NULLQUARK,                                           // xrm_class
        True,                                                // compress_motion
        XtExposeCompressMaximal,                             // compress_exposure
        True,                                                // compress_enterleave
        False,                                               // visible_interest
        nullptr,                                             // destroy
        resize,                                              // resize
        expose,                                              // expose
        setValues,                                           // set_values
        nullptr,                                             // set_values_hook
        XtInheritSetValuesAlmost,                            // set_values_almost
        nullptr,                                             // get_values_hook
        nullptr,                                             // accept_focus
        XtVersion,                                           // version
        nullptr,                                             // callback_private
        XtInheritTranslations,                               // tm_table
        queryGeometry,                                       // query_geometry
        nullptr,                                             // display_accelerator
        nullptr,                                             // extension
    },
    {
        geometryManager,          // geometry_manager
        changeManaged,            // change_managed
        XtInheritInsertChild,     // insert_child
        XtInheritDeleteChild,     // delete_child
        nullptr,                  // extension
    },
    {
        constraintResources,                // subresources
        XtNumber(constraintResources),      // subresource_count
        sizeof(VrSpringBoxConstraintRec),   // constraint_size
        nullptr,                            // initialize
        nullptr,                            // destroy
        constraintSetValues,                // set_values
        nullptr,                            // extension
    },
    {
        XtInheritTranslations,   // translations
        nullptr,                 // syn_resources
        0,                       // num_syn_resources
        nullptr,                 // syn_constraint_resources
        0,                       // num_syn_constraint_resources
        XmInheritParentProcess,  // parent_process
        nullptr,                 // extension
    },
    {nullptr},
};

// Callers see the record through this generic pointer; Xt initializes the class when the first box
// is created.
WidgetClass vrSpringBoxWidgetClass = reinterpret_cast<WidgetClass>(&vrSpringBoxClassRec);

Widget VrCreateSpringBox(Widget parent, const char* name, ArgList args, Cardinal argCount)
{
    return XtCreateWidget(name, vrSpringBoxWidgetClass, parent, args, argCount);
}
