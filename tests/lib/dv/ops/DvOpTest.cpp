/*
 * Checks the base classes of table operators and the key object that keyed operators carry. Two
 * minimal operators hand their source's columns on to a result, so what the tests observe is the
 * base class work: reference counts, key lists, names and accepted key generation modes. A one-row
 * source made without a holder is consumed by operate(), while a test that wants to keep its
 * source must take a reference first. Calls that break a precondition are run as death tests.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/ops/DvKeyOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// A trivial operator: its result shares every source column.
class ShareOp : public Dv1TableOp {
    DV_BASE_HEADER(ShareOp)
public:
    explicit ShareOp(keyGeneration kg) { _keyGeneration = kg; }
    // The ordered comparison makes this depend on the order of the enumerators: a mode is accepted
    // when it is declared before KEY_GENERATE.
    int checkKeyGeneration(keyGeneration kg) override { return kg < KEY_GENERATE; }
    DvTable* operate(DvTable* source, const char* name) override
    {
        DvTable* result = beginOperate(source, name, source->nColumns());
        source->copyColumns(result);
        // Must stay after copyColumns(): a source that nobody holds is deleted by operate(), so it
        // may not be touched once this returns.
        endOperate(source);
        return result;
    }
    Boolean preservesRows() const override { return true; }
};
DV_BASE_SOURCE(ShareOp, Dv1TableOp, "ShareOp")

// A keyed operator without an operation of its own.
class TrivialKeyOp : public DvKeyOp {
    DV_BASE_HEADER(TrivialKeyOp)
public:
    explicit TrivialKeyOp(unsigned column) : DvKeyOp(column) {}
    TrivialKeyOp(const unsigned* columns, unsigned n) : DvKeyOp(columns, n) {}
    DvTable* operate(DvTable* source, const char* name) override
    {
        DvTable* result = beginOperate(source, name, source->nColumns());
        source->copyColumns(result);
        endOperate(source);
        return result;
    }
};
DV_BASE_SOURCE(TrivialKeyOp, DvKeyOp, "TrivialKeyOp")

DvTable* keyedSource()
{
    DvTable* t = DvTable::create(DvName(), 1);
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    int v = 42;
    // Asking a storage of zero rows for cell 0 adds that row, so the table has one row without
    // being sized first.
    std::memcpy(s->datap(0), &v, 4);
    t->addColumn(new DvColumn(DvName("id"), s));
    unsigned key = 0;
    t->setKeys(&key, 1, nullptr);
    return t;
}

}  // namespace

TEST(DvOp, KeyGenerationOfResults)
{
    for (DvOp::keyGeneration kg : {DvOp::KEY_NONE, DvOp::KEY_PRESERVE}) {
        ShareOp* op = new ShareOp(kg);
        op->ref();
        DvTable* source = keyedSource();  // nobody holds it: operate deletes it
        DvKeyList* keys = source->getKeys();
        // Held separately so that the list outlives the source and its count can still be read
        // after operate().
        keys->ref();
        DvTable* result = op->operate(source, nullptr);
        result->ref();
        EXPECT_EQ(result->getRefCount(), 1);
        EXPECT_EQ(result->getKeys(), kg == DvOp::KEY_PRESERVE ? keys : nullptr);
        // One reference is the test's own. KEY_PRESERVE adds the result's, giving 2; a source that
        // was still alive would show up as one more.
        EXPECT_EQ(keys->getRefCount(), kg == DvOp::KEY_PRESERVE ? 2 : 1);
        int v;
        std::memcpy(&v, result->column(0)->datap(0), 4);
        EXPECT_EQ(v, 42);
        EXPECT_EQ(result->name(), DvName());
        result->unref();
        keys->unref();
        op->unref();
    }
}

TEST(DvOp, NamedResultsJoinTheRegistry)
{
    ShareOp* op = new ShareOp(DvOp::KEY_NONE);
    op->ref();
    DvTable* source = keyedSource();
    source->ref();
    DvTable* result = op->operate(source, "op result");
    result->ref();
    EXPECT_EQ(DvTable::findTable(DvName("op result")), result);
    // The count is back to the test's own reference, so operate() gave back whatever it took on
    // the source.
    EXPECT_EQ(source->getRefCount(), 1);
    EXPECT_TRUE(op->preservesRows());
    // The form with an evaluation state ignores the state by default.
    DvTable* other = op->Dv1TableOp::operate(source, nullptr, "other");
    other->ref();
    EXPECT_EQ(DvTable::findTable(DvName("other")), other);
    other->unref();
    // The registry does not keep a table alive: dropping the last reference also removes the name.
    EXPECT_EQ(DvTable::findTable(DvName("other")), nullptr);
    result->unref();
    source->unref();
    op->unref();
}

TEST(DvOp, CheckAnswersByClass)
{
    struct Plain : DvOp {
        const char* typeName() const override { return "plain"; }
    };
    Plain plain;
    EXPECT_TRUE(plain.checkKeyGeneration(DvOp::KEY_NONE));
    EXPECT_FALSE(plain.checkKeyGeneration(DvOp::KEY_PRESERVE));
    EXPECT_EQ(plain.getKeyGeneration(), DvOp::KEY_NONE);
    TrivialKeyOp keyed(1);
    EXPECT_EQ(keyed.getKeyGeneration(), DvOp::KEY_PRESERVE);
    EXPECT_TRUE(keyed.checkKeyGeneration(DvOp::KEY_NONE));
    EXPECT_TRUE(keyed.checkKeyGeneration(DvOp::KEY_PRESERVE));
    // A value outside the enumeration is answered with false, whereas the two generating modes
    // stop the program, as the death test below shows.
    EXPECT_FALSE(keyed.checkKeyGeneration(static_cast<DvOp::keyGeneration>(7)));
    EXPECT_EQ(keyed.setKeyGeneration(DvOp::KEY_NONE), 1);
    EXPECT_STREQ(DvKeyOp::classTypeName(), "KeyOp");
    EXPECT_STREQ(Dv1TableOp::classTypeName(), "OneTableOp");
    EXPECT_STREQ(DvTableOp::classTypeName(), "TableOp");
    EXPECT_STREQ(DvOp::classTypeName(), "Op");
    unsigned cols[] = {2, 0, 1};
    TrivialKeyOp three(cols, 3);
    EXPECT_EQ(three.getKey().count(), 3u);
    // The columns keep the order given, {2, 0, 1}, and are not sorted, because the order ranks the
    // keys.
    EXPECT_EQ(three.getKey().indices()[2], 1u);
}

TEST(DvOpDeathTest, ProgrammingErrorsStop)
{
    TrivialKeyOp keyed(0);
    // A death test runs its statement in a child process, so keyed is unchanged for the next line.
    // The text is a pattern to be found in the error output, which is why the parentheses further
    // down are escaped.
    EXPECT_DEATH(keyed.checkKeyGeneration(DvOp::KEY_GENERATE), "kg != KEY_GENERATE && kg != KEY_GENERATE_TABLE");
    EXPECT_DEATH(keyed.setKeyGeneration(DvOp::KEY_GENERATE_TABLE), "KEY_GENERATE");
    EXPECT_DEATH(TrivialKeyOp(nullptr, 0), "nIndices > 0");
    struct Plain : DvOp {
        const char* typeName() const override { return "plain"; }
    };
    Plain plain;
    EXPECT_DEATH(plain.setKeyGeneration(DvOp::KEY_PRESERVE), "checkKeyGeneration\\(kg\\)");
}

TEST(DvKey, InlineAndAllocated)
{
    DvKey none;
    EXPECT_EQ(none.indices(), nullptr);
    DvKey one(5);
    EXPECT_FALSE(one.isAllocated());
    EXPECT_EQ(one.indices()[0], 5u);
    unsigned three[] = {1, 2, 3};
    DvKey key(three, 3);
    EXPECT_TRUE(key.isAllocated());
    // The key copies the caller's array, so the caller may reuse or drop its own.
    EXPECT_NE(key.indices(), three);
    key.set(9);  // frees the array
    EXPECT_FALSE(key.isAllocated());
    EXPECT_EQ(key.count(), 1u);
    DvKey copy(three, 3);
    DvKey assigned;
    assigned = copy;
    EXPECT_EQ(assigned.indices()[1], 2u);
    // Self-assignment must not free the array it is about to copy from; the count stays 3.
    assigned = assigned;
    EXPECT_EQ(assigned.count(), 3u);
}
