/*
 * Tests looking up a row by the values of one or more key columns, both by scanning and, for
 * tables declared sorted, by binary search. A search returns the matching row or NONE, and a hit
 * is remembered in the table as the last hit, from which the next scan starts. Steps on one table
 * therefore depend on their order. The cases run over the growing data storage and over plain
 * arrays, which must give the same answers.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// INT32_MIN is the null of the integer type, and it orders below the other values.
const int NUL = INT32_MIN;
const unsigned NONE = DV_SEARCH_NO_MATCH;

// Builds a table with one integer column per inner list, all named k since searches go by column
// index. The caller takes the first reference. With efficient set, each column is asked for its
// array once its cells are in, so the search meets the other kind of storage.
DvTable* intTable(std::vector<std::vector<int>> columns, bool efficient)
{
    DvTable* t = DvTable::create(DvName(), 0);
    for (const auto& values : columns) {
        DvColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
        // The cell at nItems() is one past the end, so each pass appends a cell.
        for (int v : values) std::memcpy(s->datap(s->nItems()), &v, 4);
        DvColumn* c = new DvColumn(DvName("k"), s);
        t->addColumn(c);
        if (efficient) c->array();
    }
    return t;
}

}  // namespace

TEST(DvTable, KeyedSearchCases)
{
    struct Step {
        std::vector<int> key;  // one value per key column
        unsigned expected;
        // A miss leaves the last hit where it was, so after a step expecting NONE this repeats the
        // value of the step before.
        unsigned lastHitAfter;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<int>> columns;
        bool sorted;
        dvSortOrder order;
        std::vector<Step> steps;
    };
    // In the resumed scan over 7, 3, 7, key 3 hits row 1, so key 7 is then found at row 2 and not
    // at row 0. Asking for 7 again gives 2 once more, because the scan starts on the last hit
    // itself, and key 3 is reached by wrapping round to row 1. With two keys, {2, 20} misses
    // although both values occur, since no single row holds them together.
    const Case cases[] = {
        {"empty table", {{}}, false, DV_ASCENDING, {{{7}, NONE, 0}}},
        {"empty sorted table", {{}}, true, DV_ASCENDING, {{{7}, NONE, 0}}},
        // The first two steps bring the last hit to row 2.
        {"resumed scan", {{7, 3, 7}}, false, DV_ASCENDING,
         {{{3}, 1, 1}, {{7}, 2, 2}, {{7}, 2, 2}, {{3}, 1, 1}, {{7}, 2, 2}, {{9}, NONE, 2}}},
        {"scan wraps round", {{5, 6, 7, 8}}, false, DV_ASCENDING,
         {{{8}, 3, 3}, {{5}, 0, 0}, {{8}, 3, 3}, {{6}, 1, 1}}},
        {"binary ascending", {{1, 3, 5, 7}}, true, DV_ASCENDING,
         {{{5}, 2, 2}, {{4}, NONE, 2}, {{1}, 0, 0}, {{7}, 3, 3}, {{8}, NONE, 3}, {{0}, NONE, 3}}},
        {"binary descending", {{7, 5, 3, 1}}, true, DV_DESCENDING,
         {{{5}, 1, 1}, {{1}, 3, 3}, {{7}, 0, 0}, {{2}, NONE, 0}}},
        {"nulls order lowest", {{NUL, 2, 4}}, true, DV_ASCENDING,
         {{{NUL}, 0, 0}, {{4}, 2, 2}}},
        {"null key in an unsorted table", {{3, NUL, 3}}, false, DV_ASCENDING,
         {{{NUL}, 1, 1}, {{3}, 2, 2}}},
        {"two keys", {{1, 1, 2}, {10, 20, 10}}, false, DV_ASCENDING,
         {{{1, 20}, 1, 1}, {{2, 20}, NONE, 1}, {{2, 10}, 2, 2}}},
        {"two keys sorted", {{1, 1, 2, 2}, {10, 20, 10, 20}}, true, DV_ASCENDING,
         {{{2, 10}, 2, 2}, {{1, 20}, 1, 1}, {{1, 15}, NONE, 1}}},
    };
    for (bool efficient : {false, true}) {
        for (const Case& c : cases) {
            // A fresh table for each case and storage puts the last hit back at 0, which the
            // expected rows rely on.
            DvTable* t = intTable(c.columns, efficient);
            t->ref();
            std::vector<unsigned> idx;
            for (unsigned k = 0; k < c.columns.size(); k++) idx.push_back(k);
            for (const Step& s : c.steps) {
                std::vector<const void*> values;
                // The loop variable must be a reference: the search gets addresses, and these have
                // to point into the step's key, not at a copy that is gone after each pass.
                for (const int& v : s.key) values.push_back(&v);
                EXPECT_EQ(t->search(idx.data(), values.data(), unsigned(s.key.size()), c.sorted,
                                    DV_COMPARE_ORDER, c.order), s.expected)
                    << c.what << " key " << s.key[0];
                EXPECT_EQ(t->getLastHit(), s.lastHitAfter) << c.what << " key " << s.key[0];
            }
            t->unref();
        }
    }
}

TEST(DvTable, SearchOnTextKeys)
{
    DvStringType* type = new DvStringType;
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    for (const char* name : {"ames", "boston", "chicago", "denver", "erie", "fresno"})
        type->setFromString(s->datap(s->nItems()), name, 0);
    DvTable* t = DvTable::create(DvName(), 1);
    t->ref();
    t->addColumn(new DvColumn(DvName("city"), s));
    unsigned col = 0;
    std::string key = "denver";
    const char* p = key.c_str();
    // A text cell holds a character pointer, so the key is passed as the address of such a pointer
    // and not as the text itself.
    const void* values[] = {&p};
    EXPECT_EQ(t->search(&col, values, 1, true, DV_COMPARE_ORDER, DV_ASCENDING), 3u);
    EXPECT_EQ(t->search(&col, values, 1, false, DV_COMPARE_EQUAL, DV_ASCENDING), 3u);
    key = "zz";
    // Assigning to the string may move its characters, so p is taken again after each change of
    // key.
    p = key.c_str();
    EXPECT_EQ(t->search(&col, values, 1, true, DV_COMPARE_ORDER, DV_ASCENDING), NONE);
    // Over one plain array the search takes its tight path (the data
    // storage s is gone: its cells moved to an array storage).
    t->makeEfficient();
    for (const char* k : {"ames", "chicago", "fresno", "boston", "erie"}) {
        key = k;
        p = key.c_str();
        // The six names start with a to f in row order, so the first letter gives the row: chicago
        // is 'c' - 'a' = 2.
        EXPECT_EQ(t->search(&col, values, 1, true, DV_COMPARE_ORDER, DV_ASCENDING),
                  unsigned(k[0] - 'a')) << k;
    }
    // A prefix is no match: "c" falls between boston and chicago and must be reported as missing.
    key = "c";
    p = key.c_str();
    EXPECT_EQ(t->search(&col, values, 1, true, DV_COMPARE_ORDER, DV_ASCENDING), NONE);
    t->unref();
}

TEST(DvTable, ManyKeysAndSortedMatchesEveryRow)
{
    // Seven key columns (more than the local array holds), and a sorted
    // column where every row must be found (metamorphic check).
    std::vector<std::vector<int>> cols(7, std::vector<int>(50));
    // Row r holds 2r in the first six columns and 2r + 1 in the last, so row 3 is 6, 6, 6, 6, 6,
    // 6, 7. Every column rises with the row, which makes the sorted search valid and each key
    // unique.
    for (int r = 0; r < 50; r++)
        for (int k = 0; k < 7; k++) cols[size_t(k)][size_t(r)] = r * 2 + (k == 6 ? 1 : 0);
    DvTable* t = intTable(cols, false);
    t->ref();
    unsigned idx[7] = {0, 1, 2, 3, 4, 5, 6};
    for (int r = 49; r >= 0; r--) {
        std::vector<int> key(7);
        std::vector<const void*> values;
        for (int k = 0; k < 7; k++) key[size_t(k)] = cols[size_t(k)][size_t(r)];
        for (int& v : key) values.push_back(&v);
        EXPECT_EQ(t->search(idx, values.data(), 7, true, DV_COMPARE_ORDER, DV_ASCENDING), unsigned(r));
        // The sorted search has just left the last hit at r, so this scan starts on the matching
        // row.
        EXPECT_EQ(t->search(idx, values.data(), 7, false, DV_COMPARE_ORDER, DV_ASCENDING), unsigned(r));
    }
    t->unref();
}

TEST(DvTableDeathTest, KeyColumnIndexChecked)
{
    DvTable* t = intTable({{1}}, false);
    t->ref();
    unsigned col = 3;
    int v = 1;
    const void* values[] = {&v};
    // The table has one column, so index 3 must be stopped by the assertion before any cell is
    // read.
    EXPECT_DEATH(t->search(&col, values, 1, false, DV_COMPARE_EQUAL, DV_ASCENDING),
                 "columnIndices\\[i\\] < nColumns\\(\\)");
    t->unref();
}
