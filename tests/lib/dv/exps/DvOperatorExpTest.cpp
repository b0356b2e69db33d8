// Arithmetic, division, logical, conditional and comparison nodes.
#include <cmath>

#include <gtest/gtest.h>

#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvDivExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/exps/DvQuestionExp.h"
#include "lib/dv/exps/DvUniExp.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvFloatType.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

// An integer leaf that counts its evaluations.
class CountingExp : public DvExp {
    DV_BASE_HEADER(CountingExp)
public:
    explicit CountingExp(int v) : count(0)
    {
        // The type has to be set before the next line, which writes the value through _type into
        // the node's buffer.
        setType(new DvIntType);
        _type->setFromInt(buffer(), v);
    }
    // Returns the same buffer on each call, so tests can compare addresses as well as values. Each
    // call counts, including those a test makes directly.
    void* evaluateInternal(DvEvalState*) override
    {
        count++;
        return buffer();
    }
    int count;
};
DV_BASE_SOURCE(CountingExp, DvExp, "CountingExp")

DvExp* boolConst(int v)
{
    return new DvConstantExp(new DvBooleanType, &v);
}

// The value of a constant expression tree.
void* value(DvExp* e) { return e->evaluate(static_cast<DvEvalState*>(nullptr)); }

}  // namespace

TEST(DvBinExp, IntegerArithmeticAndBitOperations)
{
    // The lambdas capture nothing and so convert to plain function pointers, which lets a row name
    // its node class. Integer division drops the fraction (7 / 2 is 3), and 12 and 10 are 1100 and
    // 1010 in binary, giving 1000, 1110 and 0110. The last row shows a null operand making the sum
    // null.
    struct Case {
        DvExp* (*make)(DvExp*, DvExp*);
        int a, b, expected;
    } cases[] = {
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvAddExp(a, b); }, 7, 5, 12},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvSubtractExp(a, b); }, 7, 5, 2},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvMultiplyExp(a, b); }, 7, 5, 35},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvDivideExp(a, b, nullptr); }, 7, 2, 3},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvModulusExp(a, b, nullptr); }, 7, 5, 2},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvBitAndExp(a, b); }, 12, 10, 8},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvBitOrExp(a, b); }, 12, 10, 14},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvBitXorExp(a, b); }, 12, 10, 6},
        {[](DvExp* a, DvExp* b) -> DvExp* { return new DvAddExp(a, b); }, NI, 5, NI},
    };
    for (const Case& c : cases) {
        Held e(c.make(new DvConstantExp(c.a), new DvConstantExp(c.b)));
        EXPECT_EQ(e->getError(), DVE_NO_ERROR) << e->typeName();
        EXPECT_TRUE(e->isConstant());
        EXPECT_EQ(asInt(value(e.get())), c.expected) << e->typeName() << " " << c.a << " " << c.b;
    }
    Held neg(new DvNegateExp(new DvConstantExp(9)));
    EXPECT_EQ(asInt(value(neg.get())), -9);
    // All bits of 0 inverted read as -1 in two's complement.
    Held bitNot(new DvBitNotExp(new DvConstantExp(0)));
    EXPECT_EQ(asInt(value(bitNot.get())), -1);
    EXPECT_STREQ(bitNot->typeName(), "BitNotExp");
}

