/*
 * Covers the table itself: building it column by column, copying, finding by name, describing, and
 * attaching key columns. Tables and columns are reference counted, so many checks read the counts
 * to show who shares what. Creating a table also enters it in a registry shared by the whole
 * process, and destroying it takes it out. Each test therefore releases its tables, or their names
 * would still be found later. The summary table test also changes a static type id and has to put
 * it back.
 */
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvCountList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Each value is written to the cell one past the end, which appends it. The storage and its type
// pass to the new column, which is returned for a table to take over.
DvColumn* intColumn(const char* name, std::initializer_list<int> values)
{
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    for (int v : values) std::memcpy(s->datap(s->nItems()), &v, 4);
    return new DvColumn(DvName(name), s);
}

}  // namespace

TEST(DvTable, BuiltInCodeWithTypedColumns)
{
    DvTable* t = DvTable::create(DvName("people"), 2);
    t->ref();
    EXPECT_EQ(t->getRefCount(), 1);
    EXPECT_EQ(t->nRows(), 0u);
    t->addColumn(intColumn("age", {31, 45, 27}));
    DvDoubleType* dbl = new DvDoubleType;
    DvDataColumnStorage* heights = new DvDataColumnStorage(dbl, 0);
    for (double h : {1.8, 1.65, 1.72}) dbl->setFromDouble(heights->datap(heights->nItems()), h);
    t->addColumn(new DvColumn(DvName("height"), heights));
    // The row count comes from the columns: it was 0 before any were added and is 3 with three
    // cells in each.
    EXPECT_EQ(t->nRows(), 3u);
    EXPECT_EQ(t->nColumns(), 2u);
    EXPECT_STREQ(t->column(1)->type()->stringValue(t->column(1)->datap(1), DV_STRING_PRECISE, nullptr), "1.65");
    EXPECT_EQ(t->findColumnIndex(DvName("height"), t->getColumnLookupDirection()), 1u);
    // Columns may move their cells to another storage here, so the pointer heights must not be
    // used from this point on.
    t->makeEfficient();
    EXPECT_TRUE(t->column(0)->getColumnStorage()->isEfficient());
    EXPECT_STREQ(t->typeName(), "Table");
    t->unref();
}

TEST(DvTable, CopySharesTheColumnObjects)
{
    DvTable* t = DvTable::create(DvName(), 3);
    t->ref();
    for (const char* n : {"a", "b", "c"}) t->addColumn(intColumn(n, {1}));
    DvTable* c = t->copy(2, DvName("copied"));
    c->ref();
    EXPECT_EQ(c->nColumns(), 3u);
    // Room for the 3 shared columns plus the 2 extra asked for in copy.
    EXPECT_EQ(c->columns().columnsAllocated(), 5u);
    for (unsigned i = 0; i < 3; i++) {
        EXPECT_EQ(c->column(i), t->column(i));
        EXPECT_EQ(t->column(i)->getRefCount(), 2);
    }
    EXPECT_EQ(c->name(), DvName("copied"));
    t->unref();
    // Releasing the original gives back its references, and the columns live on with the copy as
    // their one holder.
    EXPECT_EQ(c->column(0)->getRefCount(), 1);
    c->unref();
}

TEST(DvTable, RegistryFindsTheNewestAndForgetsTheDestroyed)
{
    EXPECT_EQ(DvTable::findTable(DvName("never used name")), nullptr);
    DvTable* first = DvTable::create(DvName("regions"), 0);
    // Each table is referenced once, so the matching unref destroys it at a chosen moment and the
    // next lookup shows the effect.
    first->ref();
    DvTable* second = DvTable::create(DvName("regions"), 0);
    second->ref();
    DvTable* other = DvTable::create(DvName("other"), 0);
    other->ref();
    DvTable* unnamed = DvTable::create(DvName(), 0);
    unnamed->ref();
    // Both tables named regions are alive and the later one wins; once it is destroyed the earlier
    // one is found again.
    EXPECT_EQ(DvTable::findTable(DvName("regions")), second);
    second->unref();
    EXPECT_EQ(DvTable::findTable(DvName("regions")), first);
    first->unref();
    EXPECT_EQ(DvTable::findTable(DvName("regions")), nullptr);
    EXPECT_EQ(DvTable::findTable(DvName("other")), other);
    other->unref();
    unnamed->unref();
    EXPECT_EQ(DvTable::findTable(DvName("other")), nullptr);
}

