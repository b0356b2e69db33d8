/*
 * Keeps the current layout pointer in the Inventor traversal state. initClass must run first,
 * because set and get both find the slot through classStackIndex. set writes through setElt into
 * the instance that belongs to the current state depth, and get reads the topmost one without
 * changing it.
 */
#include "lib/dg/misc/DgLayoutElement.h"

#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgLayoutElement.cpp,v 1.1 $");

SO_ELEMENT_SOURCE(DgLayoutElement);

void DgLayoutElement::initClass()
{
    // A second registration would give the slot a new stack index that the
    // actions enabled earlier do not know; the first one stands.
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoReplacedElement::getClassTypeId(), "DgLayoutElement",
                                     &DgLayoutElement::createInstance, 0);
    // A stack index inherited from the parent class is reused; a new one is created only when the
    // parent has none.
    classStackIndex = SoReplacedElement::getClassStackIndex() >= 0
                          ? SoReplacedElement::getClassStackIndex()
                          : createStackIndex(classTypeId);
}

void DgLayoutElement::set(SoState* state, SoNode* node, DgLayout* value)
{
    DgLayoutElement* elt = static_cast<DgLayoutElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
    if (elt) elt->setElt(value);
}

DgLayout* DgLayoutElement::get(SoState* state)
{
    // An action that did not enable this element has no stack for it, so the lookup must not be
    // tried.
    if (!state->isElementEnabled(classStackIndex)) return nullptr;
    const DgLayoutElement* elt = static_cast<const DgLayoutElement*>(getConstElement(state, classStackIndex));
    return elt ? elt->_layout : nullptr;
}

void DgLayoutElement::init(SoState* state)
{
    SoReplacedElement::init(state);
    _layout = nullptr;
}

DgLayoutElement::~DgLayoutElement() {}

void DgLayoutElement::setElt(DgLayout* value)
{
    _layout = value;
}
