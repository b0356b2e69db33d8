/*
 * Builds table columns from vectors of optional values. The typed functions choose a data type and
 * say how one value is written into a raw cell; a shared template makes the storage, fills it in
 * row order and hands it to the table as a named column.
 */
#include "tests/lib/ovk/OvkTestTables.h"

#include <cstring>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace ovktest {

namespace {

// store is called as store(cell, value), and only for values that are present.
template <typename Value, typename Store>
void addColumn(DvTable* table, const char* name, DvDataType* type,
               const std::vector<std::optional<Value>>& values, Store store)
{
    DvDataColumnStorage* storage = new DvDataColumnStorage(type, static_cast<unsigned>(values.size()));
    for (const std::optional<Value>& v : values) {
        // Asking for the cell at nItems() is what appends it, as nothing else here advances the
        // count: three values use the indexes 0, 1 and 2.
        void* cell = storage->datap(storage->nItems());
        if (v) {
            store(cell, *v);
        } else {
            // The type writes its own null mark, so a null differs from a stored 0.
            type->setNull(cell);
        }
    }
    table->addColumn(new DvColumn(DvName(name), storage));
}

}  // namespace

DvTable* newTable(unsigned nColumns) { return DvTable::create(DvName(), nColumns); }

void addIntColumn(DvTable* table, const char* name, const Ints& values)
{
    addColumn(table, name, new DvIntType, values, [](void* cell, int v) { std::memcpy(cell, &v, 4); });
}

void addDoubleColumn(DvTable* table, const char* name, const Doubles& values)
{
    addColumn(table, name, new DvDoubleType, values,
              [](void* cell, double v) { std::memcpy(cell, &v, 8); });
}

void addStringColumn(DvTable* table, const char* name, const Texts& values)
{
    // The storage and the lambda share this one type object, which knows how to put a string into
    // its cell.
    DvStringType* type = new DvStringType;
    addColumn(table, name, type, values,
              [type](void* cell, const std::string& v) { type->setFromString(cell, v.c_str(), 0); });
}

void addUniqueStringColumn(DvTable* table, const char* name, const Texts& values)
{
    DvUniqueStringType* type = new DvUniqueStringType;
    addColumn(table, name, type, values,
              [type](void* cell, const std::string& v) { type->setFromString(cell, v.c_str(), 0); });
}

void addZeroColumn(DvTable* table, const char* name, DvDataType* type, unsigned n)
{
    DvDataColumnStorage* storage = new DvDataColumnStorage(type, n);
    // Appends cells without writing a value, which works for types that have no simple literal,
    // such as vectors.
    for (unsigned i = 0; i < n; ++i) storage->datap(storage->nItems());
    table->addColumn(new DvColumn(DvName(name), storage));
}

}  // namespace ovktest