TEST(DvTable, DescriptionIsACopyOfTheName)
{
    DvTable* named = DvTable::create(DvName("counties"), 0);
    named->ref();
    char* s = nullptr;
    char** strings = nullptr;
    unsigned n = 0;
    named->getStringDescription(nullptr, 0, s, strings, n);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "counties");
    // The casts make this compare addresses, not text: the description must be separate memory,
    // because the caller frees it.
    EXPECT_NE(static_cast<const char*>(s), static_cast<const char*>(named->name()));
    std::free(s);
    DvTable* unnamed = DvTable::create(DvName(), 0);
    unnamed->ref();
    // Cleared because s still holds the freed address, which would make the null check below
    // meaningless.
    s = nullptr;
    unnamed->getStringDescription(nullptr, 0, s, strings, n);
    EXPECT_EQ(s, nullptr);
    named->unref();
    unnamed->unref();
}

TEST(DvCountList, MaskAndGrowth)
{
    unsigned values[] = {3, 40};
    DvCountList* list = new DvCountList(values, 2);
    list->ref();
    EXPECT_TRUE(list->inList(3));
    EXPECT_TRUE(list->inList(40));
    EXPECT_FALSE(list->inList(4));
    EXPECT_FALSE(list->inList(41));
    list->unref();
    DvCountList grow(0);
    for (unsigned i = 0; i < 6; i++) grow.addCount(i * 10);
    // Six counts were added to a list begun with no room, and it has grown to space for 10.
    EXPECT_EQ(grow.mallocedCounts(), 10u);
    EXPECT_EQ(grow.count(5), 50u);
}

TEST(DvKeyList, KeyColumnsAndTheirLabels)
{
    DvTable* keyTable = DvTable::create(DvName(), 2);
    keyTable->ref();
    keyTable->addColumn(intColumn("k0", {1}));
    keyTable->addColumn(intColumn("k1", {2}));
    DvTable* data = DvTable::create(DvName(), 0);
    data->ref();
    for (const char* n : {"a", "b", "c", "d"}) data->addColumn(intColumn(n, {0}));
    // The order of this array matters: data column 2 is the first key and goes with key table
    // column 0, and data column 0 is the second and goes with column 1. Columns 1 and 100 are not
    // keys, so they give null.
    unsigned keys[] = {2, 0};
    data->setKeys(keys, 2, keyTable);
    DvKeyList* list = data->getKeys();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getKeyColumn(0), keyTable->column(1));
    EXPECT_EQ(list->getKeyColumn(2), keyTable->column(0));
    EXPECT_EQ(list->getKeyColumn(1), nullptr);
    EXPECT_EQ(list->getKeyColumn(100), nullptr);
    // One reference is the test's and the other belongs to the key list.
    EXPECT_EQ(keyTable->getRefCount(), 2);
    // Replacing the list releases the old one and with it the key table.
    data->setKeys(nullptr);
    EXPECT_EQ(keyTable->getRefCount(), 1);
    DvKeyList noTable(keys, 2, nullptr);
    // Column 0 is a key here, but with no key table there is no label column to return.
    EXPECT_EQ(noTable.getKeyColumn(0), nullptr);
    data->unref();
    keyTable->unref();
}

TEST(DvTable, SummaryTableSeamRefusesKeys)
{
    // The summary table's module registers its class here; a table of that
    // class (or a subclass) refuses a key list.
    DvTypeId saved = DvTable::_summaryTableTypeId;
    // Naming DvTable's own type as the summary type makes a plain table count as one, so the
    // refusal can be tested without the real class.
    DvTable::_summaryTableTypeId = DvTable::getClassTypeId();
    DvTable* t = DvTable::create(DvName(), 0);
    t->ref();
    t->setKeys(nullptr);  // clearing is always allowed
    unsigned k = 0;
    EXPECT_DEATH(t->setKeys(&k, 1, nullptr), "!isSubClass\\(DvSummaryTable::getClassTypeId\\(\\)\\)");
    // The id is static, so leaving it changed would make setKeys with keys die on plain tables in
    // later tests.
    DvTable::_summaryTableTypeId = saved;
    t->unref();
}
