/*
 * Presents a column's cells in the order given by a row list: item i is the column's cell at list
 * entry i, so the list {4, 0} shows rows 4 and 0 as items 0 and 1.
 */
#include "lib/dv/columns/DvIndexColumnStorage.h"

#include "lib/dv/tables/DvIndexList.h"

DV_BASE_SOURCE(DvIndexColumnStorage, DvColumnStorage, "IndexColumnStorage")

DvIndexColumnStorage::DvIndexColumnStorage(DvIndexList* list, DvColumn* column)
    : DvColumnStorage(column->type()), _list(list), _column(column)
{
    FATAL_ASSERT(list);
    _list->ref();
    _column->ref();
}

DvIndexColumnStorage::~DvIndexColumnStorage()
{
    _column->unref();
    _list->unref();
}

unsigned DvIndexColumnStorage::nItems() const { return _list->count(); }

void* DvIndexColumnStorage::datap(unsigned index)
{
    FATAL_ASSERT(index < _list->count());
    return _column->datap(_list->indices()[index]);
}
