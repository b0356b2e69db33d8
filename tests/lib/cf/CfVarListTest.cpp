// Variable lists: growth, duplicates, lists appended to lists, removal and
// replacement, lookup by name and the column index lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/cf/CfVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"

namespace {

// All variables made by var() share one type object. This matters because the list's duplicate
// check compares type objects, not just type classes.
class CfVarListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        intType = new DvIntType;
        // Our own reference keeps the type alive when a test drops all its variables.
        intType->ref();
        list = new CfVarList(0);
        list->ref();
    }
    void TearDown() override
    {
        list->unref();
        intType->unref();
    }
    // The variable starts without references; a list that accepts it takes the first one and later
    // frees it.
    CfVar* var(const char* name) { return new CfVar(DvName(name), intType, 0); }
    std::vector<std::string> names(CfVarList* l) const
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < l->size(); i++) out.push_back((*l)[i]->getName().getString());
        return out;
    }

    DvIntType* intType = nullptr;
    CfVarList* list = nullptr;
};

TEST_F(CfVarListTest, GrowsByDoublingInOrder)
{
    // Asking for room for 0 still gives 5 places.
    EXPECT_EQ(list->capacity(), 5u);
    const char* text[] = {"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10"};
    std::vector<unsigned> capacities;
    for (const char* t : text) {
        list->addVar(var(t));
        capacities.push_back(list->capacity());
    }
    // The capacity changes only when a full list gets another variable: the sixth takes it from 5
    // to 10, the eleventh from 10 to 20.
    EXPECT_EQ(capacities, (std::vector<unsigned>{5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 20}));
    EXPECT_EQ(names(list), std::vector<std::string>(std::begin(text), std::end(text)));
    EXPECT_EQ(list->size(), 11u);
}

TEST_F(CfVarListTest, NoDupsMeansSameNameAndSameTypeObject)
{
    EXPECT_TRUE(list->addVarNoDups(var("a")));
    CfVar* duplicate = var("a");
    // Without this reference the count could not be checked and the refused variable would have no
    // owner.
    duplicate->ref();
    EXPECT_FALSE(list->addVarNoDups(duplicate));
    EXPECT_EQ(duplicate->getRefCount(), 1);  // not taken
    duplicate->unref();
    // Another type object of the same class is another type here.
    EXPECT_TRUE(list->addVarNoDups(new CfVar(DvName("a"), new DvIntType, 0)));
    EXPECT_TRUE(list->addVarNoDups(var("b")));
    // Two variables named "a" with different type objects, and one "b".
    EXPECT_EQ(list->size(), 3u);
}

TEST_F(CfVarListTest, FindVarGivesTheFirstOfEqualNames)
{
    CfVar* first = var("x");
    list->addVar(var("w"));
    list->addVar(first);
    list->addVar(var("x"));
    // Names may repeat; the search runs from the front, so the later "x" is hidden.
    EXPECT_EQ(list->findVar(DvName("x")), first);
    EXPECT_EQ(list->findVar(DvName("nothing")), nullptr);
}

TEST_F(CfVarListTest, AppendedListsAreConsumedUnlessHeld)
{
    CfVar* a = var("a");
    CfVarList* fresh = new CfVarList(0);
    fresh->addVar(a);
    fresh->addVar(var("b"));
    list->addVarList(fresh);  // fresh is gone now: only list holds a
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b"}));

    CfVarList* kept = new CfVarList(0);
    // Our reference is what keeps this list alive when it is appended. The fresh list above had
    // none and was destroyed.
    kept->ref();
    kept->addVar(a);
    kept->addVar(var("c"));
    list->addVarListNoDups(kept);
    EXPECT_EQ(kept->size(), 2u);
    // One reference from each list. The second "a" was skipped as a duplicate, so list took no
    // further reference.
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "b", "c"}));
    kept->unref();
}

TEST_F(CfVarListTest, DeleteAndReplaceKeepTheOrder)
{
    CfVar* a = var("a");
    CfVar* b = var("b");
    list->addVar(a);
    list->addVar(b);
    list->addVar(var("c"));
    // deleteVar() drops the list's reference, which would destroy b before it is used again below.
    b->ref();
    list->deleteVar(b);
    EXPECT_EQ(b->getRefCount(), 1);
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "c"}));
    // b takes over the place of a, so the order is b, c. The list gives up a here, and the test
    // does not use it afterwards.
    list->replaceVar(a, b);
    b->unref();
    EXPECT_EQ(names(list), (std::vector<std::string>{"b", "c"}));
}

TEST_F(CfVarListTest, IndexListsFindEachSourceNameInTheTable)
{
    DvTable* table = DvTable::create(DvName(), 3);
    table->ref();
    // The columns are deliberately not in the order of the variables: b is 0, a is 1, c is 2. They
    // have no rows, since only their names are searched.
    for (const char* name : {"b", "a", "c"})
        table->addColumn(new DvColumn(DvName(name), new DvArrayColumnStorage(intType, 0, nullptr)));
    list->addVar(var("a"));
    list->addVar(var("b"));
    list->addVar(var("a"));

    unsigned* indices;
    unsigned n;
    // With 0 as the last argument there is one index per variable, repeats included: a, b, a gives
    // 1, 0, 1.
    CfVarList::makeIndexList(table, list, indices, n, 0);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(std::vector<unsigned>(indices, indices + n), (std::vector<unsigned>{1, 0, 1}));
    // makeIndexList() allocates a new array on each call, so it is released before the pointer is
    // reused.
    CfVarList::freeIndexList(indices);

    // With 1 an index already listed is left out, so the second "a" adds nothing and n is 2.
    CfVarList::makeIndexList(table, list, indices, n, 1);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(std::vector<unsigned>(indices, indices + n), (std::vector<unsigned>{1, 0}));
    CfVarList::freeIndexList(indices);

    // A variable without a column of its name is a broken precondition in both modes, not an entry
    // to skip.
    list->addVar(var("missing"));
    EXPECT_DEATH(CfVarList::makeIndexList(table, list, indices, n, 0),
                 "columnIndices\\[i\\] != DV_SEARCH_NO_MATCH");
    EXPECT_DEATH(CfVarList::makeIndexList(table, list, indices, n, 1),
                 "columnIndices\\[nIndices\\] != DV_SEARCH_NO_MATCH");
    table->unref();
}

TEST_F(CfVarListTest, BrokenInvariantsStop)
{
    CfVar* stranger = var("s");
    // The list never takes this variable, so the test has to own it.
    stranger->ref();
    list->addVar(var("a"));
    EXPECT_DEATH(list->deleteVar(stranger), "FALSE");
    EXPECT_DEATH(list->replaceVar(stranger, var("t")), "FALSE");
    // One variable is stored, so 1 is the first index out of range.
    EXPECT_DEATH((*list)[1], "n < _nVars");
    EXPECT_DEATH(list->addVar(nullptr), "var");
    EXPECT_DEATH(list->addVarList(nullptr), "varList");
    EXPECT_DEATH(list->findVar(DvName()), "name");
    stranger->unref();
}

}  // namespace
