// The spring box: a manager that stacks its children in one direction and
// shares out spare room by spring weights.
//
// Box resources: "orientation" (XmVERTICAL, the default, or XmHORIZONTAL),
// "minSpacing" (pixels between neighbours, default 0), "marginWidth" and
// "marginHeight" (default 0). Constraint resources of each child, weights
// (a negative weight counts as 0): "topSpring", "bottomSpring",
// "leftSpring", "rightSpring" (room before and after the child) and
// "verticalSpring", "horizontalSpring" (how much the child itself grows).
// Along the box, spare room goes to every child's before, own and after
// springs in proportion to all of them; across the box each child shares the
// room left beside it among its own three springs. Without weights a child
// keeps its preferred size at the start.
#ifndef VR_VRSPRINGBOX_H
#define VR_VRSPRINGBOX_H

#include <Xm/Xm.h>

#ifndef XmNminSpacing
#define XmNminSpacing "minSpacing"
#endif
#ifndef XmNleftSpring
#define XmNleftSpring "leftSpring"
#define XmNrightSpring "rightSpring"
#define XmNtopSpring "topSpring"
#define XmNbottomSpring "bottomSpring"
#define XmNverticalSpring "verticalSpring"
#define XmNhorizontalSpring "horizontalSpring"
#endif

//! Widget class of the spring box.
extern WidgetClass vrSpringBoxWidgetClass;

//! Makes an unmanaged spring box.
Widget VrCreateSpringBox(Widget parent, const char* name, ArgList args, Cardinal argCount);

#endif
