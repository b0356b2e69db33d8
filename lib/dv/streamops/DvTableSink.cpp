/*
 * Appends each record as one row by writing one cell per attribute at the end of the table column
 * with the same index. Binding comes first: init_specialized references the table and fills
 * _targets with the way each attribute's cell is copied. accept then writes a single record, while
 * roomFor and appendRecords give out cell pointers for bulk filling, provided appendsInline finds
 * the bound storages still in place.
 */
#include "lib/dv/streamops/DvTableSink.h"

#include <cstring>
#include <typeinfo>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvTableSink, DvDataSink, "Table data sink")

DvTableSink::~DvTableSink()
{
    DvRef::unrefIf(_table);
}

dvError DvTableSink::init_specialized(DvName name, DvRowInfo* schema)
{
    DvTable* table = schema->makeTable(name);
    return init_specialized(table, schema);
}

dvError DvTableSink::init_specialized(DvTable* table, DvRowInfo* schema)
{
    setInputSpec(schema);
    // The new reference is taken before the old one is dropped, so binding again to the table
    // already held cannot release it in between.
    DvRef::refIf(table);
    DvRef::unrefIf(_table);
    _table = table;
    // Cleared before the size check, so a failed binding leaves no targets of an earlier schema:
    // appendsInline then answers false and accept fails its assertion.
    _targets.clear();
    // A cell copied into a narrower column would overrun it.
    unsigned n = schema->nAttribs() < table->nColumns() ? schema->nAttribs() : table->nColumns();
    for (unsigned i = 0; i < n; i++) {
        const DvDataType* type = schema->getType(i);
        if (type == nullptr || type->size() != table->column(i)->type()->size())
            return DVE_INCOMPATIBLE_TYPE;
    }
    // Attributes beyond the table's columns get a target with null storage. With 5 attributes and
    // 3 columns, appendsInline refuses and accept asserts at index 3.
    for (unsigned i = 0; i < schema->nAttribs(); i++) {
        const DvDataType* type = schema->getType(i);
        DvColumnStorage* storage = i < table->nColumns() ? table->column(i)->getColumnStorage() : nullptr;
        // Only the storage class itself: a subclass may place cells its own way.
        DvDataColumnStorage* appendable = storage != nullptr && typeid(*storage) == typeid(DvDataColumnStorage)
                                              ? static_cast<DvDataColumnStorage*>(storage)
                                              : nullptr;
        _targets.push_back({type, type->size(), !type->ownsCellData(), appendable});
    }
    return DVE_NO_ERROR;
}

dvError DvTableSink::accept(void** values)
{
    unsigned _nColumns = _table->nColumns();
    for (unsigned index = 0; index < _input_spec->nAttribs(); index++) {
        FATAL_ASSERT(index<_nColumns);
        FATAL_ASSERT(index < _targets.size());  // bound without errors
        const Target& target = _targets[index];
        // The column may have been given another storage since binding.
        DvColumnStorage* storage = _table->column(index)->getColumnStorage();
        // A null appendable matches no real storage, so such columns take the second branch, which
        // addresses the cell one past the last item (index 7 when there are 7 items).
        void* cell = storage == target.appendable ? target.appendable->append()
                                                   : storage->datap(storage->nItems());
        if (!target.bytes) target.type->copyValue(values[index], cell);
        else if (target.size == 4) std::memcpy(cell, values[index], 4);
        else if (target.size == 8) std::memcpy(cell, values[index], 8);
        else std::memcpy(cell, values[index], target.size);
    }
    return DVE_NO_ERROR;
}

bool DvTableSink::appendsInline() const
{
    unsigned nAttribs = _input_spec->nAttribs();
    if (_table == nullptr || nAttribs > _table->nColumns() || nAttribs > _targets.size()) return false;
    for (unsigned i = 0; i < nAttribs; i++) {
        DvDataColumnStorage* appendable = _targets[i].appendable;
        if (appendable == nullptr || _table->column(i)->getColumnStorage() != appendable) return false;
    }
    return true;
}

bool DvTableSink::roomFor(dvCount n, void** cells)
{
    if (!appendsInline()) return false;
    unsigned nAttribs = _input_spec->nAttribs();
    for (unsigned i = 0; i < nAttribs; i++) {
        const DvDataColumnStorage* column = _targets[i].appendable;
        // Subtracting avoids the overflow that nItems() + n could have. With capacity 100 and 90
        // items, n = 10 passes and n = 11 fails.
        if (column->capacity() - column->nItems() < n) return false;
    }
    // Filled only after every column has passed, so a false result leaves cells untouched.
    for (unsigned i = 0; i < nAttribs; i++) cells[i] = _targets[i].appendable->nextCell();
    return true;
}

bool DvTableSink::appendRecords(dvCount n, void** cells, bool zero)
{
    // Checked before the first column grows; a refusal midway would leave columns of unequal
    // length.
    if (!appendsInline()) return false;
    unsigned nAttribs = _input_spec->nAttribs();
    for (unsigned i = 0; i < nAttribs; i++) {
        DvDataColumnStorage* column = _targets[i].appendable;
        cells[i] = zero ? column->appendCells(n) : column->appendUnfilledCells(n);
    }
    return true;
}

void DvTableSink::expectRecords(dvCount n)
{
    if (_table == nullptr) return;
    for (unsigned i = 0; i < _table->nColumns(); i++) {
        DvColumnStorage* storage = _table->column(i)->getColumnStorage();
        // Subclasses are accepted here, unlike at binding, since only room is reserved and no cell
        // is placed.
        if (!storage->isSubClass(DvDataColumnStorage::getClassTypeId())) continue;
        // Summed in 64 bits and then clamped to what reserve's unsigned argument can carry, so a
        // huge n cannot wrap to a small room.
        unsigned long long room = 0ull + storage->nItems() + n;
        if (room > 0xFFFFFFFFull) room = 0xFFFFFFFFull;
        static_cast<DvDataColumnStorage*>(storage)->reserve(unsigned(room));
    }
}
