/*
 * Shows the values of one key column in a list and turns the selected ones into a filter
 * condition. setKeyColumn must come first: it keeps a reference to the column and fills the list
 * in row order, so list position p stands for row p - 1. getExp depends on that match when it
 * reads the cells behind the selected positions and joins one test per value with OR. Sorting or
 * removing list items separately would make the condition test the wrong values.
 */
#include "lib/ovk/filter/OvkKeySelectionSearch.h"

#include <Xm/List.h>

#include <vector>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/ovk/misc/OvkLabelString.h"
#include "platform/base/FatalAssert.h"

OvkKeySelectionSearch::OvkKeySelectionSearch(const char* name, Widget parent)
    : OvkKeySelectionSearchUI(name, parent), _keyColumn(nullptr)
{
}

OvkKeySelectionSearch::OvkKeySelectionSearch(const char* name)
    : OvkKeySelectionSearchUI(name), _keyColumn(nullptr)
{
}

OvkKeySelectionSearch::~OvkKeySelectionSearch()
{
    // Null when setKeyColumn was never called.
    if (_keyColumn) _keyColumn->unref();
}

const char* OvkKeySelectionSearch::className() { return "OvkKeySelectionSearch"; }

void OvkKeySelectionSearch::setKeyColumn(DvColumn* keyColumn)
{
    FATAL_ASSERT(keyColumn);
    FATAL_ASSERT(keyColumn->name());
    // The new column is referenced before the old one is released, so setting the same column
    // again cannot destroy it in between.
    keyColumn->ref();
    if (_keyColumn) _keyColumn->unref();
    _keyColumn = keyColumn;
    ovkSetLabelString(_ovkKeySelectionSearchName, keyColumn->name());
    DvDataType* type = keyColumn->type();
    FATAL_ASSERT(type->supportsStringValue());
    // One call for all items: lists of many thousand values fill quickly.
    const unsigned n = keyColumn->nItems();
    std::vector<XmString> items(n);
    // Each text is copied into its XmString before the next stringValue call, which may reuse the
    // same buffer. A missing text becomes an empty item so that positions still match rows.
    for (unsigned row = 0; row < n; ++row) {
        const char* text = type->stringValue(keyColumn->datap(row), DV_STRING_READABLE, nullptr);
        items[row] = XmStringCreateLocalized(const_cast<char*>(text ? text : ""));
    }
    // The old items go even when the new column is empty, and with them the old selection.
    XmListDeleteAllItems(_ovkKeySelectionSearchKeyList);
    if (n) XmListAddItemsUnselected(_ovkKeySelectionSearchKeyList, items.data(), static_cast<int>(n), 0);
    // The list keeps its own copies, so these strings are freed here.
    for (XmString s : items) XmStringFree(s);
}

DvExp* OvkKeySelectionSearch::getExp()
{
    FATAL_ASSERT(_searchState);
    FATAL_ASSERT(_keyColumn);
    int* positions = nullptr;
    int count = 0;
    // With nothing selected no position array is handed over, so there is nothing to free, and
    // null means no condition.
    if (!XmListGetSelectedPos(_ovkKeySelectionSearchKeyList, &positions, &count)) return nullptr;
    int total = 0;
    XtVaGetValues(_ovkKeySelectionSearchKeyList, XmNitemCount, &total, nullptr);
    DvExp* result = nullptr;
    // Choosing every value filters nothing.
    if (count > 0 && count < total) {
        DvDataType* type = _keyColumn->type();
        DvExp* left = new DvColumnNameExp(_keyColumn->name(), type);
        // All terms share this one column expression; the temporary reference keeps it alive while
        // they are built.
        left->ref();
        for (int i = 0; i < count; ++i) {
            // Motif counts list positions from 1 and the column counts rows from 0: selected
            // positions 2 and 4 read rows 1 and 3.
            const void* cell = _keyColumn->datap(static_cast<unsigned>(positions[i] - 1));
            // A null cell needs its own test, because under DV_NULLS_NULL comparing with null
            // gives null, never true.
            DvExp* term = type->isNull(cell)
                              ? static_cast<DvExp*>(new DvIsNullExp(left))
                              : new DvEqExp(left, new DvConstantExp(type, cell), DV_NULLS_NULL);
            // The first term stands alone and later ones are put in front: values a, b, c give c
            // OR (b OR a).
            result = result ? new DvOrExp(term, result) : term;
        }
        left->unref();
    }
    // Motif allocated the position array and leaves freeing it to the caller.
    XtFree(reinterpret_cast<char*>(positions));
    return result;
}

void OvkKeySelectionSearch::setAll(Widget, XtPointer)
{
    FATAL_ASSERT(_keyColumn);
    int total = 0;
    XtVaGetValues(_ovkKeySelectionSearchKeyList, XmNitemCount, &total, nullptr);
    // Multiple selection toggles items: select only those not selected yet.
    for (int position = 1; position <= total; ++position) {
        if (!XmListPosSelected(_ovkKeySelectionSearchKeyList, position)) {
            // False keeps the list from calling its selection callbacks for each item.
            XmListSelectPos(_ovkKeySelectionSearchKeyList, position, False);
        }
    }
}

void OvkKeySelectionSearch::clearAll(Widget, XtPointer) { XmListDeselectAllItems(_ovkKeySelectionSearchKeyList); }

void OvkKeySelectionSearch::setSensitive(Boolean sensitive)
{
    OvkSearchExp::setSensitive(sensitive);
    // The list is hidden but stays managed, so it keeps its space, and its selection is still
    // there when it is shown again.
    XtSetMappedWhenManaged(_ovkKeySelectionSearchKeyList, sensitive);
}

void OvkKeySelectionSearch::afterRealizeHook()
{
    XmString text = nullptr;
    // XtVaGetValues hands out a copy of the label string, which must be freed below. The label is
    // blanked and then given its text back, so it ends unchanged after two updates.
    XtVaGetValues(_ovkKeySelectionSearchName, XmNlabelString, &text, nullptr);
    ovkSetLabelString(_ovkKeySelectionSearchName, " ");
    XtVaSetValues(_ovkKeySelectionSearchName, XmNlabelString, text, nullptr);
    XmStringFree(text);
}

VkComponent* OvkKeySelectionSearch::CreateOvkKeySelectionSearch(const char* name, Widget parent)
{
    return new OvkKeySelectionSearch(name, parent);
}

const OvkInterfaceEntry* OvkKeySelectionSearch::RegisterOvkKeySelectionSearchInterface()
{
    // Holds just an all-null entry, so it lists no interface items.
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