TEST(DvBinExp, MixedOperandsMeetInTheLosslessDirection)
{
    // The integer 7 is raised to double before dividing, so the result is 3.5 and not the 3 of an
    // integer division.
    Held half(new DvDivideExp(new DvConstantExp(7), new DvConstantExp(2.0), nullptr));
    EXPECT_EQ(half->type()->getTypeId(), DvDoubleType::getClassTypeId());
    EXPECT_DOUBLE_EQ(asDouble(value(half.get())), 3.5);

    TestTable t;
    t.addInt("n", {4});
    t.addDouble("d", {0.25});
    DvExp* a = new DvColumnNameExp(DvName("n"), t.get());
    DvExp* b = new DvConstantExp(0.5);
    // Both pointers are passed by reference and may be replaced: afterwards a points to the
    // wrapper. The sum must therefore be built from a and b after this call; it gives 4 + 0.5.
    DvExp::makeTypesCompatible(a, b);  // the integer column is wrapped
    EXPECT_STREQ(a->typeName(), "ConvertExp");
    EXPECT_STREQ(b->typeName(), "ConstantExp");
    Held sum(new DvAddExp(a, b));
    EXPECT_DOUBLE_EQ(asDouble(sum->evaluate(t.get(), 0)), 4.5);

    DvExp* c = new DvColumnNameExp(DvName("d"), t.get());
    DvExp* k = new DvConstantExp(2);
    // The integer side is wrapped here as well, although it is now the constant and stands on the
    // right: 0.25 * 2 is 0.5.
    DvExp::makeTypesCompatible(c, k);  // the integer constant is wrapped
    EXPECT_STREQ(c->typeName(), "ColumnNameExp");
    EXPECT_STREQ(k->typeName(), "ConvertExp");
    Held prod(new DvMultiplyExp(c, k));
    EXPECT_DOUBLE_EQ(asDouble(prod->evaluate(t.get(), 0)), 0.5);

    // Float with double gives double, and boolean with integer gives integer, so true + 41 is 42.
    Held fd(new DvAddExp(new DvConstantExp(1.5f), new DvConstantExp(1.0)));
    EXPECT_EQ(fd->type()->getTypeId(), DvDoubleType::getClassTypeId());
    Held bi(new DvAddExp(boolConst(1), new DvConstantExp(41)));
    EXPECT_EQ(bi->type()->getTypeId(), DvIntType::getClassTypeId());
    EXPECT_EQ(asInt(value(bi.get())), 42);
}

TEST(DvBinExp, UnsupportedOperationsAreRecordedNotReported)
{
    // Collects what is reported while the nodes are built. It must still be empty at the end: a
    // bad operand type is only noted on the node, and the caller has to ask getError().
    ErrorRecorder errors;
    Held mod(new DvModulusExp(new DvConstantExp(7.0), new DvConstantExp(2.0), nullptr));
    EXPECT_EQ(mod->getError(), DVE_INCOMPATIBLE_TYPE);
    Held bits(new DvBitOrExp(new DvConstantExp(1.0f), new DvConstantExp(2.0f)));
    EXPECT_EQ(bits->getError(), DVE_INCOMPATIBLE_TYPE);
    Held text(new DvAddExp(new DvConstantExp("a"), new DvConstantExp("b")));
    EXPECT_EQ(text->getError(), DVE_INCOMPATIBLE_TYPE);
    Held negText(new DvNegateExp(new DvConstantExp("a")));
    EXPECT_EQ(negText->getError(), DVE_INCOMPATIBLE_TYPE);
    // The third operand is checked too: a text cannot serve as the result of an integer division.
    Held zeroText(new DvDivideExp(new DvConstantExp(1), new DvConstantExp(2), new DvConstantExp("z")));
    EXPECT_EQ(zeroText->getError(), DVE_INCOMPATIBLE_TYPE);
    EXPECT_TRUE(errors.messages().empty());
}

TEST(DvDivExp, ZeroDivisors)
{
    ErrorRecorder errors;
    // Without a zero value, dividing by zero gives null and reports one error when the node is
    // evaluated.
    Held plain(new DvDivideExp(new DvConstantExp(7), new DvConstantExp(0), nullptr));
    EXPECT_EQ(asInt(value(plain.get())), NI);
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(errors.messages()[0], dvErrorString(DVE_DIVIDE_BY_ZERO));
    // The message names the three-argument form, which is how a user can supply a zero value.
    EXPECT_NE(errors.messages()[0].find("divide(x,y,z)"), std::string::npos);

    Held guarded(new DvDivideExp(new DvConstantExp(7), new DvConstantExp(0), new DvConstantExp(-1)));
    EXPECT_EQ(asInt(value(guarded.get())), -1);
    Held guardedMod(new DvModulusExp(new DvConstantExp(7), new DvConstantExp(0), new DvConstantExp(-2)));
    EXPECT_EQ(asInt(value(guardedMod.get())), -2);
    // The count is still 1, so the two divisions with a zero value reported nothing.
    EXPECT_EQ(errors.messages().size(), 1u);

    // The zero value is evaluated on every row, also where the divisor is not zero.
    TestTable t;
    t.addInt("x", {10, 10, 10});
    t.addInt("y", {2, 0, 5});
    CountingExp* z = new CountingExp(99);
    Held div(new DvDivideExp(new DvColumnNameExp(DvName("x"), t.get()),
                             new DvColumnNameExp(DvName("y"), t.get()), z));
    // The rows give 10 / 2 = 5, then 99 for the zero divisor, then 10 / 5 = 2. The counter reaches
    // 3 although only the middle row used the value.
    EXPECT_EQ(intAt(div.get(), t.get(), 0), 5);
    EXPECT_EQ(intAt(div.get(), t.get(), 1), 99);
    EXPECT_EQ(intAt(div.get(), t.get(), 2), 2);
    EXPECT_EQ(z->count, 3);
    // A double zero value meets an integer division by conversion.
    Held conv(new DvDivideExp(new DvConstantExp(1), new DvConstantExp(0), new DvConstantExp(2.9)));
    EXPECT_EQ(conv->getError(), DVE_NO_ERROR);
    EXPECT_EQ(asInt(value(conv.get())), 2);
}

