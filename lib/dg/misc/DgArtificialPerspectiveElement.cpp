/*
 * Carries a perspective node pointer through the traversal state. initClass must run before set or
 * get, since both find the element through the stack index assigned there.
 */
#include "lib/dg/misc/DgArtificialPerspectiveElement.h"

#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgArtificialPerspectiveElement.cpp,v 1.1 $");

SO_ELEMENT_SOURCE(DgArtificialPerspectiveElement);

void DgArtificialPerspectiveElement::initClass()
{
    // A second registration would give the slot a new stack index that the
    // actions enabled earlier do not know; the first one stands.
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoReplacedElement::getClassTypeId(), "DgArtificialPerspectiveElement",
                                     &DgArtificialPerspectiveElement::createInstance, 0);
    // Shares the parent's stack slot if it has one. Otherwise a new index is created from
    // classTypeId, which is why the type is registered first.
    classStackIndex = SoReplacedElement::getClassStackIndex() >= 0
                          ? SoReplacedElement::getClassStackIndex()
                          : createStackIndex(classTypeId);
}

void DgArtificialPerspectiveElement::set(SoState* state, SoNode* node, DgArtificialPerspective* value)
{
    DgArtificialPerspectiveElement* elt = static_cast<DgArtificialPerspectiveElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
    // The element is null when an override blocks the change; the value set earlier then stays.
    if (elt) elt->setElt(value);
}

DgArtificialPerspective* DgArtificialPerspectiveElement::get(SoState* state)
{
    // Checked before the lookup, because an action may run without this element enabled.
    if (!state->isElementEnabled(classStackIndex)) return nullptr;
    const DgArtificialPerspectiveElement* elt = static_cast<const DgArtificialPerspectiveElement*>(getConstElement(state, classStackIndex));
    return elt ? elt->_perspective : nullptr;
}

void DgArtificialPerspectiveElement::init(SoState* state)
{
    SoReplacedElement::init(state);
    // Starts the traversal with no perspective, so get returns null until a node sets one.
    _perspective = nullptr;
}

DgArtificialPerspectiveElement::~DgArtificialPerspectiveElement() {}

void DgArtificialPerspectiveElement::setElt(DgArtificialPerspective* value)
{
    _perspective = value;
}
