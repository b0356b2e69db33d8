/*
 * Exercises the reference-counted list of tables and the list of such lists: growth, empty slots,
 * replacement and the assertions on filled slots. A list takes a reference on each table stored in
 * it, so a table created in the call itself lives and dies with the list, while a test that needs
 * one afterwards takes its own reference first. The death tests match the text of the assertions,
 * so rewording an asserted expression means changing the pattern here too.
 */
#include <gtest/gtest.h>

#include "lib/dv/tables/DvTableArray.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableListList.h"

TEST(DvTableList, ZeroFilledSlots)
{
    DvTableList* list = new DvTableList(0, 1, 0);
    list->ref();
    EXPECT_EQ(list->getAllocated(), 10u);
    DvTable* a = DvTable::create(DvName(), 0);
    DvTable* b = DvTable::create(DvName(), 0);
    // The test's own reference keeps b alive after the list goes: the count is 2 while b is stored
    // and 1 after the list's unref.
    b->ref();
    // Setting past the end makes the length index + 1, here 26, and the skipped slots 0 to 24 must
    // read as null.
    list->setTable(a, 25);
    EXPECT_EQ(list->getLength(), 26u);
    EXPECT_EQ(list->getAllocated(), 30u);
    for (unsigned i = 0; i < 25; i++) EXPECT_EQ(list->getTable(i), nullptr);
    EXPECT_EQ(list->getTable(25), a);
    EXPECT_EQ(list->getTable(99), nullptr);
    list->replaceTable(b, 25);  // releases (and so destroys) a
    EXPECT_EQ(list->getTable(25), b);
    EXPECT_EQ(b->getRefCount(), 2);
    list->replaceTable(b, 3);  // an empty slot: nothing is stored
    EXPECT_EQ(list->getTable(3), nullptr);
    // A null table still takes a slot, at the old length of 26.
    EXPECT_EQ(list->addTable(nullptr), 26u);
    EXPECT_EQ(list->getTable(26), nullptr);
    list->unref();
    EXPECT_EQ(b->getRefCount(), 1);
    b->unref();
}

// Slots 0 to 6 are never set and never read here. The real check is the last unref, which would go
// wrong if the list treated those gaps as tables.
TEST(DvTableList, WithoutZeroFillGapsHoldNothingToRelease)
{
    DvTableList* list = new DvTableList(2, 0, 3);
    list->ref();
    list->setTable(DvTable::create(DvName(), 0), 7);
    EXPECT_EQ(list->getLength(), 8u);
    EXPECT_EQ(list->getAllocated(), 11u);
    EXPECT_EQ(list->addTable(DvTable::create(DvName(), 0)), 8u);
    list->unref();  // must release only the two tables
}

TEST(DvTableListDeathTest, ZeroFillRules)
{
    DvTableList* list = new DvTableList(0, 1, 0);
    list->ref();
    list->setTable(DvTable::create(DvName(), 0), 0);
    // The death statement runs in a child process, so the list in this process is unchanged and
    // can still be released normally.
    EXPECT_DEATH(list->setTable(DvTable::create(DvName(), 0), 0), "!_zeroFill \\|\\| !_tables\\[index\\]");
    list->unref();
    DvTableList plain(0, 0, 0);
    EXPECT_DEATH(plain.replaceTable(nullptr, 0), "_zeroFill");
    DvTableListList lists(0, 1, 0);
    lists.setTableList(new DvTableList, 0);
    EXPECT_DEATH(lists.setTableList(new DvTableList, 0), "!_zeroFill \\|\\| !_tableLists\\[index\\]");
}

TEST(DvTableListList, HoldsLists)
{
    DvTableListList* lists = new DvTableListList(0, 1, 0);
    lists->ref();
    DvTableList* l = new DvTableList;
    l->addTable(DvTable::create(DvName(), 0));
    EXPECT_EQ(lists->addTableList(l), 0u);
    lists->replaceTableList(new DvTableList, 0);
    // The new list is built before replaceTableList can release the old one, so their addresses
    // differ. The pointer l is just compared here, not followed.
    EXPECT_NE(lists->getTableList(0), l);
    EXPECT_STREQ(lists->typeName(), "TableListList");
    lists->unref();
}

TEST(DvTableArray, IsAnAbstractPathEntry)
{
    EXPECT_STREQ(DvTableArray::classTypeName(), "TableArray");
}
