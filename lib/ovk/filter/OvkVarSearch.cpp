// The condition row's set-up, menus and continuation (its condition is
// built in OvkVarSearchExp.cpp).
#include "lib/ovk/filter/OvkVarSearch.h"

#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvNumberType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/ovk/misc/OvkLabelString.h"
#include "platform/base/FatalAssert.h"

// EQ suits number columns as it stands; setInfo() moves a string column on to CONTAINS.
OvkVarSearch::OvkVarSearch(const char* name, Widget parent)
    : OvkVarSearchUI(name, parent), _operator(EQ), _andOrType(NONE), _subSearch(nullptr), _leftExp(nullptr)
{
}

OvkVarSearch::OvkVarSearch(const char* name)
    : OvkVarSearchUI(name), _operator(EQ), _andOrType(NONE), _subSearch(nullptr), _leftExp(nullptr)
{
}

OvkVarSearch::~OvkVarSearch()
{
    // The continuation took its own reference in setInfo(), so each row of the line releases just
    // the one it holds. The delete runs this destructor again for the next row down.
    delete _subSearch;
    if (_leftExp) _leftExp->unref();
}

const char* OvkVarSearch::className() { return "OvkVarSearch"; }

Boolean OvkVarSearch::supportsType(DvDataType* type)
{
    return type && (type->isSubClass(DvNumberType::getClassTypeId()) ||
                    type->isSubClass(DvStringType::getClassTypeId()));
}

bool OvkVarSearch::isKeyIndexColumn() const
{
    return _leftExp && _leftExp->type()->isSubClass(DvKeyIndexType::getClassTypeId());
}

void OvkVarSearch::setInfo(const char* name, DvDataType* type)
{
    FATAL_ASSERT(name);
    FATAL_ASSERT(type);
    // The other overload's ref() makes this row the holder of the new node.
    setInfo(new DvColumnNameExp(DvName(name), type), name);
}

void OvkVarSearch::setInfo(DvExp* exp, const char* label)
{
    FATAL_ASSERT(exp);
    FATAL_ASSERT(label);
    // A second call would lose the first expression without an unref() and add the key items to
    // the menu again.
    FATAL_ASSERT(!_leftExp);
    _leftExp = exp;
    _leftExp->ref();
    _label = label;
    DvDataType* type = exp->type();
    FATAL_ASSERT(supportsType(type));
    ovkSetLabelString(_ovkVarSearchLabel, label);

    // Key-index types count as numbers, so they are told apart inside this branch. The number
    // comparisons and Is Null stay available, and _operator keeps its initial EQ.
    if (type->isSubClass(DvNumberType::getClassTypeId())) {
        for (Widget item : {_ovkVarSearchContains, _ovkVarSearchEquals, _ovkVarSearchMatches}) {
            XtSetSensitive(item, False);
        }
        if (!isKeyIndexColumn()) {
            XtUnmanageChild(_ovkVarSearchIndexOptionMenu);
            return;
        }
        // A key column: its values are chosen, not typed.
        XtUnmanageChild(_ovkVarSearchValue);
        DvTable* table = static_cast<DvKeyIndexType*>(type)->getKeyTable();
        FATAL_ASSERT(table->nColumns() == 1);
        DvColumn* column = table->column(0);
        FATAL_ASSERT(column->type()->supportsStringValue());
        for (unsigned row = 0; row < table->nRows(); ++row) {
            Widget item = XmCreatePushButton(_ovkVarSearchIndexPulldown, const_cast<char*>("keyValue"),
                                             nullptr, 0);
            ovkSetLabelString(item, column->type()->stringValue(column->datap(row),
                                                                DV_STRING_READABLE, nullptr));
            XtManageChild(item);
            // Position i in _indexItems stands for row i of the key table; lineExp() turns the
            // chosen item back into a key index by that position, so items must not be sorted or
            // skipped.
            _indexItems.push_back(item);
        }
        return;
    }
    for (Widget item : {_ovkVarSearchEq, _ovkVarSearchNe, _ovkVarSearchGt, _ovkVarSearchLt,
                        _ovkVarSearchGe, _ovkVarSearchLe}) {
        XtSetSensitive(item, False);
    }
    // EQ's number item has just been made insensitive, so the row starts on Contains. Setting the
    // menu history calls no callback, hence the code and the menu are set together.
    _operator = CONTAINS;
    XtVaSetValues(_ovkVarSearchOptionMenu, XmNmenuHistory, _ovkVarSearchContains, nullptr);
    XtUnmanageChild(_ovkVarSearchIndexOptionMenu);
}

void OvkVarSearch::clear()
{
    XmTextFieldSetString(_ovkVarSearchValue, const_cast<char*>(""));
    XtVaSetValues(_ovkVarSearchIndexOptionMenu, XmNmenuHistory, _ovkVarSearchIndexIgnored, nullptr);
    XtVaSetValues(_ovkVarSearchAndOrMenu, XmNmenuHistory, _ovkVarSearchNoAndOr, nullptr);
    // Putting the And/Or menu back does not run setNoAndOr(), so the join is reset by hand.
    _andOrType = NONE;
    hideSubSearch();
}

