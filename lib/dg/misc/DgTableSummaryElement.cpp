/*
 * Keeps one table row on the traversal state's element stack. Both set forms end in setElt, which
 * writes table and row into the entry SoReplacedElement makes current for the node, and get hands
 * out a pointer to the row inside the current entry. That pointer is good only while the entry
 * stays current, so a user that needs the row longer must copy table and row.
 */
#include "lib/dg/misc/DgTableSummaryElement.h"

#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgTableSummaryElement.cpp,v 1.1 $");

SO_ELEMENT_SOURCE(DgTableSummaryElement);

void DgTableSummaryElement::initClass()
{
    // A second registration would give the slot a new stack index that the
    // actions enabled earlier do not know; the first one stands.
    if (classTypeId != SoType::badType()) return;
    classTypeId = SoType::createType(SoReplacedElement::getClassTypeId(), "DgTableSummaryElement",
                                     &DgTableSummaryElement::createInstance, 0);
    classStackIndex = SoReplacedElement::getClassStackIndex() >= 0
                          ? SoReplacedElement::getClassStackIndex()
                          : createStackIndex(classTypeId);
}

void DgTableSummaryElement::set(SoState* state, SoNode* node, DvTable* table, unsigned row)
{
    DgTableSummaryElement* elt = static_cast<DgTableSummaryElement*>(
        SoReplacedElement::getElement(state, classStackIndex, node));
    if (elt) elt->setElt(table, row);
}

void DgTableSummaryElement::set(SoState* state, SoNode* node, const DvTableRow* tableRow)
{
    // Checked here because the next line reads through the pointer.
    FATAL_ASSERT(tableRow);
    set(state, node, tableRow->getTable(), tableRow->getRow());
}

const DvTableRow* DgTableSummaryElement::get(SoState* state)
{
    if (!state->isElementEnabled(classStackIndex)) return nullptr;
    const DgTableSummaryElement* elt =
        static_cast<const DgTableSummaryElement*>(getConstElement(state, classStackIndex));
    // An unset element still yields a row object, so callers have to test its table, not just the
    // pointer.
    return elt ? &elt->_tableRow : nullptr;
}

void DgTableSummaryElement::init(SoState* state)
{
    SoReplacedElement::init(state);
    _tableRow.setInfo(nullptr, ~0u);
}

DgTableSummaryElement::~DgTableSummaryElement() {}

void DgTableSummaryElement::setElt(DvTable* table, unsigned row)
{
    _tableRow.setInfo(table, row);
}
