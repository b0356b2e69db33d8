// Vector elements in formulas.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvDivExp.h"
#include "lib/dv/exps/DvUniExp.h"
#include "lib/dv/exps/DvVectorAggExp.h"
#include "lib/dv/exps/DvVectorIndexExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// One column of vectors parsed from texts.
DvTable* vectorTable(DvDataType* type, std::initializer_list<const char*> rows)
{
    DvTable* t = DvTable::create(DvName(), 1);
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    for (const char* r : rows) {
        // Asking for the cell one past the last item appends it, so nItems grows by one on each
        // pass.
        void* cell = s->datap(s->nItems());
        // The new cell is given a valid zero value before the parser writes its elements into it.
        type->zeroValue(cell);
        EXPECT_EQ(type->setFromString(cell, r, 0), DVE_NO_ERROR) << r;
    }
    t->addColumn(new DvColumn(DvName("v"), s));
    // The caller receives the table with one reference already taken and must unref it once.
    t->ref();
    return t;
}

int intAt(DvExp* e, DvTable* t, unsigned row)
{
    // Copying the bytes avoids reading an int through a pointer of another type; it relies on the
    // cell being a 4-byte integer.
    int v;
    std::memcpy(&v, e->evaluate(t, row), 4);
    return v;
}

}  // namespace

TEST(DvVectorIndexExp, ElementsOfFixedVectors)
{
    // Tabs separate the elements of a vector text.
    DvTable* t = vectorTable(new DvFixedVectorType(new DvIntType, 3), {"1\t2\t3", "4\t5\t6"});
    for (unsigned i = 0; i < 3; i++) {
        // The index is fixed when the node is built, so each element needs a node of its own; the
        // ref and unref around its use free it at the end of the pass.
        DvVectorIndexExp* e = new DvVectorIndexExp(new DvColumnIndexExp(0, t), i);
        e->ref();
        ASSERT_EQ(e->getError(), DVE_NO_ERROR);
        EXPECT_TRUE(e->type()->isSubClass(DvIntType::getClassTypeId()));
        // Row 0 holds 1, 2, 3 and row 1 holds 4, 5, 6, so element i is i + 1 and i + 4.
        EXPECT_EQ(intAt(e, t, 0), int(i) + 1);
        EXPECT_EQ(intAt(e, t, 1), int(i) + 4);
        e->unref();
    }
    // Past the end: no read outside the value, the element type's zero.
    DvVectorIndexExp* past = new DvVectorIndexExp(new DvColumnIndexExp(0, t), 3);
    past->ref();
    EXPECT_EQ(intAt(past, t, 1), 0);
    past->unref();
    t->unref();
}

TEST(DvVectorIndexExp, ColourComponentAndNonVector)
{
    DvColorVectorType* colour = new DvColorVectorType;
    DvTable* t = vectorTable(colour, {"0.25\t0.5\t0.75"});
    DvVectorIndexExp* e = new DvVectorIndexExp(new DvColumnIndexExp(0, t), 0);
    e->ref();
    ASSERT_EQ(e->getError(), DVE_NO_ERROR);
    // This compares pointers: the node hands out the vector type's own element type, not an equal
    // copy.
    EXPECT_EQ(e->type(), colour->getSubType());
    // The element's type does the reading, so the test needs no knowledge of the cell's width.
    // 0.25 is exact in binary, which makes the strict comparison valid.
    EXPECT_DOUBLE_EQ(e->type()->doubleValue(e->evaluate(t, 0)), 0.25);
    e->unref();
    t->unref();

    DvTable* ints = DvTable::create(DvName(), 1);
    ints->ref();
    // A type in place of a table is enough here, since the node is only asked for its error and
    // type and is not evaluated.
    DvVectorIndexExp* bad = new DvVectorIndexExp(new DvColumnIndexExp(0, new DvIntType), 0);
    bad->ref();
    EXPECT_EQ(bad->getError(), DVE_EXPECTED_VECTOR);
    // A refused node has no type, so callers must look at getError before they use type().
    EXPECT_EQ(bad->type(), nullptr);
    bad->unref();
    ints->unref();
}