TEST(DvLogicalExp, ThreeValuedTruthTable)
{
    // 1 true, 0 false, NI null.
    struct Case {
        // A false side decides an "and" and a true side decides an "or", even when the other side
        // is null. In the remaining cases with a null the result is null.
        int left, right, andResult, orResult;
    } cases[] = {
        {1, 1, 1, 1},   {1, 0, 0, 1},   {0, 1, 0, 1},   {0, 0, 0, 0},    {1, NI, NI, 1},
        {0, NI, 0, NI}, {NI, 1, NI, 1}, {NI, 0, 0, NI}, {NI, NI, NI, NI},
    };
    for (const Case& c : cases) {
        Held a(new DvAndExp(new DvConstantExp(c.left), new DvConstantExp(c.right)));
        Held o(new DvOrExp(new DvConstantExp(c.left), new DvConstantExp(c.right)));
        EXPECT_EQ(asInt(value(a.get())), c.andResult) << c.left << " and " << c.right;
        EXPECT_EQ(asInt(value(o.get())), c.orResult) << c.left << " or " << c.right;
    }
    // A non-zero integer other than 1 is true as well, so "not 7" is 0. The negation of null stays
    // null.
    for (int v : {1, 0, NI, 7}) {
        Held n(new DvNotExp(new DvConstantExp(v)));
        EXPECT_EQ(asInt(value(n.get())), v == NI ? NI : (v ? 0 : 1)) << "not " << v;
    }
    // A double null and a double 0.5 count as null and true.
    Held d(new DvAndExp(new DvConstantExp(0.5), new DvConstantExp(DvDoubleType::nullValue())));
    EXPECT_EQ(asInt(value(d.get())), NI);
    EXPECT_EQ(d->type()->getTypeId(), DvBooleanType::getClassTypeId());

    // No short cut: both sides are evaluated.
    CountingExp* right = new CountingExp(1);
    Held both(new DvAndExp(new DvConstantExp(0), right));
    value(both.get());
    EXPECT_EQ(right->count, 1);
}

