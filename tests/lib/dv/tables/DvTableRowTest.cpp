/*
 * Checks the path entry that names a row and the object that pairs a table with a row. Both work
 * on a small table of one column and two rows, built afresh for each test. The pairing object
 * holds a reference on its table, so its test follows the table's count through setting, copying,
 * clearing and destruction. The last test covers the assertions for rows and columns out of range
 * and for an object with no table.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableRow.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// The table is returned with no reference taken, so the caller or the path must take the first.
// Asking the storage for the cell just past its end adds that cell, which is how the two datap
// calls make two rows.
DvTable* twoRowTable()
{
    DvTable* t = DvTable::create(DvName(), 1);
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    int v = 1;
    std::memcpy(s->datap(0), &v, 4);
    std::memcpy(s->datap(1), &v, 4);
    t->addColumn(new DvColumn(DvName("v"), s));
    return t;
}

// Differs from DvTable in its type alone, to show that a row entry is accepted after a subclass of
// table as well.
class SubTable : public DvTable {
    DV_BASE_HEADER(SubTable)
public:
    SubTable() : DvTable(DvName(), 0) {}
};
DV_BASE_SOURCE(SubTable, DvTable, "SubTable")

}  // namespace

TEST(DvTableRowPathEntry, StandsAfterAnyTable)
{
    DvPath path(0);
    path.addEntry(twoRowTable());
    path.addEntry(new DvTableRowPathEntry(1));
    EXPECT_EQ(static_cast<DvTableRowPathEntry*>(path.getEntry(1))->getRow(), 1u);
    DvPath sub(0);
    sub.addEntry(new SubTable);
    sub.addEntry(new DvTableRowPathEntry(0));
    EXPECT_EQ(sub.getLength(), 2u);
    EXPECT_STREQ(path.getEntry(1)->typeName(), "TableRow");
}

TEST(DvTableRow, HoldsATableAndARow)
{
    DvTable* t = twoRowTable();
    t->ref();
    {
        DvTableRow row(t, 2);  // one past the last row is allowed
        EXPECT_EQ(t->getRefCount(), 2);
        row.setInfo(t, 1);
        // Setting the same table again must leave the count at 2: one reference for the test and
        // one for row.
        EXPECT_EQ(t->getRefCount(), 2);
        DvTableRow copy(&row);
        EXPECT_EQ(copy.getRow(), 1u);
        // The copy takes a reference of its own, making 3. Clearing it gives that one back, and
        // the end of the block gives back the one held by row.
        EXPECT_EQ(t->getRefCount(), 3);
        EXPECT_EQ(copy.nColumns(), 1u);
        EXPECT_EQ(copy.columnName(0), DvName("v"));
        copy.setInfo(nullptr, 0);
        EXPECT_EQ(t->getRefCount(), 2);
    }
    EXPECT_EQ(t->getRefCount(), 1);
    t->unref();
}

TEST(DvTableRowDeathTest, RowsAndTablesChecked)
{
    DvTable* t = twoRowTable();
    t->ref();
    // The table has two rows, so row 2 passes as one past the last and 3 is the first to be
    // refused.
    EXPECT_DEATH(DvTableRow(t, 3), "!table \\|\\| row <= table->nRows\\(\\)");
    DvTableRow empty;
    EXPECT_DEATH(empty.setRow(0), "_table");
    EXPECT_DEATH(empty.nColumns(), "_table");
    DvTableRow row(t, 0);
    EXPECT_DEATH(row.setRow(5), "row <= _table->nRows\\(\\)");
    EXPECT_DEATH(row.column(1), "column < _table->nColumns\\(\\)");
    t->unref();
}
