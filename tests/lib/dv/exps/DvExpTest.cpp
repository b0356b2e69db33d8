// The expression base (evaluation, overflow, error recording) and the leaves.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/exps/DvRegexExp.h"
#include "lib/dv/exps/DvUniExp.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/types/DvFloatType.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

TEST(DvExp, OverflowIsReportedOncePerEvaluateOfTheRootOnly)
{
    TestTable t;
    t.addDouble("x", {1e308, 2.0});
    Held big(new DvMultiplyExp(new DvColumnNameExp(DvName("x"), t.get()), new DvConstantExp(10.0)));
    ErrorRecorder errors;
    double v = asDouble(big->evaluate(t.get(), 0));
    EXPECT_TRUE(std::isinf(v));  // the value is still returned when the handler returns
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(errors.messages()[0], "Floating point overflow");
    big->evaluate(t.get(), 0);
    EXPECT_EQ(errors.messages().size(), 2u);
    EXPECT_DOUBLE_EQ(asDouble(big->evaluate(t.get(), 1)), 20.0);
    EXPECT_EQ(errors.messages().size(), 2u);

    // An infinite child under a comparison root is not tested.
    Held cmp(new DvGtExp(big.get(), new DvConstantExp(0.0), DV_NULLS_NULL));
    EXPECT_EQ(asInt(cmp->evaluate(t.get(), 0)), 1);
    EXPECT_EQ(errors.messages().size(), 2u);
}

TEST(DvExp, ConstructionErrorsClimbAndTheFirstInheritedWins)
{
    ErrorRecorder errors;
    // A text and a number leave -5; a constant pattern that does not compile -2.
    Held incompatible(new DvAddExp(new DvConstantExp("a"), new DvConstantExp(1)));
    EXPECT_EQ(incompatible->getError(), DVE_INCOMPATIBLE_TYPE);
    Held badPattern(new DvRegexExp(new DvConstantExp("x"), new DvConstantExp("(")));
    EXPECT_EQ(badPattern->getError(), DVE_BAD_DATA_FORMAT);

    Held first(new DvAndExp(incompatible.get(), badPattern.get()));
    EXPECT_EQ(first->getError(), DVE_INCOMPATIBLE_TYPE);
    Held second(new DvAndExp(badPattern.get(), incompatible.get()));
    EXPECT_EQ(second->getError(), DVE_BAD_DATA_FORMAT);
    Held root(new DvNotExp(new DvOrExp(new DvConstantExp(1), second.get())));
    EXPECT_EQ(root->getError(), DVE_BAD_DATA_FORMAT);
    // A node's own test overrides an inherited code: modulus of doubles
    // over a child carrying -2.
    // A node's own construction test overrides an inherited code: a bit
    // operation on doubles over a child carrying -2.
    Held own(new DvBitAndExp(badPattern.get(), new DvConstantExp(1.5)));
    EXPECT_EQ(own->getError(), DVE_INCOMPATIBLE_TYPE);
    EXPECT_TRUE(errors.messages().empty());  // nodes never report

    TestTable t;
    t.addInt("a", {1});
    EXPECT_DEATH(root->evaluate(t.get(), 0), "_error == DVE_NO_ERROR");
}

TEST(DvConstantExp, ValuesTypesAndOwnership)
{
    char text[] = "Ottawa";
    Held s(new DvConstantExp(text));
    std::strcpy(text, "Hull!!");
    EXPECT_STREQ(asText(s->evaluateInternal(nullptr)), "Ottawa");
    EXPECT_EQ(s->type()->getTypeId(), DvStringType::getClassTypeId());
    EXPECT_TRUE(s->isConstant());
    EXPECT_STREQ(s->typeName(), "ConstantExp");

    Held q(new DvConstantExp(DvConstantExp::null()));
    EXPECT_EQ(asInt(q->evaluateInternal(nullptr)), INT32_MIN);
    EXPECT_TRUE(q->type()->isNull(q->evaluateInternal(nullptr)));

    Held f(new DvConstantExp(2.5f));
    EXPECT_EQ(f->type()->getTypeId(), DvFloatType::getClassTypeId());
    // The same address and bytes on every evaluation.
    EXPECT_EQ(f->evaluateInternal(nullptr), f->evaluateInternal(nullptr));

    // A typed constant holds its own reference on the text: the caller's
    // cell can go first.
    DvStringType* st = new DvStringType;
    void* cell[1] = {nullptr};
    st->setFromString(cell, "owned by the node", 0);
    Held typed(new DvConstantExp(st, cell));
    st->freeData(cell);
    EXPECT_EQ(typed->type(), st);
    EXPECT_STREQ(asText(typed->evaluateInternal(nullptr)), "owned by the node");
}

