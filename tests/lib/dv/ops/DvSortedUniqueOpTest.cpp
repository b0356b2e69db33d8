// Unique and group-by operators with minimum and maximum aggregates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <map>
#include <vector>

#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/ops/DvProjectOp.h"
#include "lib/dv/ops/DvSortedUniqueOp.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

// Keeps an operator's result alive to the end of the scope, as operate() returns it without a
// reference for the caller. Do not copy a HeldTable: the copy would release a reference it never
// took.
struct HeldTable {
    explicit HeldTable(DvTable* t) : t(t) { t->ref(); }
    ~HeldTable() { t->unref(); }
    DvTable* operator->() const { return t; }
    DvTable* t;
};

// Reads through datap() row by row, so it works on views as well as on plain storage. A null cell
// appears as NI.
std::vector<int> ints(DvTable* t, unsigned column)
{
    std::vector<int> v;
    for (unsigned r = 0; r < t->nRows(); r++) v.push_back(asInt(t->column(column)->datap(r)));
    return v;
}

// Takes over an operator fresh from new: the pair of ref() and unref() lets it go after one run.
// The result comes back unheld, so the caller has to wrap it at once.
DvTable* group(DvSortedUniqueOp* op, DvTable* source)
{
    op->ref();
    DvTable* result = op->operate(source, nullptr);
    op->unref();
    return result;
}

}  // namespace

TEST(DvSortedUniqueOp, GroupsByKeyWithMinAndMax)
{
    TestTable t;
    t.addInt("k", {2, NI, 1, 2, NI, 1, 2});
    // Key 2 has rows 0, 3 and 6 with values 5, NI and 9, giving 5 and 9; key 1 has 3 and 1; the
    // null key has 7 and 8. If the null value counted, the minimum of key 2 would be NI.
    t.addInt("v", {5, 7, 3, NI, 8, 1, 9});
    unsigned kc = 0;
    t->setKeys(&kc, 1, nullptr);
    struct Case {
        dvSortOrder order;
        std::vector<int> keys, mins, maxs;
    } cases[] = {
        {DV_ASCENDING, {NI, 1, 2}, {7, 1, 5}, {8, 3, 9}},
        {DV_DESCENDING, {2, 1, NI}, {5, 1, 7}, {9, 3, 8}},
    };
    // Nulls sort lowest, so the null group comes first ascending and last descending. The extremes
    // belong to their group and must move with it.
    for (const Case& c : cases) {
        DvSortedUniqueOp* op = new DvSortedUniqueOp(0, DV_COMPARE_ORDER, c.order);
        op->addAggColumn(new DvMinAgg, 1, DvName("lo"));
        // An empty name makes the result column take the name of its source column, here v.
        op->addAggColumn(new DvMaxAgg, 1, DvName());
        EXPECT_FALSE(op->preservesRows());
        HeldTable r(group(op, t.get()));
        ASSERT_EQ(3u, r->nColumns());
        EXPECT_EQ(DvName("k"), r->column(0)->name());
        EXPECT_EQ(DvName("lo"), r->column(1)->name());
        EXPECT_EQ(DvName("v"), r->column(2)->name());
        // The key column is a view through row indices into the source, not a copy of the cells.
        EXPECT_STREQ("IndexColumnStorage", r->column(0)->getColumnStorage()->typeName());
        EXPECT_EQ(c.keys, ints(r.t, 0));
        EXPECT_EQ(c.mins, ints(r.t, 1));
        EXPECT_EQ(c.maxs, ints(r.t, 2));
        // The key list is shared as it stands, which fits because the grouping column is column 0
        // in both tables.
        EXPECT_EQ(t->getKeys(), r->getKeys());
    }
}

