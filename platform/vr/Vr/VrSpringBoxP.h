// Instance and class records of the spring box (for subclasses).
#ifndef VR_VRSPRINGBOXP_H
#define VR_VRSPRINGBOXP_H

#include <Xm/ManagerP.h>

#include "Vr/VrSpringBox.h"

//! Class part: nothing of its own.
struct VrSpringBoxClassPart {
    XtPointer extension;
};

//! Class record.
struct VrSpringBoxClassRec {
    CoreClassPart core_class;
    CompositeClassPart composite_class;
    ConstraintClassPart constraint_class;
    XmManagerClassPart manager_class;
    VrSpringBoxClassPart spring_box_class;
};

//! Instance part.
struct VrSpringBoxPart {
    unsigned char orientation;
    Dimension min_spacing;
    Dimension margin_width;
    Dimension margin_height;
};

//! Instance record.
struct VrSpringBoxRec {
    CorePart core;
    CompositePart composite;
    ConstraintPart constraint;
    XmManagerPart manager;
    VrSpringBoxPart spring_box;
};

//! Constraint part: spring weights.
struct VrSpringBoxConstraintPart {
    int left, right, top, bottom, vertical, horizontal;
};

//! Constraint record.
struct VrSpringBoxConstraintRec {
    XmManagerConstraintPart manager;
    VrSpringBoxConstraintPart spring;
};

extern VrSpringBoxClassRec vrSpringBoxClassRec;

#endif
