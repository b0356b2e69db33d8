/*
 * Builds integer key tables by sizing the column storage for all rows first, then writing each
 * value into its slot through the column's type. The counting form fills a vector and hands it to
 * the other.
 */
#include "CfTestTables.h"

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"

DvTable* intKeyTable(const std::vector<int>& values)
{
    DvIntType* type = new DvIntType;
    DvArrayColumnStorage* storage = new DvArrayColumnStorage(type, unsigned(values.size()), nullptr);
    for (unsigned i = 0; i < values.size(); i++) type->setFromInt(storage->datap(i), values[i]);
    DvTable* table = DvTable::create(DvName(), 1);
    table->addColumn(new DvColumn(DvName("k"), storage));
    return table;
}

DvTable* intKeyTable(unsigned n)
{
    std::vector<int> values;
    for (unsigned i = 0; i < n; i++) values.push_back(int(i));
    return intKeyTable(values);
}
