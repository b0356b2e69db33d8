// A report during an operator or a search, with a handler that throws back
// to the caller: nothing may stay referenced, half made or pointed at.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/exps/DvDivExp.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/ops/DvSearchOp.h"
#include "lib/dv/tables/DvIndexList.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

// Copies the report's text into its own string, so the message can still be read in the catch
// block after the operator's frames are gone.
struct Thrown {
    std::string message;
};

// Throwing from the handler means that nothing after the report runs in the operator or search.
// Only destructors on the way out can release what was already made.
void throwReport(const char* message) { throw Thrown{message}; }

//! n / z, which reports a division by zero on row 1.
DvExp* quotient()
{
    // With the test's rows, n = 1, 2, 3 and z = 1, 0, 1, row 0 gives 1 / 1 = 1 and passes the
    // search's "> 0", so a match exists before row 1 reports.
    return new DvDivideExp(new DvColumnNameExp(DvName("n"), new DvIntType),
                           new DvColumnNameExp(DvName("z"), new DvIntType), nullptr);
}

//! n as a new text on every row.
DvExp* text()
{
    return new DvConvertExp(new DvColumnNameExp(DvName("n"), new DvIntType), new DvStringType, nullptr);
}

void ignorePath(DvPath*, void*) {}

}  // namespace

//! The operators, each made afresh so that what it holds goes with it.
struct Operators {
    Operators()
        : condition(new DvGtExp(quotient(), new DvConstantExp(0), DV_NULLS_NULL)),
          search(new DvSearchOp(condition)), computed(nullptr)
    {
        // Holding our own reference besides the search operator's keeps the condition alive in
        // every case and gives the count of 2 that the test expects.
        condition->ref();
        search->ref();
        // The text column stands beside the failing one so that a result dropped halfway has texts
        // to lose, which liveTexts() would show.
        DvExp* exps[] = {text(), quotient()};
        char first[] = "text", second[] = "quotient";
        char* names[] = {first, second};
        computed = new DvExpOp(exps, names, 2);
        computed->ref();
    }
    ~Operators()
    {
        computed->unref();
        search->unref();
        condition->unref();
    }
    DvExp* condition;
    DvSearchOp* search;
    DvExpOp* computed;
};

TEST(DvThrowingHandler, OperatorsAndSearchesLeaveNothingBehind)
{
    // Taken before the source is filled, so the three texts "a", "b" and "c" are the + 3 in the
    // last check.
    const size_t texts = DvStringType::liveTexts();
    TestTable source;
    source.addString("s", {"a", "b", "c"});
    source.addInt("n", {1, 2, 3});
    source.addInt("z", {1, 0, 1});
    DvTable* t = source.get();
    DvEvalState state;
    state._table = t;
    DvPath* path = new DvPath(2);
    path->ref();

    struct Case {
        const char* what;
        std::function<void(Operators&)> run;
    } cases[] = {
        {"search operator", [&](Operators& o) { o.search->operate(t, "found"); }},
        {"computed columns", [&](Operators& o) { o.computed->operate(t, "computed"); }},
        {"computed columns on a caller's state", [&](Operators& o) { o.computed->operate(t, &state, "computed"); }},
        {"computed columns row at a time",
         [&](Operators& o) {
             DvTable* result = o.computed->operatePrepare(t, nullptr);
             result->ref();
             struct Complete {
                 DvExpOp* op;
                 DvTable* source;
                 DvTable* result;
                 // Runs while the exception unwinds, so a prepared result is completed and
                 // released even though operateLine never returned. The completion must not
                 // report: a throw leaving this destructor would end the program.
                 ~Complete()
                 {
                     op->operateComplete(source, result);
                     result->unref();
                 }
             } complete{o.computed, t, result};
             // Row 1 is where z is 0, so this single line is enough to bring the report.
             state._rowIndex = 1;
             o.computed->operateLine(&state, result);
         }},
        {"search list", [&](Operators& o) { DvIndexList::createSearchList(t, o.condition, false); }},
        {"search list or none", [&](Operators& o) { DvIndexList::createSearchList(t, o.condition, true); }},
        {"search with a path", [&](Operators& o) { t->search(o.condition, ignorePath, path, nullptr); }},
    };
    DvErrorHandler old = dvSetErrorHandler(throwReport);
    for (const Case& c : cases) {
        bool thrown = false;
        {
            // The inner block destroys the operators before the table and text counts are checked.
            // The condition's count has to be read inside it, while both owners exist.
            Operators o;
            try {
                c.run(o);
            } catch (const Thrown& report) {
                thrown = true;
                EXPECT_EQ(report.message, dvErrorString(DVE_DIVIDE_BY_ZERO)) << c.what;
            }
            EXPECT_EQ(o.condition->getRefCount(), 2) << c.what;  // ours and the search operator's
        }
        // Without this check, a case that never reported would pass unnoticed.
        EXPECT_TRUE(thrown) << c.what;
        EXPECT_EQ(t->getRefCount(), 1) << c.what;
        EXPECT_EQ(state._altTable, nullptr) << c.what;
        EXPECT_EQ(path->getLength(), 0u) << c.what;
        EXPECT_EQ(path->getRefCount(), 1) << c.what;
        EXPECT_EQ(DvStringType::liveTexts(), texts + 3) << c.what;  // the source's own
    }
    dvSetErrorHandler(old);
    path->unref();
}
