#include "terrov/geo/GeoTables.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvStringType.h"
#include "terrov/geo/GeoRef.h"

namespace geo {

const char* cellText(const void* cell)
{
    const char* text = DvStringType::text(cell);
    return text ? text : "";
}

bool sameText(const void* a, const void* b)
{
    const char* x = cellText(a);
    const char* y = cellText(b);
    return x == y || std::strcmp(x, y) == 0;
}

void report(const char* format, ...)
{
    // Formatted here, without a size limit, then handed on as it is.
    va_list ap;
    va_start(ap, format);
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string message(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&message[0], size_t(n) + 1, format, again);
    va_end(again);
    dvReportError(message.c_str(), nullptr);
    std::exit(1);
}

unsigned findRow(DvTable* table, unsigned column, const void* value, char sorted)
{
    const void* values[1] = {value};
    return table->search(&column, values, 1, sorted, DV_COMPARE_EQUAL, DV_ASCENDING);
}

void findTableRowRange(DvTable* table, unsigned column, const void* value, unsigned* first,
                       unsigned* last)
{
    unsigned row = findRow(table, column, value, 1);
    *first = row;
    if (row == DV_SEARCH_NO_MATCH) return;
    DvColumn* cells = table->column(column);
    const void* found = cells->datap(row);
    unsigned begin = row, end = row;
    while (begin > 0 && sameText(cells->datap(begin - 1), found)) begin--;
    const unsigned n = table->nRows();
    while (end + 1 < n && sameText(cells->datap(end + 1), found)) end++;
    *first = begin;
    *last = end;
}

DvTable* sortTable(DvTable* table, unsigned column, const char* name)
{
    GeoRef<DvSortOp> sort(new DvSortOp(column, DV_COMPARE_EQUAL, DV_ASCENDING));
    return sort->operate(table, name);
}

DvTable* viewTable(DvTable* table, DvIndexList* rows)
{
    GeoRef<DvIndexList> held(rows);
    const unsigned nColumns = table->nColumns();
    DvTable* view = DvTable::create(DvName(), nColumns);
    for (unsigned c = 0; c < nColumns; c++) {
        DvColumn* column = table->column(c);
        view->addColumn(new DvColumn(column->name(), new DvIndexColumnStorage(rows, column)));
    }
    return view;
}

}  // namespace geo
