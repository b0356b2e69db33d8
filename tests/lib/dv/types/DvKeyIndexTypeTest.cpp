/*
 * Checks a type whose int values pick rows of a one-column text table: a valid row prints its
 * text, another number prints a message with the column's name, and the int null prints a question
 * mark. The tests build their tables with keyTable, and the first two hold the type with ref until
 * unref. A replaceable static function supplies the variant table that has a null row.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

DvTable* keyTable(std::initializer_list<const char*> keys)
{
    DvUniqueStringType* type = new DvUniqueStringType;
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    // Writing at index nItems() appends, so "north" lands in row 0 and "south" in row 1.
    for (const char* k : keys) type->setFromString(s->datap(s->nItems()), k, 0);
    DvTable* t = DvTable::create(DvName(), 1);
    t->addColumn(new DvColumn(DvName("region"), s));
    return t;
}

DvTable* fakeNullKeyTable(DvTable* keys)
{
    // Stands in for the null-row operator: a new table over the key column.
    DvTable* t = DvTable::create(DvName("with null"), 1);
    t->addColumn(keys->column(0));
    return t;
}

}  // namespace

TEST(DvKeyIndexType, PrintsKeyTextsAndFallbacks)
{
    DvKeyIndexType* type = new DvKeyIndexType(keyTable({"north", "south"}), "region");
    type->ref();
    struct Case {
        int value;
        const char* format;
        const char* text;
    };
    // Rows 0 and 1 exist, so 2 and -1 fall back; a %s format wraps the fallback text too.
    const Case cases[] = {
        {0, nullptr, "north"},
        {1, nullptr, "south"},
        {2, nullptr, "Unknown region value 2"},
        {-1, nullptr, "Unknown region value -1"},
        {INT32_MIN, nullptr, "?"},
        {1, "[%s]", "[south]"},
        {2, "<%s>", "<Unknown region value 2>"},
        {INT32_MIN, "%5s", "    ?"},
        // A number format is not given a text to read.
        {2, "%d", "Unknown region value 2"},
        {INT32_MIN, "%.2f", "?"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(type->stringValue(&c.value, DV_STRING_PRECISE, c.format), c.text) << c.value;
    // Five is the length of "north"; the longer fallback texts do not count.
    EXPECT_EQ(type->getMaxStringLength(), 5);
    EXPECT_TRUE(type->prefersStringValue());
    EXPECT_TRUE(type->prefersIntValue());
    EXPECT_STREQ(type->typeName(), "key index type");
    int k = 1, parsed = 0;
    EXPECT_EQ(type->setFromString(&parsed, " 1 ", 0), 0);
    EXPECT_EQ(type->compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL)(&k, &parsed), 0);
    type->unref();

    DvKeyIndexType* unnamed = new DvKeyIndexType(keyTable({}), nullptr);
    unnamed->ref();
    int five = 5;
    // Without a name both blanks around its place remain.
    EXPECT_STREQ(unnamed->stringValue(&five, DV_STRING_PRECISE, nullptr), "Unknown  value 5");
    EXPECT_EQ(unnamed->getMaxStringLength(), -1);
    unnamed->unref();
}

TEST(DvKeyIndexType, NullKeyTableIsMadeOnceThroughTheOperatorSeam)
{
    DvKeyIndexType* type = new DvKeyIndexType(keyTable({"a"}), "k");
    type->ref();
    // The maker is static and outlasts this type, so the test resets it to null afterwards.
    DvKeyIndexType::setNullKeyTableMaker(fakeNullKeyTable);
    DvTable* t = type->getNullKeyTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getRefCount(), 1);  // the type keeps the only reference
    EXPECT_EQ(type->getNullKeyTable(), t);
    DvKeyIndexType::setNullKeyTableMaker(nullptr);
    type->unref();
}

TEST(DvKeyIndexTypeDeathTest, KeyTableMustHaveOneTextColumn)
{
    DvTable* two = keyTable({"a"});
    two->ref();
    // Adding the same column again raises the count to two, which the constructor must refuse.
    two->addColumn(two->column(0));
    EXPECT_DEATH(DvKeyIndexType(two, "x"), "key->nColumns\\(\\) == 1");
    two->unref();
}
