/*
 * Brackets a single child's traversal with a push and a pop on the action's current path.
 */
#include "lib/dg/misc/DgTraverseChild.h"

#include <Inventor/actions/SoAction.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgTraverseChild.cpp,v 1.1 $");

void dgTraverseChild(SoAction* action, const SoChildList* children, int index)
{
    SoNode* node = (*children)[index];
    // Read before the push changes it, so that the pop can restore the parent's code.
    const SoAction::PathCode code = action->getCurPathCode();
    action->pushCurPath(index, node);
    action->traverse(node);
    action->popCurPath(code);
}