TEST(DvCompareExp, EveryTypePairAfterMakingThemCompatible)
{
    // Values: int 2, boolean 1, float 2.5, double 3, text "b".
    struct Operand {
        // The field number holds the value the expected results are worked out from. Zero marks
        // the text operand, so a numeric operand added here must not be 0.
        const char* kind;
        double number;
        DvExp* (*make)();
    } operands[] = {
        {"int", 2, []() -> DvExp* { return new DvConstantExp(2); }},
        {"bool", 1, []() -> DvExp* { return boolConst(1); }},
        {"float", 2.5, []() -> DvExp* { return new DvConstantExp(2.5f); }},
        {"double", 3, []() -> DvExp* { return new DvConstantExp(3.0); }},
        {"text", 0, []() -> DvExp* { return new DvConstantExp("b"); }},
    };
    for (const Operand& l : operands) {
        for (const Operand& r : operands) {
            // Text against text compares 0 with 0 and so counts as equal, which is right because
            // both are "b".
            bool lt = l.number < r.number, eq = l.number == r.number;
            bool lText = l.number == 0, rText = r.number == 0;
            // Each node gets operands of its own from make(). The order of the six nodes must
            // match that of expected below.
            Held ops[] = {Held(new DvEqExp(l.make(), r.make(), DV_NULLS_NULL)),
                          Held(new DvNeExp(l.make(), r.make(), DV_NULLS_NULL)),
                          Held(new DvLtExp(l.make(), r.make(), DV_NULLS_NULL)),
                          Held(new DvLeExp(l.make(), r.make(), DV_NULLS_NULL)),
                          Held(new DvGtExp(l.make(), r.make(), DV_NULLS_NULL)),
                          Held(new DvGeExp(l.make(), r.make(), DV_NULLS_NULL))};
            // Everything follows from lt and eq. For int 2 and float 2.5, lt is true and eq is
            // false, which gives 0, 1, 1, 1, 0, 0.
            int expected[] = {eq, !eq, lt, lt || eq, !lt && !eq, !lt};
            for (int i = 0; i < 6; i++) {
                // A text and a number cannot be made compatible, so the node carries an error and
                // is not evaluated.
                if (lText != rText) {
                    EXPECT_EQ(ops[i]->getError(), DVE_INCOMPATIBLE_TYPE) << l.kind << " " << r.kind;
                    continue;
                }
                ASSERT_EQ(ops[i]->getError(), DVE_NO_ERROR) << l.kind << " " << r.kind;
                EXPECT_TRUE(ops[i]->isConstant());
                EXPECT_EQ(asInt(value(ops[i].get())), expected[i])
                    << ops[i]->typeName() << " " << l.kind << " " << r.kind;
            }
        }
    }
    Held texts(new DvLtExp(new DvConstantExp("apple"), new DvConstantExp("banana"), DV_NULLS_NULL));
    EXPECT_EQ(asInt(value(texts.get())), 1);
}

TEST(DvCompareExp, NullsModes)
{
    // In this mode one null operand makes the result null, and two nulls are not equal either, as
    // the next case shows.
    Held nullNull(new DvLtExp(new DvConstantExp(DvConstantExp::null()), new DvConstantExp(1), DV_NULLS_NULL));
    EXPECT_EQ(asInt(value(nullNull.get())), NI);
    Held eqNull(new DvEqExp(new DvConstantExp(DvConstantExp::null()), new DvConstantExp(DvConstantExp::null()),
                            DV_NULLS_NULL));
    EXPECT_EQ(asInt(value(eqNull.get())), NI);
    // Here null sorts below every value, so null < 1 is true.
    Held lowest(new DvLtExp(new DvConstantExp(DvConstantExp::null()), new DvConstantExp(1), DV_NULLS_LOWEST));
    EXPECT_EQ(asInt(value(lowest.get())), 1);
    // Here null counts as 0, so it equals the constant 0.
    Held zero(new DvEqExp(new DvConstantExp(DvConstantExp::null()), new DvConstantExp(0), DV_NULLS_ZERO));
    EXPECT_EQ(asInt(value(zero.get())), 1);
    // The null of the double type is a value of its own and must be recognized like that of the
    // integers.
    Held dbl(new DvGtExp(new DvConstantExp(DvDoubleType::nullValue()), new DvConstantExp(1.0), DV_NULLS_NULL));
    EXPECT_EQ(asInt(value(dbl.get())), NI);
}

TEST(DvQuestionExp, ChoosesOneBranchAndGivesNullForANullCondition)
{
    CountingExp* yes = new CountingExp(10);
    CountingExp* no = new CountingExp(20);
    TestTable t;
    t.addInt("c", {1, 0, NI});
    Held q(new DvQuestionExp(new DvColumnNameExp(DvName("c"), t.get()), yes, no));
    void* r = q->evaluate(t.get(), 0);
    EXPECT_EQ(asInt(r), 10);
    // This direct call counts as well: together with row 0 it makes the 2 expected for yes below.
    EXPECT_EQ(r, yes->evaluateInternal(nullptr));  // the branch's own value, not a copy
    EXPECT_EQ(intAt(q.get(), t.get(), 1), 20);
    EXPECT_EQ(yes->count, 2);
    EXPECT_EQ(no->count, 1);
    // For a null condition neither branch is evaluated, so both counters stay where they were.
    EXPECT_EQ(intAt(q.get(), t.get(), 2), NI);
    EXPECT_EQ(yes->count, 2);
    EXPECT_EQ(no->count, 1);
    EXPECT_FALSE(q->isConstant());

    // The branches meet in double whichever one is chosen.
    Held mixed(new DvQuestionExp(new DvConstantExp(0), new DvConstantExp(1), new DvConstantExp(2.5)));
    EXPECT_EQ(mixed->type()->getTypeId(), DvDoubleType::getClassTypeId());
    EXPECT_DOUBLE_EQ(asDouble(value(mixed.get())), 2.5);
    // The chosen branch is the integer 1, which must arrive as the double 1.0; left unconverted,
    // its bytes would be misread.
    Held mixedTrue(new DvQuestionExp(new DvConstantExp(1), new DvConstantExp(1), new DvConstantExp(2.5)));
    EXPECT_DOUBLE_EQ(asDouble(value(mixedTrue.get())), 1.0);
    // The null given for a null condition has to be that of the result type, here double, and not
    // the integer null.
    Held nullDouble(new DvQuestionExp(new DvConstantExp(DvConstantExp::null()), new DvConstantExp(1),
                                      new DvConstantExp(2.5)));
    EXPECT_TRUE(DvDoubleType::isNullDouble(value(nullDouble.get())));
    Held bad(new DvQuestionExp(new DvConstantExp(1), new DvConstantExp(1), new DvConstantExp("x")));
    EXPECT_EQ(bad->getError(), DVE_INCOMPATIBLE_TYPE);
}

