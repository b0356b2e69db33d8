// The registration step every library node class shares. Coin's own macros
// already follow the toolkit's protocol (type created under the parent's
// name with the next action-method index, field data built by the first
// instance); these add that registering a class again does nothing, since
// the start-up registration is called explicitly from main or a test's
// set-up rather than from static constructors.
#ifndef DG_NODE_PROTOCOL_H
#define DG_NODE_PROTOCOL_H

#include <Inventor/nodes/SoSubNode.h>

//! Registers cls under parentCls (a toolkit or library node class) once.
#define DG_NODE_INIT_CLASS(cls, parentCls, parentName)                      \
    do {                                                                    \
        if (cls::getClassTypeId() == SoType::badType())                     \
            SO_NODE_INIT_CLASS(cls, parentCls, parentName);                 \
    } while (0)

//! The same for an abstract class (no instance function).
#define DG_NODE_INIT_ABSTRACT_CLASS(cls, parentCls, parentName)             \
    do {                                                                    \
        if (cls::getClassTypeId() == SoType::badType())                     \
            SO_NODE_INIT_ABSTRACT_CLASS(cls, parentCls, parentName);        \
    } while (0)

#endif