TEST(DvColumnNameExp, RebindsByNameAndAdoptsTheColumnType)
{
    TestTable first;
    DvColumn* pop = first.addInt("pop", {10, 20});
    TestTable second;
    second.addString("name", {"a", "b"});
    second.addInt("x", {0, 0});
    second.addInt("y", {0, 0});
    DvColumn* pop2 = second.addInt("pop", {30, 40});

    DvIntType* declared = new DvIntType;
    Held ref(new DvColumnNameExp(DvName("pop"), declared));
    EXPECT_EQ(intAt(ref.get(), first.get(), 1), 20);
    EXPECT_EQ(ref->type(), declared);  // column 0 held the name: type kept
    EXPECT_NE(pop->type(), declared);
    EXPECT_EQ(intAt(ref.get(), second.get(), 0), 30);
    EXPECT_EQ(static_cast<DvColumnNameExp*>(ref.get())->savedColumnIndex(), 3u);
    EXPECT_EQ(ref->type(), pop2->type());
    // Alternating tables rebinds on every switch.
    EXPECT_EQ(intAt(ref.get(), first.get(), 0), 10);
    EXPECT_EQ(ref->type(), pop->type());
    EXPECT_EQ(intAt(ref.get(), second.get(), 1), 40);
    EXPECT_STREQ(ref->typeName(), "ColumnNameExp");
    EXPECT_FALSE(ref->isConstant());

    // Built against a sample table: that column's position and type.
    Held sampled(new DvColumnNameExp(DvName("pop"), second.get()));
    EXPECT_EQ(sampled->type(), pop2->type());
    EXPECT_DEATH(new DvColumnNameExp(DvName("absent"), second.get()),
                 "_saveColumnIndex != DV_SEARCH_NO_MATCH");
}

TEST(DvColumnNameExp, CellsOfAnotherFormAreConvertedToTheDeclaredType)
{
    // The computed column is made with the declared type before any row
    // is read; "x" is found at position 1, so the reference rebinds.
    TestTable t;
    t.addInt("k", {0, 0});
    t.addDouble("x", {1.5, 2.5});
    TestTable names;
    names.addInt("k", {0, 0});
    names.addString("x", {"a", "b"});
    const size_t texts = DvStringType::liveTexts();
    struct Case {
        const char* what;
        DvTable* table;
        DvDataType* declared;
        std::vector<std::string> x, xPlusOne;
        size_t reports;
    } cases[] = {
        {"double read as integer", t.get(), new DvIntType, {"1", "2"}, {"2", "3"}, 0},
        {"double read as float", t.get(), new DvFloatType, {"1.5", "2.5"}, {"2.5", "3.5"}, 0},
        {"double read as text", t.get(), new DvStringType, {"1.5", "2.5"}, {}, 0},
        {"text read as integer (reported by each reference)", names.get(), new DvIntType, {"?", "?"},
         {"?", "?"}, 2},
    };
    for (const Case& c : cases) {
        ErrorRecorder errors;
        Held x(new DvColumnNameExp(DvName("x"), c.declared));
        std::vector<DvExp*> exps = {x.get()};
        if (!c.xPlusOne.empty())
            exps.push_back(new DvAddExp(new DvColumnNameExp(DvName("x"), c.declared), new DvConstantExp(1)));
        for (size_t i = 0; i < exps.size(); i++) {
            ASSERT_EQ(exps[i]->getError(), DVE_NO_ERROR) << c.what;
            const std::vector<std::string>& want = i == 0 ? c.x : c.xPlusOne;
            for (unsigned r = 0; r < 2; r++) {
                void* v = exps[i]->evaluate(c.table, r);
                EXPECT_EQ(exps[i]->type()->stringValue(v, DV_STRING_PRECISE, nullptr), want[r]) << c.what;
            }
        }
        if (exps.size() > 1) {
            exps[1]->ref();
            exps[1]->unref();
        }
        // A computed column: its cells were sized for the declared type.
        DvExpOp* op = new DvExpOp(new DvColumnNameExp(DvName("x"), c.declared), "copy");
        op->ref();
        DvTable* result = op->operate(c.table, nullptr);
        result->ref();
        op->unref();
        for (unsigned r = 0; r < 2; r++)
            EXPECT_EQ(c.declared->stringValue(result->column(2)->datap(r), DV_STRING_PRECISE, nullptr), c.x[r])
                << c.what;
        result->unref();
        EXPECT_EQ(errors.messages().size(), c.reports + (c.reports ? 1 : 0)) << c.what;
        if (c.reports) {
            EXPECT_EQ(errors.messages()[0],
                      "Column x: Incompatible type (string cells where integer was expected)");
        }
    }
    EXPECT_EQ(DvStringType::liveTexts(), texts);
}

