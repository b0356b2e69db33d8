// Linear and bucket interpolation maps.
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/interps/DvLinearInterp.h"
#include "lib/dv/interps/DvTruncInterp.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

// Boxes each int in a constant expression and returns the list with no reference taken here; the
// map built from it takes its own.
DvTypedExpList* ints(std::initializer_list<int> values)
{
    DvTypedExpList* l = new DvTypedExpList(0);
    for (int v : values) l->addExp(new DvConstantExp(v));
    return l;
}

DvTypedExpList* doubles(std::initializer_list<double> values)
{
    DvTypedExpList* l = new DvTypedExpList(0);
    for (double v : values) l->addExp(new DvConstantExp(v));
    return l;
}

}  // namespace

// The last source value sits on a row of its own: NI must come through as NI whatever the hold
// flags say.
TEST(DvLinearInterp, InterpolatesHoldsOrExtrapolates)
{
    TestTable t;
    // With from 0, 50, 100 and to 0, 10, 30, the source 75 lies halfway through the second span:
    // 10 + 0.5 * 20 = 20. Without holding, 150 continues that span, 10 + 2 * 20 = 50, and -50
    // continues the first one, 0 - 1 * 10 = -10. With holding, they stop at 30 and 0.
    t.addInt("v", {75, 150, -50, 0, 100, NI});
    struct Case {
        char holdLow, holdHigh;
        int expected[6];
    } cases[] = {
        {1, 1, {20, 30, 0, 0, 30, NI}},
        {0, 0, {20, 50, -10, 0, 30, NI}},
    };
    for (const Case& c : cases) {
        Held e(new DvLinearInterp(new DvColumnNameExp(DvName("v"), t.get()), ints({0, 50, 100}),
                                  ints({0, 10, 30}), c.holdLow, c.holdHigh));
        ASSERT_EQ(e->getError(), DVE_NO_ERROR);
        // Both lists are constant, but the column as source makes the result depend on the row.
        EXPECT_FALSE(e->isConstant());
        for (dvCount r = 0; r < 6; r++)
            EXPECT_EQ(intAt(e.get(), t.get(), r), c.expected[r]) << int(c.holdLow) << " row " << r;
    }
}

TEST(DvLinearInterp, ConvertsAnIntegerSourceToDoubleFromValues)
{
    TestTable t;
    t.addInt("v", {75, 25});
    // The column is integer while the from values are double, so the source has to be converted
    // before it is compared. 25 is half of the first span and gives 5.0.
    Held e(new DvLinearInterp(new DvColumnNameExp(DvName("v"), t.get()), doubles({0, 50, 100}),
                              doubles({0, 10, 30}), 1, 1));
    EXPECT_EQ(e->type()->getTypeId(), DvDoubleType::getClassTypeId());
    EXPECT_DOUBLE_EQ(asDouble(e->evaluate(t.get(), 0)), 20.0);
    EXPECT_DOUBLE_EQ(asDouble(e->evaluate(t.get(), 1)), 5.0);
    EXPECT_STREQ(e->typeName(), "LinearInterp");
}

TEST(DvTruncInterp, Buckets)
{
    TestTable t;
    // A source takes the to value of the last from value that is not above it, so 10 already
    // belongs to the second bucket and 19 still does. Below the first from value, -5 gets the
    // first to value; 25, above the last one, gets 300.
    t.addInt("v", {-5, 5, 10, 19, 20, 25, NI});
    int expected[] = {100, 100, 200, 200, 300, 300, NI};
    Held e(new DvTruncInterp(new DvColumnNameExp(DvName("v"), t.get()), ints({0, 10, 20}),
                             ints({100, 200, 300})));
    for (dvCount r = 0; r < 7; r++) EXPECT_EQ(intAt(e.get(), t.get(), r), expected[r]) << r;
    EXPECT_STREQ(e->typeName(), "TruncInterp");
}

TEST(DvInterp, NullSourceGivesTheNullReturn)
{
    TestTable t;
    // Row 0 is null. Row 1 tells the two maps apart: 1.0 is halfway from 0 to 2, so the linear map
    // gives 50, while the bucket map stays at 0, the to value of from value 0.
    t.addDouble("v", {ND, 1.0});
    Held linear(new DvLinearInterp(new DvColumnNameExp(DvName("v"), t.get()), doubles({0, 2}),
                                   ints({0, 100}), 1, 1));
    Held bucket(new DvTruncInterp(new DvColumnNameExp(DvName("v"), t.get()), doubles({0, 2}),
                                  ints({0, 100})));
    for (DvInterp* e : {static_cast<DvInterp*>(linear.get()), static_cast<DvInterp*>(bucket.get())}) {
        EXPECT_EQ(intAt(e, t.get(), 0), NI);
        int grey = -1;
        // The replacement is passed by address in the type of the to values, int here although the
        // from values are double.
        e->setNullReturn(&grey);
        EXPECT_EQ(intAt(e, t.get(), 0), -1);
    }
    EXPECT_EQ(intAt(linear.get(), t.get(), 1), 50);
    EXPECT_EQ(intAt(bucket.get(), t.get(), 1), 0);
}

