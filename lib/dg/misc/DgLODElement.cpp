/*
 * Carries one node pointer down a traversal in a slot of the action's state. initClass must run
 * before any set or get, as both reach the slot through classStackIndex.
 */
#include "lib/dg/misc/DgLODElement.h"

#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgLODElement.cpp,v 1.1 $");

SO_ELEMENT_SOURCE(DgLODElement);

void DgLODElement::initClass()
{
    // A second registration would give the slot a new stack index that the
    // actions enabled earlier do not know; the first one stands.
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoReplacedElement::getClassTypeId(), "DgLODElement",
                                     &DgLODElement::createInstance, 0);
    // A parent index of 0 or more is shared with the parent; otherwise the class takes a new one.
    classStackIndex = SoReplacedElement::getClassStackIndex() >= 0
                          ? SoReplacedElement::getClassStackIndex()
                          : createStackIndex(classTypeId);
}

void DgLODElement::set(SoState* state, SoNode* node, DgLOD* value)
{
    DgLODElement* elt = static_cast<DgLODElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
    // Coin hands back null when the slot is under an override, and the value is then left alone.
    if (elt) elt->setElt(value);
}

DgLOD* DgLODElement::get(SoState* state)
{
    // An action for which the element was not enabled has no such slot, so this is asked before
    // reading it.
    if (!state->isElementEnabled(classStackIndex)) return nullptr;
    const DgLODElement* elt = static_cast<const DgLODElement*>(getConstElement(state, classStackIndex));
    return elt ? elt->_lod : nullptr;
}

void DgLODElement::init(SoState* state)
{
    SoReplacedElement::init(state);
    _lod = nullptr;
}

DgLODElement::~DgLODElement() {}

void DgLODElement::setElt(DgLOD* value)
{
    _lod = value;
}