TEST(DvSortedUniqueOp, EmptyOneGroupAndSeveralKeys)
{
    TestTable empty;
    empty.addInt("k", {});
    empty.addInt("v", {});
    DvSortedUniqueOp* op = new DvSortedUniqueOp(0, DV_COMPARE_ORDER, DV_ASCENDING);
    op->addAggColumn(new DvMaxAgg, 1, DvName());
    // A source without rows must give no group at all, yet still the key column and the aggregate
    // column.
    HeldTable e(group(op, empty.get()));
    EXPECT_EQ(2u, e->nColumns());
    EXPECT_EQ(0u, e->nRows());

    TestTable one;
    one.addInt("k", {4, 4, 4});
    one.addInt("v", {2, 6, 1});
    op = new DvSortedUniqueOp(0, DV_COMPARE_ORDER, DV_ASCENDING);
    op->addAggColumn(new DvMinAgg, 1, DvName());
    op->addAggColumn(new DvMaxAgg, 1, DvName());
    // With a single key value no change of key ever closes the group, so the end of the rows has
    // to do it.
    HeldTable o(group(op, one.get()));
    EXPECT_EQ((std::vector<int>{4}), ints(o.t, 0));
    EXPECT_EQ((std::vector<int>{1}), ints(o.t, 1));
    EXPECT_EQ((std::vector<int>{6}), ints(o.t, 2));

    TestTable two;
    two.addInt("a", {1, 1, 2, 1});
    two.addInt("b", {5, 4, 5, 5});
    unsigned keys[] = {0, 1};
    // The pairs are (1,5), (1,4), (2,5) and (1,5). Rows 0 and 3 agree in both keys and fold into
    // one, leaving (1,4), (1,5), (2,5): column a ranks first, b breaks ties.
    HeldTable g(group(new DvSortedUniqueOp(keys, 2, DV_COMPARE_ORDER, DV_ASCENDING), two.get()));
    EXPECT_EQ((std::vector<int>{1, 1, 2}), ints(g.t, 0));
    EXPECT_EQ((std::vector<int>{4, 5, 5}), ints(g.t, 1));
}

TEST(DvSortedUniqueOp, DistinctValuesOfAProjection)
{
    TestTable t;
    t.addInt("x", {0, 0, 0, 0});
    t.addInt("k", {3, 1, 3, 2});
    DvProjectOp* p = new DvProjectOp(1);
    p->ref();
    // Column 1 of the source becomes column 0 here. Nobody holds this table, so the grouping below
    // uses it up and its result must not depend on it staying alive.
    DvTable* projected = p->operate(t.get(), nullptr);
    p->unref();
    // Key 0 now means k. Reading x by mistake would give a single group, since x is 0 in all four
    // rows.
    HeldTable u(group(new DvSortedUniqueOp(0, DV_COMPARE_ORDER, DV_ASCENDING), projected));
    EXPECT_EQ(1u, u->nColumns());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ints(u.t, 0));
}

