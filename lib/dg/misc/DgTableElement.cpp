/*
 * Keeps a table array on the traversal state's element stack. set asks SoReplacedElement for a
 * writable entry, which also records the setting node's id for cache matching, and setElt stores
 * the bare pointer and count; get reads the current entry by index.
 */
#include "lib/dg/misc/DgTableElement.h"

#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgTableElement.cpp,v 1.1 $");

SO_ELEMENT_SOURCE(DgTableElement);

void DgTableElement::initClass()
{
    // A second registration would give the slot a new stack index that the
    // actions enabled earlier do not know; the first one stands.
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoReplacedElement::getClassTypeId(), "DgTableElement",
                                     &DgTableElement::createInstance, 0);
    // Shares the parent's stack index when it has one and otherwise takes a new one, giving this
    // element its own slot.
    classStackIndex = SoReplacedElement::getClassStackIndex() >= 0
                          ? SoReplacedElement::getClassStackIndex()
                          : createStackIndex(classTypeId);
}

void DgTableElement::set(SoState* state, SoNode* node, const DvTable* const* tables, int nTables)
{
    DgTableElement* elt =
        static_cast<DgTableElement*>(SoReplacedElement::getElement(state, classStackIndex, node));
    if (elt) elt->setElt(tables, nTables);
}

const DvTable* DgTableElement::get(SoState* state, int i)
{
    if (!state->isElementEnabled(classStackIndex)) return nullptr;
    // Reading through getConstElement also makes an open cache depend on this element.
    const DgTableElement* elt =
        static_cast<const DgTableElement*>(getConstElement(state, classStackIndex));
    // With two tables, i 0 and 1 are answered, while -1 and 2 give null.
    if (!elt || !elt->_tables || i < 0 || i >= elt->_nTables) return nullptr;
    return elt->_tables[i];
}

void DgTableElement::init(SoState* state)
{
    SoReplacedElement::init(state);
    _tables = nullptr;
    _nTables = 0;
}

DgTableElement::~DgTableElement() {}

void DgTableElement::setElt(const DvTable* const* tables, int nTables)
{
    _tables = tables;
    _nTables = nTables;
}