TEST(DvInterp, ConstantFromValuesMustNotDescend)
{
    ErrorRecorder errors;
    // Constant from values are checked while the map is made, so the error is there before any
    // evaluation. Only a descent is refused: the equal pair 5, 5 below passes.
    Held down(new DvTruncInterp(new DvConstantExp(1), ints({10, 5}), ints({1, 2})));
    EXPECT_EQ(down->getError(), DVE_NOT_ASCENDING);
    Held level(new DvTruncInterp(new DvConstantExp(1), ints({5, 5}), ints({1, 2})));
    EXPECT_EQ(level->getError(), DVE_NO_ERROR);
    // A string and a number in one to list have no common type. The lambda is called on the spot
    // to build that list as an argument.
    Held mixedTo(new DvTruncInterp(new DvConstantExp(1), ints({1, 2}), [] {
        DvTypedExpList* l = new DvTypedExpList(0);
        l->addExp(new DvConstantExp("a"));
        l->addExp(new DvConstantExp(2));
        return l;
    }()));
    EXPECT_EQ(mixedTo->getError(), DVE_INCOMPATIBLE_TYPE);
    DvTypedExpList* mixedColours = new DvTypedExpList(0);
    mixedColours->addExp(new DvConstantExp("red"));
    mixedColours->addExp(new DvConstantExp(2));
    Held linear(new DvLinearInterp(new DvConstantExp(1), ints({1, 2}), mixedColours, 1, 1));
    EXPECT_EQ(linear->getError(), DVE_INCOMPATIBLE_TYPE);
    // These errors are kept in the map for getError; none of them goes through the error handler.
    EXPECT_TRUE(errors.messages().empty());
    // Lists of unequal length break a precondition: an assertion ends the process instead of
    // setting an error code.
    EXPECT_DEATH(new DvTruncInterp(new DvConstantExp(1), ints({1, 2}), ints({1})),
                 "toMap->nExps\\(\\) == fromMap->nExps\\(\\)");
}

TEST(DvInterp, ListsThatAreNotConstantAreEvaluatedPerRow)
{
    // Per-row scale: from (lo, hi) to (0, 100).
    TestTable t;
    t.addInt("v", {5, 30});
    t.addInt("lo", {0, 20});
    t.addInt("hi", {10, 40});
    DvTypedExpList* from = new DvTypedExpList(0);
    from->addExp(new DvColumnNameExp(DvName("lo"), t.get()));
    from->addExp(new DvColumnNameExp(DvName("hi"), t.get()));
    // Row 0 maps 5 within 0 to 10 and row 1 maps 30 within 20 to 40, both halfway, hence 50 twice.
    // If row 0's range were kept for row 1, 30 would lie past 10 and be held at 100.
    Held e(new DvLinearInterp(new DvColumnNameExp(DvName("v"), t.get()), from, ints({0, 100}), 1, 1));
    EXPECT_EQ(intAt(e.get(), t.get(), 0), 50);
    EXPECT_EQ(intAt(e.get(), t.get(), 1), 50);
}

TEST(DvLinearInterp, ColourScaleHoldsItsEndColours)
{
    DvColorVectorType* colour = new DvColorVectorType;
    // The test's own reference keeps the type alive for its last use, safeZerop near the end.
    colour->ref();
    float black[3] = {0, 0, 0}, orange[3] = {1, 0.5f, 0};
    DvTypedExpList* to = new DvTypedExpList(0);
    to->addExp(new DvConstantExp(colour, black));
    to->addExp(new DvConstantExp(colour, orange));
    TestTable t;
    // Halfway, each component is interpolated by itself: orange (1, 0.5, 0) over black gives (0.5,
    // 0.25, 0). 150 and -1 are held at the end colours, and the null row gives the null colour.
    t.addDouble("v", {50, 150, -1, ND});
    Held e(new DvLinearInterp(new DvColumnNameExp(DvName("v"), t.get()), doubles({0, 100}), to, 1, 1));
    ASSERT_EQ(e->getError(), DVE_NO_ERROR);
    auto rgb = [&](dvCount row) {
        // The three floats are copied out at once, so the comparison does not depend on how long
        // the returned pointer stays valid.
        const float* c = static_cast<const float*>(e->evaluate(t.get(), row));
        return std::vector<float>(c, c + 3);
    };
    EXPECT_EQ(rgb(0), (std::vector<float>{0.5f, 0.25f, 0}));
    EXPECT_EQ(rgb(1), (std::vector<float>{1, 0.5f, 0}));
    EXPECT_EQ(rgb(2), (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(DvColorVectorType::isNullColor(e->evaluate(t.get(), 3)));
    static_cast<DvInterp*>(e.get())->setNullReturn(colour->safeZerop());
    EXPECT_EQ(rgb(3), (std::vector<float>{0.8f, 0.8f, 0.8f}));
    colour->unref();
}

// A constant list whose value reports its error while the map is made
// (the viewer's handler throws): the half-made map lets go of its source
// and lists instead of keeping a reference on each.
TEST(DvInterp, AValueReportedWhileMadeLeavesNothingHeld)
{
    struct Reported {};
    // The previous handler is kept and put back before the counts are checked, as the throwing one
    // would otherwise stay installed for later tests.
    DvErrorHandler old = dvSetErrorHandler([](const char*) { throw Reported{}; });
    DvExp* source = new DvConstantExp(1.0);
    // The infinity is the value that gets reported.
    DvTypedExpList* from = doubles({0.0, std::numeric_limits<double>::infinity()});
    DvTypedExpList* to = doubles({0.0, 1.0});
    // The test holds one reference on each object, so they outlive the failed construction and
    // their counts can still be read. A count of 1 afterwards means that only the test holds them.
    source->ref();
    from->ref();
    to->ref();
    // When a constructor throws, the destructor of that class does not run, so references taken up
    // to then must be released some other way.
    EXPECT_THROW(new DvLinearInterp(source, from, to, 1, 1), Reported);
    dvSetErrorHandler(old);
    EXPECT_EQ(source->getRefCount(), 1);
    EXPECT_EQ(from->getRefCount(), 1);
    EXPECT_EQ(to->getRefCount(), 1);
    source->unref();
    from->unref();
    to->unref();
}
