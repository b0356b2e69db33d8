// Tables of vector columns shown at whole and fractional positions.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/ops/DvVectorTableArray.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"

namespace {

const double N = NAN;  // a null element

// Column 0 an int id, column 1 a vector of doubles (or ints), one row per list.
DvTable* makeTable(const std::vector<std::vector<double>>& rows, bool ints)
{
    unsigned n = unsigned(rows[0].size());
    DvDataType* element = ints ? static_cast<DvDataType*>(new DvIntType) : new DvDoubleType;
    DvFixedVectorType* vt = new DvFixedVectorType(element, n);
    DvDataColumnStorage* ids = new DvDataColumnStorage(new DvIntType, 0);
    DvDataColumnStorage* vs = new DvDataColumnStorage(vt, 0);
    for (size_t r = 0; r < rows.size(); r++) {
        int id = int(r);
        std::memcpy(ids->datap(ids->nItems()), &id, 4);
        void* cell = vs->datap(vs->nItems());
        for (unsigned i = 0; i < n; i++) {
            void* e = vt->element(cell, i);
            if (std::isnan(rows[r][i])) element->setNull(e);
            else if (ints) element->setFromInt(e, int(rows[r][i]));
            else element->setFromDouble(e, rows[r][i]);
        }
    }
    DvTable* t = DvTable::create(DvName(), 2);
    t->addColumn(new DvColumn(DvName("id"), ids));
    t->addColumn(new DvColumn(DvName("values"), vs));
    const unsigned key = 0;
    t->setKeys(&key, 1, nullptr);
    t->ref();
    return t;
}

// The vector column's value on each row at positions (NAN for null).
std::vector<double> at(DvVectorTableArray* array, DvTable* t, std::vector<double> positions)
{
    DvTable* r = array->table(t, positions.data());
    r->ref();
    std::vector<double> out;
    DvColumn* c = r->column(1);
    for (unsigned row = 0; row < r->nRows(); row++) {
        const void* cell = c->datap(row);
        out.push_back(c->type()->isNull(cell) ? N : c->type()->doubleValue(cell));
    }
    r->unref();
    return out;
}

void expectValues(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++) {
        if (std::isnan(expected[i])) EXPECT_TRUE(std::isnan(got[i])) << i;
        else EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
    }
}

}  // namespace

TEST(DvVectorTableArray, OneDimension)
{
    DvTable* t = makeTable({{10, 20, 30, 40, 50}, {10, 20, N, 40, 50}, {10, N, 30, 40, 50}}, false);
    unsigned size = 5, column = 1;
    DvVectorTableArray* array = new DvVectorTableArray(t, 1, &size, 1, &column);
    array->ref();
    struct Case {
        double position;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {2, {30, N, 30}},          // whole: exactly the element
        {1.25, {22.5, 20, N}},     // null far neighbour: the near one; null near: null
        {1.75, {27.5, N, 30}},     // element 2 null is near here
        {7.5, {50, 50, 50}},       // past the end: the last element
        {0, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        expectValues(at(array, t, {c.position}), c.expected);
    }
    // The result keeps order and names, shares the other columns and has no keys.
    double p = 1.5;
    DvTable* r = array->table(t, &p);
    r->ref();
    ASSERT_EQ(r->nColumns(), 2u);
    EXPECT_EQ(r->column(0), t->column(0));
    EXPECT_EQ(r->column(1)->name(), DvName("values"));
    EXPECT_TRUE(r->column(1)->type()->isSubClass(DvDoubleType::getClassTypeId()));
    EXPECT_EQ(r->getKeys(), nullptr);
    EXPECT_TRUE(r->name().isNull());
    EXPECT_EQ(r->getRefCount(), 1);
    r->unref();
    array->unref();
    t->unref();
}

TEST(DvVectorTableArray, IntegersRoundHalvesAwayFromZero)
{
    DvTable* t = makeTable({{2, 3, 7}, {-2, -3, 7}, {4, 4, 7}}, true);
    unsigned size = 3, column = 1;
    DvVectorTableArray* array = new DvVectorTableArray(t, 1, &size, 1, &column);
    array->ref();
    expectValues(at(array, t, {0.5}), {3, -3, 4});
    expectValues(at(array, t, {0.25}), {2, -2, 4});  // 2.25 and -2.25 truncate toward zero
    expectValues(at(array, t, {1}), {3, -3, 4});
    DvTable* r = array->table(t, std::vector<double>{0.5}.data());
    r->ref();
    EXPECT_TRUE(r->column(1)->type()->isSubClass(DvIntType::getClassTypeId()));
    r->unref();
    array->unref();
    t->unref();
}

TEST(DvVectorTableArray, NoDimensionAndTwoDimensions)
{
    // 2 x 3 elements: element (i, j) is i * 3 + j.
    DvTable* t = makeTable({{0, 1, 2, 10, 11, 12}, {0, N, 2, 10, 11, 12}}, false);
    unsigned column = 1;
    DvVectorTableArray* none = new DvVectorTableArray(t, 0, nullptr, 1, &column);
    none->ref();
    expectValues(at(none, t, {}), {0, 0});
    unsigned a, b, c, d;
    double f0, f1;
    none->computeVectorIndicesAndFractionalOffsets(nullptr, a, b, c, d, f0, f1);
    EXPECT_EQ(a, DV_COUNT_NONE);
    none->unref();

    unsigned sizes[] = {2, 3};
    DvVectorTableArray* two = new DvVectorTableArray(t, 2, sizes, 1, &column);
    two->ref();
    two->computeVectorIndicesAndFractionalOffsets(std::vector<double>{0.5, 1.25}.data(), a, b, c, d, f0, f1);
    EXPECT_EQ(a, 1u);  // (0, 1)
    EXPECT_EQ(b, 4u);  // (1, 1)
    EXPECT_EQ(c, 5u);  // (1, 2)
    EXPECT_EQ(d, 2u);  // (0, 2)
    EXPECT_DOUBLE_EQ(f0, 0.5);
    EXPECT_DOUBLE_EQ(f1, 0.25);
    struct Case {
        double p, q;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {1, 2, {12, 12}},
        {0.5, 0, {5, 5}},      // along the first dimension only
        {0, 0.5, {0.5, 0}},    // along the second only; the null far neighbour is skipped
        // Row 1 lacks element 1: the low edge keeps 0.25 * 0 + 0.25 * 10,
        // the high edge only 0.25 * 11.
        {0.5, 0.5, {5.5, 5.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "," + std::to_string(c.q));
        expectValues(at(two, t, {c.p, c.q}), c.expected);
    }
    two->unref();
    t->unref();
}
