// Traverses one hidden child by itself. The toolkit's child-list traversal
// walks every child a path gives (and the state-setting ones beside it)
// whatever index it is asked for; charts and cells must reach exactly one.
#ifndef DGTRAVERSECHILD_H
#define DGTRAVERSECHILD_H

class SoAction;
class SoChildList;

//! Traverses child index of children alone, on the action's current path.
void dgTraverseChild(SoAction* action, const SoChildList* children, int index);

#endif
