// Searches of a hierarchy by expressions on summary rows and data rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvDivExp.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvPathList.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

DvTable* intTable(std::initializer_list<int> values)
{
    // The table is returned without a reference; the list or path it is added to takes it over.
    DvTable* t = DvTable::create(DvName(), 1);
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    for (int v : values) std::memcpy(s->datap(s->nItems()), &v, 4);
    t->addColumn(new DvColumn(DvName("n"), s));
    return t;
}

// root -> a (index 0) -> (b 1, c 2), root -> d (3); root is index 4.
// Data tables for b and d; summary values 20, 5, 30, 1, 0 by index.
struct Fixture {
    Fixture() : h(new DvHierarchy(DvName()))
    {
        h->ref();
        DvIntType* keyType = new DvIntType;
        keyType->ref();
        root = DvHierarchyTable::create(DvName(), 0);
        h->setRoot(root);
        int k[] = {1, 2, 3, 4};
        // The order of these calls fixes the indexes 0 to 3, and the data table list and the
        // summary rows are matched to nodes by those numbers.
        a = root->findChild(&k[0], 1, keyType, h);
        b = a->findChild(&k[1], 1, keyType, h);
        a->findChild(&k[2], 1, keyType, h);
        root->findChild(&k[3], 1, keyType, h);
        // findChild does not number the root, so it takes the next free index, 4, after its four
        // descendants.
        root->setHierarchyIndex(h->getNHierarchyTables());
        keyType->unref();
        DvTableList* data = new DvTableList(5, 1);
        data->setTable(nullptr, 0);
        data->setTable(intTable({9, 1, 7}), 1);
        data->setTable(nullptr, 2);
        data->setTable(intTable({6}), 3);
        h->setDataTables(data);
    }
    // Kept apart from the constructor so that a search by row expression alone can also run on a
    // hierarchy with no summary table.
    void addSummary()
    {
        DvSummaryTable* summary = DvSummaryTable::create(DvName(), 1);
        DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
        // The row number is the hierarchy index of the node: 20 belongs to a, 5 to b, 30 to c, 1
        // to d and 0 to the root.
        for (int v : {20, 5, 30, 1, 0}) std::memcpy(s->datap(s->nItems()), &v, 4);
        summary->addColumn(new DvColumn(DvName("n"), s));
        h->setSummaryTable(summary);
    }
    ~Fixture() { h->unref(); }
    DvHierarchy* h;
    DvHierarchyTable* root;
    DvHierarchyTable* a;
    DvHierarchyTable* b;
};

DvExp* above(int limit)
{
    // The column node is bound to a position and a type, not to a table, so the same expression
    // works on summary rows and on data rows. The comparison is strict: 5 is not above 5.
    return new DvGtExp(new DvColumnIndexExp(0, new DvIntType), new DvConstantExp(limit), DV_NULLS_NULL);
}

// "length:row" per callback, row -1 when the path ends without a row.
struct Seen {
    std::vector<std::string> log;
    static void record(DvPath* p, void* d)
    {
        // The row, when there is one, is the last entry, so only the end of the path is inspected.
        DvPathEntry* last = p->getEntry(p->getLength() - 1);
        int row = last->isSubClass(DvTableRowPathEntry::getClassTypeId())
                      ? int(static_cast<DvTableRowPathEntry*>(last)->getRow()) : -1;
        static_cast<Seen*>(d)->log.push_back(std::to_string(p->getLength()) + ":" + std::to_string(row));
    }
};

}  // namespace

TEST(DvHierarchySearch, RowExpressionVisitsEveryDataTable)
{
    Fixture f;
    DvPath* path = new DvPath(2);
    path->ref();
    path->addEntry(intTable({0}));  // a caller's own entry
    Seen seen;
    // The length 5 is the caller's entry, hierarchy, node, data table and row. Of b's values 9, 1,
    // 7, rows 0 and 2 pass; d's 6 passes in row 0.
    f.h->search(nullptr, above(5), Seen::record, path, &seen);
    EXPECT_EQ((std::vector<std::string>{"5:0", "5:2", "5:0"}), seen.log);
    // The search removes what it appended, so only the caller's entry is left.
    EXPECT_EQ(1u, path->getLength());
    path->unref();
    seen.log.clear();
    // With neither expression there is nothing to select, and the handler is not called.
    f.h->search(nullptr, nullptr, Seen::record, nullptr, &seen);
    EXPECT_TRUE(seen.log.empty());
}

