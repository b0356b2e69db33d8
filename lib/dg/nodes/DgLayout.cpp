/*
 * Wraps the group traversals so that the children find this layout in the state and the nodes
 * after them do not. Each override hands SoGroup's own version to underLayout, which pushes the
 * state, sets the element, traverses and pops.
 */
#include "lib/dg/nodes/DgLayout.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>

#include "lib/dg/misc/DgLayoutElement.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgLayout.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgLayout);

namespace {

//! Runs traverse with layout current, for layout's children only.
template <class Action, class Traverse>
void underLayout(Action* action, DgLayout* layout, Traverse traverse)
{
    SoState* state = action->getState();
    // The element is set inside the push, so the pop brings back an outer layout for the siblings
    // that follow. It also confines what the children set, such as a material, which a plain group
    // would pass on.
    state->push();
    DgLayoutElement::set(state, layout, layout);
    traverse();
    state->pop();
}

}  // namespace

void DgLayout::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_ABSTRACT_CLASS(DgLayout, SoGroup, "Group");
    // Groups are picked through pick(): the layout must be current below.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

DgLayout::DgLayout()
{
    SO_NODE_CONSTRUCTOR(DgLayout);
}

DgLayout::~DgLayout() = default;

void DgLayout::GLRender(SoGLRenderAction* action)
{
    underLayout(action, this, [&] { SoGroup::GLRender(action); });
}

void DgLayout::callback(SoCallbackAction* action)
{
    underLayout(action, this, [&] { SoGroup::callback(action); });
}

void DgLayout::getBoundingBox(SoGetBoundingBoxAction* action)
{
    underLayout(action, this, [&] { SoGroup::getBoundingBox(action); });
}

void DgLayout::rayPick(SoRayPickAction* action)
{
    underLayout(action, this, [&] { SoGroup::rayPick(action); });
}
