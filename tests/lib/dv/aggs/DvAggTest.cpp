// Minimum and maximum aggregates and the aggregate column list.
#include <gtest/gtest.h>

#include <vector>

#include "lib/dv/aggs/DvAggColumnList.h"
#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvVariableVectorType.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {
// Resets the slot before feeding it, so one aggregate can be folded again and again without
// earlier values leaking in. The result is written into an int, so the aggregate must have an
// integer source type.
int fold(DvAgg* agg, std::vector<int> values, unsigned index = 0)
{
    agg->reset(index);
    for (int v : values) agg->value(&v, index);
    int out = 0;
    agg->result(&out, index);
    return out;
}
}  // namespace

TEST(DvMinMaxAgg, IgnoreNullsAndKeepTheExtreme)
{
    DvMinAgg* min = new DvMinAgg;
    DvMaxAgg* max = new DvMaxAgg;
    min->ref();
    max->ref();
    DvIntType* it = new DvIntType;
    // The test keeps its own reference because both aggregates share this type, and min later
    // switches to another one.
    it->ref();
    EXPECT_EQ(it, min->setSourceType(it));
    EXPECT_EQ(it, max->setSourceType(it));
    EXPECT_EQ(1, fold(min, {3, NI, 1, 1}));
    // The null is not counted but the repeated 1 is, so four inputs give 3.
    EXPECT_EQ(3u, min->count(0));
    EXPECT_EQ(3, fold(max, {3, NI, 1, 1}));
    EXPECT_EQ(NI, fold(max, {NI, NI}));
    EXPECT_EQ(-7, fold(min, {-7}));
    EXPECT_TRUE(min->transitive());
    EXPECT_STREQ("MinAgg", min->typeName());
    EXPECT_TRUE(max->isSubClass(DvSimpleResultsAgg::getClassTypeId()));

    // Several indices run independently.
    max->nAggs(3);
    // After the slot count changes, each slot is reset before it gets values. Slot 1 gets none and
    // so yields null; slot 2 sees -5, -9, -2 and keeps -2.
    for (unsigned i = 0; i < 3; i++) max->reset(i);
    for (int v : {5, 9, 2}) {
        max->value(&v, 0);
        int w = -v;
        max->value(&w, 2);
    }
    int out[3];
    for (unsigned i = 0; i < 3; i++) max->result(&out[i], i);
    EXPECT_EQ(9, out[0]);
    EXPECT_EQ(NI, out[1]);
    EXPECT_EQ(-2, out[2]);

    // A new source type of another size re-sizes the running values.
    DvDoubleType* dt = new DvDoubleType;
    EXPECT_EQ(dt, min->setSourceType(dt));
    min->reset(0);
    for (double v : {2.5, -1.5}) min->value(&v, 0);
    double d = 0;
    min->result(&d, 0);
    EXPECT_EQ(-1.5, d);
    min->unref();
    max->unref();
    it->unref();
}

TEST(DvMinMaxAgg, TypeWithoutCompareCannotBeAggregated)
{
    DvVariableVectorType* vt = new DvVariableVectorType(new DvIntType);
    vt->ref();
    // The checks run only when the vector type offers no ordering comparison.
    if (vt->compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL) == nullptr) {
        DvMinAgg* min = new DvMinAgg;
        min->ref();
        EXPECT_EQ(nullptr, min->setSourceType(vt));
        EXPECT_EQ(DVE_INCOMPATIBLE_TYPE, min->getError());
        min->unref();
    }
    vt->unref();
}

TEST(DvAggColumnList, GrowsByFive)
{
    DvAggColumnList list(0);
    EXPECT_EQ(5u, list.aggsAllocated());
    DvMinAgg* agg = new DvMinAgg;
    std::vector<unsigned> rooms;
    for (unsigned i = 0; i < 11; i++) {
        EXPECT_EQ(i, list.addAgg(agg, i, DvName()));
        rooms.push_back(list.aggsAllocated());
    }
    // The sixth add, at i = 5, outgrows 5 entries and makes room for 10; the eleventh makes it 15.
    EXPECT_EQ(5u, rooms[4]);
    EXPECT_EQ(10u, rooms[5]);
    EXPECT_EQ(15u, rooms[10]);
    EXPECT_EQ(7u, list.columnIndex(7));
    // Each of the eleven entries holds its own reference, even to the same aggregate; the test
    // takes none.
    EXPECT_EQ(11, agg->getRefCount());
}