TEST(DvVectorAggExp, MaximumAndMinimumPerRow)
{
    DvTable* t = vectorTable(new DvFixedVectorType(new DvIntType, 3), {"1\t7\t3", "-4\t?\t-6"});
    // Each node gets its own aggregate and its own column node, so the maximum and the minimum
    // keep separate running values.
    DvVectorAggExp* mx = new DvVectorAggExp(new DvColumnIndexExp(0, t), new DvMaxAgg);
    DvVectorAggExp* mn = new DvVectorAggExp(new DvColumnIndexExp(0, t), new DvMinAgg);
    mx->ref();
    mn->ref();
    ASSERT_EQ(mx->getError(), DVE_NO_ERROR);
    EXPECT_TRUE(mx->type()->isSubClass(DvIntType::getClassTypeId()));
    // If this 7 were carried over, it would beat every element of row 1 and the next maximum would
    // be 7 instead of -4.
    EXPECT_EQ(intAt(mx, t, 0), 7);
    EXPECT_EQ(intAt(mn, t, 0), 1);
    // Nulls are not values; the running values start again on each row.
    EXPECT_EQ(intAt(mx, t, 1), -4);
    // The integer null is 0x80000000, the smallest int, so a minimum that failed to skip it would
    // return that instead of -6.
    EXPECT_EQ(intAt(mn, t, 1), -6);
    EXPECT_EQ(intAt(mx, t, 0), 7);
    mx->unref();
    mn->unref();
    t->unref();
}

TEST(DvVectorAggExp, AllNullElementsGiveNullAndNonVectorsAreRecorded)
{
    DvTable* t = vectorTable(new DvFixedVectorType(new DvIntType, 2), {"?\t?"});
    DvVectorAggExp* mx = new DvVectorAggExp(new DvColumnIndexExp(0, t), new DvMaxAgg);
    mx->ref();
    // With no element left to aggregate, the result is the integer null itself, not 0.
    EXPECT_EQ(intAt(mx, t, 0), int(0x80000000));
    mx->unref();
    t->unref();

    DvTable* ints = DvTable::create(DvName(), 1);
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    // Only the side effect matters: asking for cell 0 creates the column's single row.
    s->datap(0);
    ints->addColumn(new DvColumn(DvName("i"), s));
    ints->ref();
    DvVectorAggExp* bad = new DvVectorAggExp(new DvColumnIndexExp(0, ints), new DvMaxAgg);
    bad->ref();
    EXPECT_EQ(bad->getError(), DVE_EXPECTED_VECTOR);
    bad->unref();
    ints->unref();
}

TEST(DvVectorArithmetic, FixedVectorsOnlyVariableVectorsAreRefusedWhenBuilt)
{
    // A variable vector result has no room for its elements, and two rows
    // may differ in length: the tree records -5 instead of stopping later.
    DvTable* variable = vectorTable(new DvVariableVectorType(new DvIntType), {"1\t2", "3"});
    DvTable* fixed = vectorTable(new DvFixedVectorType(new DvIntType, 2), {"1\t2", "3\t4"});
    // Each call makes a new column node, so the two operands of "x + x" are separate children and
    // no node is placed in a tree twice.
    auto column = [](DvTable* t) { return new DvColumnIndexExp(0, t); };
    struct Case {
        const char* what;
        // Cases hold a factory, not a finished tree, because each operation is built twice, once
        // on each table.
        std::function<DvExp*(DvTable*)> make;
    } cases[] = {
        {"x + x", [&](DvTable* t) { return new DvAddExp(column(t), column(t)); }},
        {"x - x", [&](DvTable* t) { return new DvSubtractExp(column(t), column(t)); }},
        {"x * x", [&](DvTable* t) { return new DvMultiplyExp(column(t), column(t)); }},
        {"x & x", [&](DvTable* t) { return new DvBitAndExp(column(t), column(t)); }},
        {"x / x", [&](DvTable* t) { return new DvDivideExp(column(t), column(t), nullptr); }},
        {"x % x", [&](DvTable* t) { return new DvModulusExp(column(t), column(t), nullptr); }},
        {"-x", [&](DvTable* t) { return new DvNegateExp(column(t)); }},
    };
    for (const Case& c : cases) {
        // The refused tree is asked for its error only; it must not be evaluated.
        DvExp* refused = c.make(variable);
        refused->ref();
        EXPECT_EQ(refused->getError(), DVE_INCOMPATIBLE_TYPE) << c.what;
        refused->unref();
        DvExp* built = c.make(fixed);
        built->ref();
        EXPECT_EQ(built->getError(), DVE_NO_ERROR) << c.what;
        // Row 1 holds 3 and 4, so the division and the modulus have no zero divisor. The result is
        // dropped: this checks only that evaluation runs through.
        built->evaluate(fixed, 1);
        built->unref();
    }
    DvExp* sum = new DvAddExp(column(fixed), column(fixed));
    sum->ref();
    // The sum is made element by element: 3 + 3 and 4 + 4, printed with a tab between them.
    EXPECT_STREQ(sum->type()->stringValue(sum->evaluate(fixed, 1), DV_STRING_PRECISE, nullptr), "6\t8");
    sum->unref();
    variable->unref();
    fixed->unref();
}