TEST(DvSortedUniqueOp, GroupExtremesMatchTheWholeTable)
{
    // Metamorphic: the extreme of the group extremes is the ungrouped one,
    // and the groups are exactly the distinct keys.
    std::srand(7);
    TestTable t;
    DvColumn* k = t.addInt("k", {});
    DvColumn* v = t.addInt("v", {});
    std::map<int, std::pair<int, int>> expected;
    // Start values outside the range of the data, which runs from -50000 to 49999, so the first
    // value replaces both.
    int lo = 1 << 30, hi = -(1 << 30);
    for (int i = 0; i < 2000; i++) {
        // About one key in 37 is null and the others lie in 0 to 49, so 2000 rows fall into at
        // most 51 groups with many rows each.
        int key = std::rand() % 37 == 0 ? NI : std::rand() % 50;
        int value = std::rand() % 100000 - 50000;
        // Row i is one past the end at this point, so the access adds it. Both columns are written
        // in the same round to keep their lengths equal.
        std::memcpy(k->getColumnStorage()->datap(unsigned(i)), &key, 4);
        std::memcpy(v->getColumnStorage()->datap(unsigned(i)), &value, 4);
        auto it = expected.find(key);
        if (it == expected.end()) expected[key] = {value, value};
        else it->second = {std::min(it->second.first, value), std::max(it->second.second, value)};
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    DvSortedUniqueOp* op = new DvSortedUniqueOp(0, DV_COMPARE_ORDER, DV_ASCENDING);
    op->addAggColumn(new DvMinAgg, 1, DvName("min"));
    op->addAggColumn(new DvMaxAgg, 1, DvName("max"));
    HeldTable r(group(op, t.get()));
    // Stops the test on a mismatch, because the loop below indexes the three vectors by the
    // expected number of groups.
    ASSERT_EQ(expected.size(), r->nRows());
    std::vector<int> keys = ints(r.t, 0), mins = ints(r.t, 1), maxs = ints(r.t, 2);
    unsigned row = 0;
    for (const auto& e : expected) {  // std::map orders NI (INT32_MIN) first too
        EXPECT_EQ(e.first, keys[row]);
        EXPECT_EQ(e.second.first, mins[row]);
        EXPECT_EQ(e.second.second, maxs[row]);
        row++;
    }
    EXPECT_EQ(lo, *std::min_element(mins.begin(), mins.end()));
    EXPECT_EQ(hi, *std::max_element(maxs.begin(), maxs.end()));
}

TEST(DvSortedUniqueOp, NaNKeysSortAfterNumbersAndGroupAsOne)
{
    // Texts as a data file gives them: "nan" reads as a double.
    const char* texts[] = {"3", "nan", "1", "?", "nan", "2", "1", "nan", "?"};
    DvDoubleType* type = new DvDoubleType;
    DvDataColumnStorage* storage = new DvDataColumnStorage(type, 0);
    // The row count is read first and then used as the index of a new cell, so each text is
    // appended. A return of 0 means that the text was read.
    for (const char* text : texts) ASSERT_EQ(type->setFromString(storage->datap(storage->nItems()), text, 0), 0);
    TestTable t;
    t->addColumn(new DvColumn(DvName("x"), storage));
    for (dvSortOrder order : {DV_ASCENDING, DV_DESCENDING}) {
        HeldTable groups(group(new DvSortedUniqueOp(0, DV_COMPARE_ORDER, order), t.get()));
        std::vector<std::string> got;
        for (unsigned r = 0; r < groups->nRows(); r++)
            got.push_back(type->stringValue(groups->column(0)->datap(r), DV_STRING_PRECISE, nullptr));
        // Nine texts make five groups. The null ranks below the numbers and NaN above them, and
        // the three NaN rows must become one group although NaN does not equal itself under
        // ordinary comparison.
        std::vector<std::string> want = {"?", "1", "2", "3", "nan"};
        if (order == DV_DESCENDING) std::reverse(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

namespace {

// A column of raw cells of type, filled by fill(row, cell).
template <typename F>
DvColumn* rawColumn(TestTable& t, const char* name, DvDataType* type, unsigned rows, F fill)
{
    // Sized up front, unlike the columns that grow by access. Rows are filled in ascending order,
    // so a fill that draws random numbers gives the same column for the same seed.
    DvDataColumnStorage* s = new DvDataColumnStorage(type, rows);
    for (unsigned r = 0; r < rows; r++) fill(r, s->datap(r));
    DvColumn* column = new DvColumn(DvName(name), s);
    t->addColumn(column);
    return column;
}

// The minimum or maximum of a group as value() after value() gives it: nulls
// skipped, a value kept until one compares strictly better.
const void* foldExtreme(DvColumn* column, const std::vector<unsigned>& rows, int sign)
{
    DvDataType* type = column->type();
    dvCompareFunc compare = type->compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL);
    const void* best = nullptr;
    for (unsigned r : rows) {
        const void* v = column->datap(r);
        if (type->isNull(v)) continue;
        // The sign turns one comparison into both: 1 keeps the larger value, -1 the smaller. Being
        // strict, it leaves the earlier cell in place on a tie, which matters where equal values
        // differ in their bytes, as 0 and -0 do.
        if (best == nullptr || sign * compare(v, best) > 0) best = v;
    }
    // A group with nothing but nulls, or without rows, gives the null cell of the type.
    return best ? best : type->nullp();
}

}  // namespace

TEST(DvSortedUniqueOp, SlotAndSortedGroupingGiveTheFoldedExtremesAndFirstRows)
{
    // Keys of a narrow span are grouped in one pass over slots, keys of a
    // wide span through the sorted rows: both must give the groups in key
    // order, each shown through its first row, with the extremes that
    // feeding the rows in order gives, -0 against 0 and NaN payloads included.
    constexpr unsigned ROWS = 3000;
    // Written as bits because a plain double literal cannot choose the payload of a NaN, and the
    // comparison at the end is made on bytes.
    const uint64_t doubleBits[] = {UINT64_MAX, 0x8000000000000000ull, 0, 0x7FF8000000000001ull,
                                   0xFFF8000000000000ull, 0x3FF0000000000000ull, 0xBFF0000000000000ull};
    const char* texts[] = {"b", "?", "a", "", "ab"};
    DvStringType* textType = new DvStringType;
    // The type is used by a table in each round of the loop below. Without this reference it could
    // go away with the first table.
    textType->ref();
    // The factor widens the span and leaves the grouping alone: keys run from -100 to 99, or from
    // -100000300 to 99000297, which still fits an int. Seeding again in each round draws the same
    // numbers, so both paths see the same groups.
    for (int spread : {1, 1000003}) {
        std::srand(3);
        TestTable t;
        DvColumn* k = rawColumn(t, "k", new DvIntType, ROWS, [&](unsigned, void* cell) {
            int key = std::rand() % 23 == 0 ? NI : (std::rand() % 200 - 100) * spread;
            std::memcpy(cell, &key, 4);
        });
        DvColumn* d = rawColumn(t, "d", new DvDoubleType, ROWS, [&](unsigned, void* cell) {
            std::memcpy(cell, &doubleBits[std::rand() % 7], 8);
        });
        DvColumn* s = rawColumn(t, "s", textType, ROWS, [&](unsigned, void* cell) {
            textType->setFromString(cell, texts[std::rand() % 5], 0);
        });
        const uint32_t floatBits[] = {UINT32_MAX, 0x80000000u, 0, 0x7FC00001u, 0xFFC00000u, 0x3F800000u,
                                      0xBF800000u, 0x7F800000u};
        DvColumn* f = rawColumn(t, "f", new DvFloatType, ROWS, [&](unsigned, void* cell) {
            std::memcpy(cell, &floatBits[std::rand() % 8], 4);
        });
        t.addInt("i", {});
        // k, d, s and f were added before it, so the new column has index 4.
        DvColumn* i = t->column(4);
        for (unsigned r = 0; r < ROWS; r++) {
            int v = std::rand() % 11 == 0 ? NI : std::rand() % 1000;
            std::memcpy(i->getColumnStorage()->datap(r), &v, 4);
        }
        std::map<int, std::vector<unsigned>> groups;  // NI first, as nulls sort
        // Rows are added in ascending order, so the front of each list is the first row of its
        // group, which the key cell check relies on.
        for (unsigned r = 0; r < ROWS; r++) groups[asInt(k->datap(r))].push_back(r);
        for (dvSortOrder order : {DV_ASCENDING, DV_DESCENDING}) {
            SCOPED_TRACE(std::string(spread == 1 ? "slots" : "sorted") + (order ? " descending" : ""));
            DvSortedUniqueOp* op = new DvSortedUniqueOp(0, DV_COMPARE_ORDER, order);
            // Aggregates of one column side by side share a pass: minimum
            // then maximum, maximum then minimum, two alike, one alone.
            DvColumn* sources[] = {d, d, s, s, i, i, f, f, f, f, i, i, d};
            // Entry a belongs to entry a of sources, and the number of aggregates is taken from
            // this array, so both must keep the same length. 1 asks for a maximum, -1 for a
            // minimum.
            const int signs[] = {-1, 1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, 1};
            constexpr unsigned AGGS = sizeof signs / sizeof signs[0];
            for (unsigned a = 0; a < AGGS; a++) {
                DvAgg* agg = signs[a] > 0 ? static_cast<DvAgg*>(new DvMaxAgg) : new DvMinAgg;
                op->addAggColumn(agg, t->findColumnIndex(sources[a]), DvName());
            }
            HeldTable r(group(op, t.get()));
            ASSERT_EQ(groups.size(), r->nRows());
            // The map runs in ascending key order, so for a descending result the row index starts
            // at the last group and counts down. Its step past row 0 wraps, but the loop has ended
            // by then.
            unsigned g = order == DV_ASCENDING ? 0 : unsigned(groups.size()) - 1;
            for (const auto& group : groups) {
                const std::vector<unsigned>& rows = group.second;
                // The key cell is the first row's own cell.
                EXPECT_EQ(r->column(0)->datap(g), k->datap(rows[0]));
                for (unsigned a = 0; a < AGGS; a++) {
                    const void* want = foldExtreme(sources[a], rows, signs[a]);
                    const void* got = r->column(1 + a)->datap(g);
                    // Strings are compared by their text. The other types are compared byte by
                    // byte, since comparing doubles by value would accept -0 for 0 and reject a
                    // NaN that equals its own copy.
                    if (sources[a] == s)
                        EXPECT_STREQ(DvStringType::text(want), DvStringType::text(got)) << "group " << g;
                    else
                        EXPECT_EQ(0, std::memcmp(want, got, sources[a]->type()->size())) << "group " << g << " agg " << a;
                }
                if (order == DV_ASCENDING) g++;
                else g--;
            }
        }
    }
    textType->unref();
}
