/*
 * Checks how column lists reserve room, find columns by name or pointer, copy a selection from a
 * table and refuse a bad index. Columns are handed over without a reference of the test's own, so
 * the list or table they join keeps them alive. Lists made with new are reference counted, while
 * those on the stack end with their scope.
 */
#include <gtest/gtest.h>

#include "lib/dv/columns/DvColumnList.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// The column is returned with no reference taken; the caller must add it to a list or table.
DvColumn* makeColumn(const char* name)
{
    return new DvColumn(DvName(name), new DvDataColumnStorage(new DvIntType, 0));
}

}  // namespace

TEST(DvColumnList, InlineRoomThenAllocated)
{
    DvColumnList* list = new DvColumnList(3);
    list->ref();
    // A request for 3 still gives 4 places. The fifth add doubles that to 8, while a request for 7
    // is met exactly.
    EXPECT_EQ(list->columnsAllocated(), 4u);
    for (unsigned i = 0; i < 5; i++) EXPECT_EQ(list->addColumn(makeColumn("c")), i);
    EXPECT_EQ(list->columnsAllocated(), 8u);
    EXPECT_EQ(list->nColumns(), 5u);
    EXPECT_STREQ(list->typeName(), "ColumnList");
    list->unref();

    DvColumnListBase big(7);
    EXPECT_EQ(big.columnsAllocated(), 7u);
}

TEST(DvColumnList, LookupByNameInBothDirections)
{
    DvColumnListBase list(0);
    DvColumn* a1 = makeColumn("a");
    DvColumn* b = makeColumn("b");
    DvColumn* a2 = makeColumn("a");
    list.addColumn(a1);
    list.addColumn(b);
    list.addColumn(a2);
    EXPECT_EQ(list.findColumnIndex(DvName("a"), true), 0u);
    EXPECT_EQ(list.findColumnIndex(DvName("a"), false), 2u);
    EXPECT_EQ(list.findColumn(DvName("a"), false), a2);
    EXPECT_EQ(list.findColumn(DvName("zz"), true), nullptr);
    EXPECT_EQ(list.findColumnIndex(DvName("zz"), false), DV_SEARCH_NO_MATCH);
    EXPECT_EQ(list.findColumnIndex(b), 1u);
    EXPECT_EQ(list[2], a2);
}

TEST(DvColumnList, FromTableIndices)
{
    DvTable* t = DvTable::create(DvName(), 0);
    t->ref();
    t->addColumn(makeColumn("x"));
    t->addColumn(makeColumn("y"));
    unsigned idx[] = {1, 0};
    DvColumnList* list = new DvColumnList(t, idx, 2);
    list->ref();
    EXPECT_EQ(list->column(0), t->column(1));
    EXPECT_EQ(list->column(1), t->column(0));
    // One reference is the table's and one the list's, so releasing the list leaves the column to
    // the table.
    EXPECT_EQ(t->column(1)->getRefCount(), 2);
    list->unref();
    t->unref();
}

TEST(DvColumnListDeathTest, IndexChecked)
{
    DvColumnListBase list(0);
    EXPECT_DEATH(list.column(0), "index<_nColumns");
}