void OvkVarSearch::setSubSearch() { XtUnmanageChild(_ovkVarSearchLabel); }

void OvkVarSearch::setOperator(int code)
{
    _operator = code;
    // Is Null takes no value: the field keeps its place but is not shown.
    XtSetMappedWhenManaged(_ovkVarSearchValue, code != IS_NULL);
}

void OvkVarSearch::setCompareEq(Widget, XtPointer) { setOperator(EQ); }
void OvkVarSearch::setCompareNe(Widget, XtPointer) { setOperator(NE); }
void OvkVarSearch::setCompareGt(Widget, XtPointer) { setOperator(GT); }
void OvkVarSearch::setCompareLt(Widget, XtPointer) { setOperator(LT); }
void OvkVarSearch::setCompareGe(Widget, XtPointer) { setOperator(GE); }
void OvkVarSearch::setCompareLe(Widget, XtPointer) { setOperator(LE); }
void OvkVarSearch::setContains(Widget, XtPointer) { setOperator(CONTAINS); }
// Equals on a string shares EQ with the number comparison; the column's type decides in lineExp()
// which condition is built.
void OvkVarSearch::setEquals(Widget, XtPointer) { setOperator(EQ); }
void OvkVarSearch::setMatches(Widget, XtPointer) { setOperator(MATCHES); }
void OvkVarSearch::setIsNull(Widget, XtPointer) { setOperator(IS_NULL); }

void OvkVarSearch::setAndOr(andOrType type)
{
    // The continuation must exist first: limitAndOrType() starts at _subSearch, and lineExp()
    // asserts that a row with a join has one.
    showSubSearch();
    _andOrType = type;
    limitAndOrType(type);
}

void OvkVarSearch::setAnd(Widget, XtPointer) { setAndOr(AND); }
void OvkVarSearch::setOr(Widget, XtPointer) { setAndOr(OR); }

void OvkVarSearch::setNoAndOr(Widget, XtPointer)
{
    hideSubSearch();
    _andOrType = NONE;
}

// The continuation is made once and then kept: hideSubSearch() only hides and empties it, so
// choosing And again brings the same row back.
void OvkVarSearch::showSubSearch()
{
    if (!_subSearch) {
        XtVaSetValues(_baseWidget, XmNresizeHeight, False, nullptr);
        _subSearch = new OvkVarSearch("ovkSubSearch", _baseWidget);
        // lineExp() asserts that each row it visits has a search state, so this row needs its own
        // before And or Or is chosen.
        _subSearch->setSearchState(_searchState);
        _subSearch->setSubSearch();
        // The empty text goes to the label that setSubSearch() has hidden; the real label is
        // stored afterwards for warnBadPattern() to name the column.
        _subSearch->setInfo(_leftExp, "");
        _subSearch->_label = _label;
    }
    _subSearch->show();
}

// Works down the whole line, since the continuation hides its own continuation too. This row's
// _andOrType is left to the callers, which set it to NONE themselves.
void OvkVarSearch::hideSubSearch()
{
    if (!_subSearch) return;
    _subSearch->hide();
    _subSearch->hideSubSearch();
    _subSearch->clear();
    XtVaSetValues(_ovkVarSearchAndOrMenu, XmNmenuHistory, _ovkVarSearchNoAndOr, nullptr);
}

void OvkVarSearch::limitAndOrType(andOrType type)
{
    FATAL_ASSERT(type == AND || type == OR);
    // Hidden rows are visited too, so their menus are right when they are shown again. One kind of
    // join per line means the grouping of its conditions does not change the result.
    for (OvkVarSearch* row = _subSearch; row; row = row->_subSearch) {
        XtManageChild(type == AND ? row->_ovkVarSearchAnd : row->_ovkVarSearchOr);
        XtUnmanageChild(type == AND ? row->_ovkVarSearchOr : row->_ovkVarSearchAnd);
        // If a line a AND b AND c gets Or on its first row, the second row's AND is reset and c is
        // hidden, leaving a OR b.
        if (row->_andOrType != NONE && row->_andOrType != type) {
            row->_andOrType = NONE;
            row->hideSubSearch();
            XtVaSetValues(row->_ovkVarSearchAndOrMenu, XmNmenuHistory, row->_ovkVarSearchNoAndOr, nullptr);
        }
    }
}

VkComponent* OvkVarSearch::CreateOvkVarSearch(const char* name, Widget parent)
{
    return new OvkVarSearch(name, parent);
}

const OvkInterfaceEntry* OvkVarSearch::RegisterOvkVarSearchInterface()
{
    // Static, so the returned pointer stays valid after the call; the only entry is the empty one.
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