namespace {

// A comparison of a caller's own: true when the operands differ by order.
class DvOrderedExp : public DvCompareExp {
    DV_BASE_HEADER(DvOrderedExp)
public:
    DvOrderedExp(DvExp* a, DvExp* b) : DvCompareExp(a, b, DV_NULLS_LOWEST) {}
    // A negative result means the left operand sorts first. Equal operands give 0 and therefore
    // false.
    Boolean compare(int result) override { return result < 0 ? 1 : 0; }
};
DV_BASE_SOURCE(DvOrderedExp, DvCompareExp, "OrderedExp")

}  // namespace

TEST(DvCompareExp, ASubclassOfItsOwnDecidesThroughCompare)
{
    // The base class passes null as lowest, so null against 3 gives a negative result and true,
    // while 3 against 3 gives false.
    Held lt(new DvOrderedExp(new DvConstantExp(DvConstantExp::null()), new DvConstantExp(3)));
    EXPECT_EQ(asInt(value(lt.get())), 1);
    Held ge(new DvOrderedExp(new DvConstantExp(3), new DvConstantExp(3)));
    EXPECT_EQ(asInt(value(ge.get())), 0);
}

TEST(DvLogicalExp, AChildThatRebindsToAnotherTypeIsStillReadRight)
{
    // The same name reference meets an integer column, then a double one,
    // whose values it converts to the integers it was built for (0.5 is 0).
    TestTable ints;
    ints.addInt("flag", {0, NI});
    TestTable doubles;
    doubles.addDouble("flag", {1.5, ND, 0.5});
    // One reference object is used in all three trees, so a change of table made through one of
    // them is met by the next.
    DvExp* flag = new DvColumnNameExp(DvName("flag"), ints.get());
    Held both(new DvAndExp(flag, new DvConstantExp(1)));
    Held either(new DvOrExp(flag, new DvConstantExp(0)));
    Held negation(new DvNotExp(flag));
    EXPECT_EQ(intAt(both.get(), ints.get(), 0), 0);
    EXPECT_EQ(intAt(both.get(), ints.get(), 1), NI);
    // The 1.5 becomes the integer 1, which is true, and 1 and 1 gives 1. Reading the double cell
    // as an integer would give an unrelated value.
    EXPECT_EQ(intAt(both.get(), doubles.get(), 0), 1);
    EXPECT_EQ(intAt(either.get(), doubles.get(), 0), 1);
    EXPECT_EQ(intAt(negation.get(), doubles.get(), 0), 0);
    // The double null must turn into the integer null during the conversion, otherwise the
    // negation would not be null.
    EXPECT_EQ(intAt(negation.get(), doubles.get(), 1), NI);
    // Going back to the integer table must work too, so the conversion set up for the double
    // column may not stay in place.
    EXPECT_EQ(intAt(negation.get(), ints.get(), 0), 1);
    // Here 0.5 is cut to 0 before the negation, giving 1. A double constant 0.5 used directly as
    // an operand counts as true.
    EXPECT_EQ(intAt(negation.get(), doubles.get(), 2), 1);
}