TEST(DvHierarchySearch, TableExpressionSelectsNodesBySummaryRow)
{
    Fixture f;
    f.addSummary();
    Seen seen;
    f.h->search(above(10), nullptr, Seen::record, nullptr, &seen);
    // a (20) and c (30): hierarchy, node, summary table, summary row.
    EXPECT_EQ((std::vector<std::string>{"4:0", "4:2"}), seen.log);

    // Above 3 selects a, b and c; only b has a data table.
    seen.log.clear();
    // With summary value 1, d is not selected, so its data row 6 is not reported although it would
    // pass the second expression. b's 9, 1 and 7 all pass.
    f.h->search(above(3), above(0), Seen::record, nullptr, &seen);
    EXPECT_EQ((std::vector<std::string>{"4:0", "4:1", "4:2"}), seen.log);
    seen.log.clear();
    f.h->search(above(1000), above(0), Seen::record, nullptr, &seen);
    EXPECT_TRUE(seen.log.empty());
}

TEST(DvHierarchySearch, PathListHoldsIndependentCopies)
{
    Fixture f;
    // Without a starting path, each result begins at the hierarchy: hierarchy, node, data table,
    // row.
    DvPathList* list = f.h->searchForPathList(nullptr, above(5), nullptr);
    list->ref();
    ASSERT_EQ(3u, list->getNPaths());
    DvPath* first = list->getPath(0);
    EXPECT_EQ(4u, first->getLength());
    EXPECT_EQ(f.h, first->getEntry(0));
    EXPECT_EQ(f.b, first->getEntry(1));
    // Cutting one result short must not shorten the next, as it would if the list stored a single
    // working path.
    first->truncate(1);
    EXPECT_EQ(4u, list->getPath(1)->getLength());
    list->unref();
}

TEST(DvHierarchySearch, AThrowingHandlerLeavesThePathAsItWas)
{
    // n / (n - n) reports a division by zero on the first summary or data
    // row.
    Fixture f;
    f.addSummary();
    // A tree needs a separate column node at each place, so this makes a new one on every call.
    auto n = [] { return new DvColumnIndexExp(0, new DvIntType); };
    // The expression is used by three searches, so a reference is held here for the whole test.
    Held failing(new DvGtExp(new DvDivideExp(n(), new DvSubtractExp(n(), n()), nullptr),
                             new DvConstantExp(0), DV_NULLS_NULL));
    DvPath* path = new DvPath(2);
    path->ref();
    path->addEntry(intTable({0}));
    struct Thrown {};
    // The handler throws out of the middle of a search, so its cleanup has to happen during
    // unwinding. The previous handler is kept to be put back.
    DvErrorHandler old = dvSetErrorHandler([](const char*) { throw Thrown{}; });
    Seen seen;
    // The three calls fail in different places: on a data row, on a summary row, and while a path
    // list is being filled.
    EXPECT_THROW(f.h->search(nullptr, failing.get(), Seen::record, path, &seen), Thrown);
    EXPECT_THROW(f.h->search(failing.get(), nullptr, Seen::record, path, &seen), Thrown);
    EXPECT_THROW(f.h->searchForPathList(nullptr, failing.get(), path), Thrown);
    // The handler is global, so it is restored before the checks; otherwise later tests would meet
    // one that throws.
    dvSetErrorHandler(old);
    // One entry and counts of 1 mean that only the test's own entry and references remain. A
    // search that lost a release on the way out would leave a higher count.
    EXPECT_EQ(path->getLength(), 1u);
    EXPECT_EQ(path->getRefCount(), 1);
    EXPECT_EQ(failing->getRefCount(), 1);
    EXPECT_EQ(f.h->getRefCount(), 1);
    path->unref();
}
