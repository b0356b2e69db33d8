// Evaluation on the item a path names.
#include <gtest/gtest.h>

#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

// Takes a reference on construction and drops it at the end of the scope. The object must not be
// null, and copies are ruled out so that each ref() has one unref().
template <class T>
struct Ref {
    explicit Ref(T* o) : obj(o) { obj->ref(); }
    ~Ref() { obj->unref(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return obj; }
    T* get() const { return obj; }
    T* obj;
};

// A hierarchy root -> keys 10, 20, with a summary table whose row i holds
// the values of hierarchy index i.
struct Fixture {
    Fixture() : h(new DvHierarchy(DvName())), summary(DvSummaryTable::create(DvName(), 2))
    {
        // Only the hierarchy is referenced and released by the fixture; the root and the summary
        // table are handed to it and live as long as it does.
        h->ref();
        keyType = new DvIntType;
        h->setKeyType(keyType);
        root = DvHierarchyTable::create(DvName(), 0);
        h->setRoot(root);
        int a = 10, b = 20;
        // Looking up a key that is not there adds it, so 10 becomes child 0 and 20 becomes child
        // 1. The tests rely on this order.
        root->findChild(&a, 1, keyType, h);
        root->findChild(&b, 1, keyType, h);
        DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
        // Asking for the cell at nItems() appends one, so 100 lands in row 0 and 200 in row 1.
        for (int v : {100, 200}) std::memcpy(s->datap(s->nItems()), &v, 4);
        summary->addColumn(new DvColumn(DvName("total"), s));
        h->setSummaryTable(summary);
    }
    ~Fixture() { h->unref(); }
    DvHierarchy* h;
    DvSummaryTable* summary;
    DvHierarchyTable* root;
    DvIntType* keyType;
};

}  // namespace

TEST(DvEvalState, SetFromAPath)
{
    Fixture f;
    Ref<DvPath> path(new DvPath);
    path->addEntry(f.h);
    path->addEntry(f.root);
    DvEvalState state;
    TestTable alt;
    // Both values are put in before set() to see what it replaces: the row index 5 must go, the
    // alternate table must stay.
    state._altTable = alt.get();
    state._rowIndex = 5;
    state.set(path.get());
    EXPECT_EQ(state.table(), f.root);
    EXPECT_EQ(state._hierarchyTable, f.root);
    EXPECT_EQ(state._hierarchy, f.h);
    EXPECT_EQ(state.rowIndex(), DV_COUNT_NONE);  // no row entry
    EXPECT_FALSE(state._isSummary);
    EXPECT_EQ(state._altTable, alt.get());  // left alone

    // The state does not follow later changes to the path, so set() is called again after the row
    // entry is added.
    path->addEntry(new DvTableRowPathEntry(1));
    state.set(path.get());
    EXPECT_EQ(state.rowIndex(), 1u);
    EXPECT_EQ(state.table(), f.root);

    Ref<DvPath> summaryPath(new DvPath);
    summaryPath->addEntry(f.h);
    // The path runs through a node before it reaches the summary table. The table read from is
    // then the summary, while _hierarchyTable still names the node.
    summaryPath->addEntry(f.root->child(1));
    summaryPath->addEntry(f.summary);
    summaryPath->addEntry(new DvTableRowPathEntry(1));
    state.set(summaryPath.get());
    EXPECT_TRUE(state._isSummary);
    EXPECT_EQ(state.table(), f.summary);
    EXPECT_EQ(state._hierarchyTable, f.root->child(1));
    EXPECT_EQ(state.rowIndex(), 1u);
}

TEST(DvExpOnPath, ReadsTheLastTableNamedAndNoAlternateTable)
{
    Fixture f;
    // A summary row, as a hierarchy search names it.
    Ref<DvPath> summaryPath(new DvPath);
    summaryPath->addEntry(f.h);
    summaryPath->addEntry(f.root->child(1));
    summaryPath->addEntry(f.summary);
    // The node's hierarchy index is used as the row number in the summary table. For key 20 it is
    // 1, which leads to the total 200.
    summaryPath->addEntry(new DvTableRowPathEntry(f.root->child(1)->hierarchyIndex()));
    Held total(new DvColumnNameExp(DvName("total"), f.summary));
    EXPECT_EQ(asInt(total->evaluate(summaryPath.get())), 200);
    // Evaluating may hold the path for a while but must leave its reference count as it was.
    int refs = summaryPath->getRefCount();
    total->evaluate(summaryPath.get());
    EXPECT_EQ(summaryPath->getRefCount(), refs);

    // A row of a hierarchy node: its key column.
    Ref<DvPath> nodeRow(new DvPath);
    nodeRow->addEntry(f.h);
    nodeRow->addEntry(f.root);
    nodeRow->addEntry(new DvTableRowPathEntry(1));
    // The key column is addressed by a special index instead of a position among ordinary columns.
    // Row 1 of the root holds key 20.
    Held key(new DvColumnIndexExp(DV_HIERARCHY_KEY_COLUMN, f.root));
    EXPECT_EQ(asInt(key->evaluate(nodeRow.get())), 20);

    // A plain table and row, with the default listing of a message.
    TestTable t("cities");
    t.addString("name", {"Regina", "Saskatoon"});
    t.addInt("pop", {226404, 266141});
    Ref<DvPath> row(new DvPath);
    row->addEntry(t.get());
    row->addEntry(new DvTableRowPathEntry(1));
    Ref<DvMessage> listing(new DvMessage(dvCount(0)));
    EXPECT_EQ(listing->getMessage(row.get()), "name Saskatoon, pop 266,141");
    DvExpList* members = new DvExpList(0);
    members->addExp(new DvColumnNameExp(DvName("name"), t.get()));
    Ref<DvMessage> named(new DvMessage("%s!", members));
    EXPECT_EQ(named->getMessage(row.get()), "Saskatoon!");

    Ref<DvPath> noRow(new DvPath);
    noRow->addEntry(t.get());
    // Without a row entry the row index stays DV_COUNT_NONE, and the message stops on an assertion
    // instead of reading some row.
    EXPECT_DEATH(listing->getMessage(noRow.get()), "row != DV_COUNT_NONE");
}
