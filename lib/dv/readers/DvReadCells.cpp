/*
 * Walks a parsed table column by column and gives back the memory its cells own, through the cell
 * type, since the storage does not. Discarding a table runs that pass first and then lets the
 * reference count delete it.
 */
#include "lib/dv/readers/DvReadCells.h"

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvVariableVectorType.h"

void dvReleaseReadCells(DvTable* table)
{
    if (table == nullptr) return;
    for (unsigned c = 0; c < table->nColumns(); c++) {
        DvColumn* column = table->column(c);
        DvDataType* type = column->type();
        DvColumnStorage* storage = column->getColumnStorage();
        unsigned n = storage->nItems();
        if (type->isSubClass(DvVariableVectorType::getClassTypeId())) {
            const DvVariableVectorType* vv = static_cast<const DvVariableVectorType*>(type);
            for (unsigned r = 0; r < n; r++) vv->releaseElements(storage->datap(r));
        } else {
            for (unsigned r = 0; r < n; r++) type->freeData(storage->datap(r));
        }
    }
}

void dvDiscardReadTable(DvTable* table)
{
    if (table == nullptr) return;
    // Tested before ref() raises the count: at 0 nobody else can still be using the cells.
    if (table->getRefCount() == 0) dvReleaseReadCells(table);
    table->ref();
    table->unref();
}