TEST(DvColumnNameExp, ReadsTheAlternateTableAndFollowsTheLookupDirection)
{
    TestTable base;
    base.addInt("a", {1, 2});
    TestTable alt;
    alt.addInt("a", {5, 6});
    Held later(new DvColumnNameExp(DvName("b"), new DvIntType));
    alt.addInt("b", {7, 8});  // added after the reference was built
    DvEvalState state;
    state._table = base.get();
    state._altTable = alt.get();
    state._rowIndex = 1;
    EXPECT_EQ(asInt(later->evaluate(&state)), 8);
    Held a(new DvColumnNameExp(DvName("a"), base.get()));
    EXPECT_EQ(asInt(a->evaluate(&state)), 6);

    TestTable dup;
    dup.addInt("d", {100});
    dup.addInt("d", {200});
    Held d(new DvColumnNameExp(DvName("d"), new DvIntType));
    dup->setColumnLookupDirection(false);
    Held other(new DvColumnNameExp(DvName("d"), new DvDoubleType));
    EXPECT_EQ(intAt(d.get(), dup.get(), 0), 100);  // cached position 0 still names d
    EXPECT_EQ(asDouble(other->evaluate(dup.get(), 0)), 100.0);  // converted to the declared type
    Held fromEnd(new DvColumnNameExp(DvName("d"), dup.get()));
    EXPECT_EQ(intAt(fromEnd.get(), dup.get(), 0), 200);
    dup->setColumnLookupDirection(true);
    Held fromStart(new DvColumnNameExp(DvName("d"), dup.get()));
    EXPECT_EQ(intAt(fromStart.get(), dup.get(), 0), 100);
}

TEST(DvColumnIndexExp, ReadsByPosition)
{
    TestTable t;
    t.addInt("a", {1, 2});
    DvColumn* b = t.addDouble("b", {0.5, 1.5});
    Held byPos(new DvColumnIndexExp(1, t.get()));
    EXPECT_EQ(byPos->type(), b->type());
    EXPECT_DOUBLE_EQ(asDouble(byPos->evaluate(t.get(), 1)), 1.5);
    EXPECT_STREQ(byPos->typeName(), "ColumnIndexExp");
    EXPECT_DEATH(new DvColumnIndexExp(2, t.get()), "whichColumnIndex < sampleTable->nColumns\\(\\)");
    Held beyond(new DvColumnIndexExp(5, new DvIntType));
    EXPECT_DEATH(beyond->evaluate(t.get(), 0), "index<_nColumns");
    // The row just past the end would grow a data storage: refused.
    EXPECT_DEATH(byPos->evaluate(t.get(), 2), "_rowIndex < column->nItems\\(\\)");
}
