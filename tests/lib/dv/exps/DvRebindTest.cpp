// Readers of an expression's type after a name reference adopts its column's
// type object. Each reference below is built with a declared type that only
// it holds and finds its column away from position 0, so its first row drops
// the declared type: whoever took type() before evaluating reads freed memory.
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvExpList.h"
#include "lib/dv/exps/DvLogicalExp.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/exps/DvVectorAggExp.h"
#include "lib/dv/exps/DvVectorIndexExp.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

// Each call makes a new type object, so the declared type of a reference is equal to the type of
// the column but never the same object.
DvDataType* intVector() { return new DvFixedVectorType(new DvIntType, 3); }

// Column "k" first, then the column the references look for.
void addVectors(TestTable& t, std::initializer_list<const char*> rows)
{
    DvDataType* type = intVector();
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    for (const char* r : rows) {
        void* cell = s->datap(s->nItems());
        // The new cell is given a valid zero value before the text is parsed into it. The
        // assertion on the next line returns from the function on failure, which works only
        // because it returns void.
        type->zeroValue(cell);
        ASSERT_EQ(type->setFromString(cell, r, 0), DVE_NO_ERROR) << r;
    }
    t->addColumn(new DvColumn(DvName("v"), s));
}

int intOf(const void* cell)
{
    int v;
    // Copies four bytes without asking the expression for its type, so the check itself does not
    // depend on type().
    std::memcpy(&v, cell, 4);
    return v;
}

DvExp* name(const char* n, DvDataType* declared) { return new DvColumnNameExp(DvName(n), declared); }

}  // namespace

TEST(DvRebind, ReadersTakeTheTypeAfterEvaluating)
{
    TestTable t;
    t.addInt("k", {0, 0});
    t.addInt("pop", {1234, 0});
    addVectors(t, {"7\t3\t5", "2\t9\t4"});
    // Each case is a function, so its expression is built with a new declared type just before
    // use, and the first evaluation is the one that drops that type.
    struct Case {
        const char* what;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"message conversion",
         [&] {
             DvExpList* members = new DvExpList(0);
             members->addExp(name("pop", new DvIntType));
             DvMessage* m = new DvMessage("pop %d", members);
             m->ref();
             std::string text = m->getMessage(t.get(), 0);
             m->unref();
             return text;
         },
         "pop 1234"},
        {"table search",
         [&] {
             // The column pop is 1234 in row 0 and 0 in row 1. A search from row 1 therefore finds
             // nothing, and one from row 0 stops there.
             Held e(name("pop", new DvIntType));
             return std::to_string(t->search(e.get(), 1u)) + "," + std::to_string(t->search(e.get(), 0u));
         },
         std::to_string(DV_SEARCH_NO_MATCH) + ",0"},
        {"vector element",
         [&] {
             // The index counts from 0, so element 1 of 7, 3, 5 is 3 and that of 2, 9, 4 is 9. The
             // second row is read after the type has changed.
             Held e(new DvVectorIndexExp(name("v", intVector()), 1));
             return std::to_string(intOf(e->evaluate(t.get(), 0))) + "," +
                    std::to_string(intOf(e->evaluate(t.get(), 1)));
         },
         "3,9"},
        {"vector minimum",
         [&] {
             // The smallest elements of the same two vectors are 3 and 2.
             Held e(new DvVectorAggExp(name("v", intVector()), new DvMinAgg));
             return std::to_string(intOf(e->evaluate(t.get(), 0))) + "," +
                    std::to_string(intOf(e->evaluate(t.get(), 1)));
         },
         "3,2"},
        {"logical not of a rebinding integer",
         [&] {
             // 1234 is true and gives 0, while the 0 of the second row gives 1.
             Held e(new DvNotExp(name("pop", new DvIntType)));
             return std::to_string(intOf(e->evaluate(t.get(), 0))) + "," +
                    std::to_string(intOf(e->evaluate(t.get(), 1)));
         },
         "0,1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}
