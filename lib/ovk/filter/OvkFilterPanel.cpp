/*
 * Builds a filter panel from a table and reports the combined condition when Apply is pressed.
 * setTable adds one condition row per suitable column and then calls setKeyTables, which computes
 * the distinct values of string columns and hands them to addKeyTable to become selection lists.
 * Rows and lists are registered with one search collection, which doFilter asks for the
 * expression. They also share the panel's search state by address, so they must not outlive the
 * panel.
 */
#include "lib/ovk/filter/OvkFilterPanel.h"

#include <Xm/PanedW.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <set>
#include <string>

#include "Vk/VkSimpleWindow.h"
#include "lib/dv/ops/DvProjectOp.h"
#include "lib/dv/ops/DvSortedUniqueOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/ovk/filter/OvkKeySelectionSearch.h"
#include "lib/ovk/filter/OvkSearchCollection.h"
#include "lib/ovk/filter/OvkVarSearch.h"
#include "platform/base/FatalAssert.h"

const char* const OvkFilterPanel::filterCallback = "filterCallback";

namespace {

// Pixel sizes for the rows' pane: three rows give 47 * 3 + 6 = 147.
constexpr int kRowHeight = 47;
constexpr int kPaneExtra = 6;

// Names the system gives its own columns start with '%'.
bool isUserColumn(const char* name) { return name && name[0] && name[0] != '%'; }

}  // namespace

OvkFilterPanel::OvkFilterPanel(const char* name, Widget parent)
    : OvkFilterPanelUI(name, parent), _searchCollection(nullptr), _window(nullptr), _searchState{True, DV_NULLS_NULL}
{
    _searchCollection = new OvkSearchCollection("varFilters", _ovkFilterPanes);
    // Lets the paned window accept size changes that this pane asks for later.
    XtVaSetValues(_searchCollection->baseWidget(), XmNallowResize, True, nullptr);
    _searchCollection->setSearchState(&_searchState);
}

// Creates neither widgets nor a collection, so setTable, addKeyTable and doFilter, which use the
// collection, need the other constructor.
OvkFilterPanel::OvkFilterPanel(const char* name)
    : OvkFilterPanelUI(name), _searchCollection(nullptr), _window(nullptr), _searchState{True, DV_NULLS_NULL}
{
}

OvkFilterPanel::~OvkFilterPanel()
{
    // The condition rows were created inside the collection's row column, so they are deleted
    // while that parent still exists.
    for (OvkSearchExp* row : _rows) delete row;
    delete _searchCollection;
}

const char* OvkFilterPanel::className() { return "OvkFilterPanel"; }

void OvkFilterPanel::setTable(DvTable* table)
{
    FATAL_ASSERT(table);
    _searchCollection->setNumExps(table->nColumns());
    std::set<std::string> seen;
    OvkVarSearch* vs = nullptr;
    int nvars = 0;
    for (unsigned i = 0; i < table->nColumns(); ++i) {
        DvColumn* column = table->column(i);
        const char* name = column->name();
        // Only the first column of a given name is considered. The name is recorded before the
        // type is tested, so a later column of the same name is skipped even if the first one gets
        // no row.
        if (!isUserColumn(name) || !seen.insert(name).second) continue;
        if (!OvkVarSearch::supportsType(column->type())) continue;
        vs = new OvkVarSearch("varSearchEntry", _searchCollection->rowColumn());
        vs->setSearchState(&_searchState);
        _searchCollection->addExp(vs);
        _rows.push_back(vs);
        vs->setInfo(name, column->type());
        vs->show();
        ++nvars;
    }
    if (nvars > 0) {
        FATAL_ASSERT(vs);
        FATAL_ASSERT(nvars>0);
        // The rows' pane keeps this height; the value lists' pane takes
        // what the window adds.
        XtVaSetValues(_searchCollection->baseWidget(), XmNheight, kRowHeight * nvars + kPaneExtra,
                      XmNskipAdjust, True, nullptr);
        _searchCollection->show();
    }
    setKeyTables(table);
}

void OvkFilterPanel::setKeyTables(DvTable* t)
{
    FATAL_ASSERT(t);
    // Holds the table for the whole loop, since the operators work on it repeatedly.
    t->ref();
    for (unsigned i = 0; i < t->nColumns(); ++i) {
        DvColumn* column = t->column(i);
        if (!column->type()->isSubClass(DvUniqueStringType::getClassTypeId())) continue;
        if (!isUserColumn(column->name())) continue;
        DvProjectOp* project = new DvProjectOp(i);
        // The projection keeps just column i, so the sort key is column 0 of its result. Values b,
        // a, b become the list a, b.
        DvSortedUniqueOp* unique = new DvSortedUniqueOp(0u, DV_COMPARE_ORDER, DV_ASCENDING);
        project->ref();
        unique->ref();
        DvTable* values = unique->operate(project->operate(t, nullptr), nullptr);
        values->ref();
        addKeyTable(values);
        // The table can be let go here because each list keeps its own reference to its key
        // column.
        values->unref();
        unique->unref();
        project->unref();
    }
    t->unref();
}

void OvkFilterPanel::addKeyTable(DvTable* table)
{
    if (!table || table->nColumns() == 0) return;
    for (unsigned i = 0; i < table->nColumns(); ++i) {
        DvColumn* column = table->column(i);
        if (!isUserColumn(column->name())) continue;
        OvkKeySelectionSearch* list = new OvkKeySelectionSearch("keyFilter", _ovkItemListParent);
        list->setSearchState(&_searchState);
        list->setKeyColumn(column);
        list->show();
        _searchCollection->addExp(list);
        _rows.push_back(list);
    }
}

void OvkFilterPanel::doFilter(Widget, XtPointer)
{
    // The payload lives on the stack, so receivers must not keep its address after the callback
    // returns.
    OvkFilterPanelPayload payload;
    payload.exp = _searchCollection->getExp();
    payload.scaleToFilter = XmToggleButtonGetState(_ovkScaleToFilterToggle);
    callCallbacks(filterCallback, &payload);
}

void OvkFilterPanel::close()
{
    FATAL_ASSERT(_window);
    _window->hide();
}

void OvkFilterPanel::closeWindow(Widget, XtPointer) { close(); }

void OvkFilterPanel::toggleScaleToFilter(Widget, XtPointer) {}

// Unmapping keeps the toggle managed, so the button row attached to its left side does not move.
void OvkFilterPanel::showScaleToggle(Boolean show) { XtSetMappedWhenManaged(_ovkScaleToFilterToggle, show); }

VkComponent* OvkFilterPanel::CreateOvkFilterPanel(const char* name, Widget parent)
{
    return new OvkFilterPanel(name, parent);
}

const OvkInterfaceEntry* OvkFilterPanel::RegisterOvkFilterPanelInterface()
{
    // The single all-null entry describes no interface items; being static, it stays valid after
    // the return.
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
