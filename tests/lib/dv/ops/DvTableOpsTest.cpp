// Index lists, views, and the sort, search, computed-column, projection and
// null-row operators.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lib/dv/columns/DvColumnList.h"
#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/columns/DvPrependNullColumnStorage.h"
#include "lib/dv/exps/DvBinExp.h"
#include "lib/dv/exps/DvColumnIndexExp.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/ops/DvPrependNullOp.h"
#include "lib/dv/ops/DvProjectOp.h"
#include "lib/dv/ops/DvSearchOp.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/tables/DvSortedIndexList.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "tests/lib/dv/exps/DvExpTestSupport.h"

using namespace dvtest;

namespace {

//! Holds one reference on a table made by an operator.
struct HeldTable {
    explicit HeldTable(DvTable* t) : t(t) { t->ref(); }
    ~HeldTable() { t->unref(); }
    DvTable* operator->() const { return t; }
    DvTable* t;
};

std::vector<int> ints(DvTable* t, unsigned column)
{
    std::vector<int> v;
    for (unsigned r = 0; r < t->nRows(); r++) v.push_back(asInt(t->column(column)->datap(r)));
    return v;
}

// Runs an operator that the caller has just made and then lets it go. An operator needed for
// several runs must be held by the caller instead. The result is returned without a reference.
template <class Op>
DvTable* apply(Op* op, DvTable* source, const char* name = nullptr)
{
    op->ref();
    DvTable* result = op->operate(source, name);
    op->unref();
    return result;
}

}  // namespace

TEST(DvIndexList, SetIndicesGrowsByDoublingOrExactly)
{
    DvIndexList* l = new DvIndexList(0, 4);
    l->ref();
    // Growing takes the larger of the doubled capacity and the count asked for. Twice 4 is 8, too
    // few for 10, so the capacity becomes 10; the next call asks for 12 and gets 20.
    l->setIndices(10, false);
    EXPECT_EQ(10u, l->capacity());
    l->setIndices(12, false);
    EXPECT_EQ(20u, l->capacity());
    // With the flag set the capacity becomes the exact count, even when that means shrinking from
    // 20 to 3.
    l->setIndices(3, true);
    EXPECT_EQ(3u, l->capacity());
    EXPECT_EQ(3u, l->count());
    EXPECT_STREQ("IndexList", l->typeName());
    l->unref();
}

TEST(DvSortedIndexList, OrdersNullsLowestAndByLaterKeys)
{
    TestTable t;
    t->ref();
    t.addInt("a", {5, NI, 2, 2});
    t.addInt("b", {0, 0, 9, 1});
    // By a then b, row 1 is null and comes first, rows 3 and 2 tie on 2 and are split by 1 and 9,
    // and row 0 with 5 is last. By b then a, rows 1 and 0 tie on 0 and the null in a puts row 1
    // first.
    struct Case {
        std::vector<unsigned> keys;
        dvSortOrder order;
        std::vector<unsigned> rows;
    } cases[] = {
        {{0, 1}, DV_ASCENDING, {1, 3, 2, 0}},
        {{0, 1}, DV_DESCENDING, {0, 2, 3, 1}},
        {{1, 0}, DV_ASCENDING, {1, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        DvColumnList* keys = new DvColumnList(t.get(), c.keys.data(), unsigned(c.keys.size()));
        DvSortedIndexList* l = DvSortedIndexList::findSortedIndexList(keys, DV_COMPARE_ORDER, c.order);
        l->ref();
        EXPECT_EQ(c.rows, std::vector<unsigned>(l->indices(), l->indices() + l->count()));
        l->unref();
    }
    t->unref();
}

TEST(DvSortedIndexList, CacheReusesLiveListsOnly)
{
    TestTable t;
    t.addInt("a", {3, 1, 2});
    unsigned k = 0;
    DvSortedIndexList* a = DvSortedIndexList::findSortedIndexList(
        new DvColumnList(t.get(), &k, 1), DV_COMPARE_ORDER, DV_ASCENDING);
    // The reference keeps this list alive, which the lookups below need: the cache answers with
    // live lists.
    a->ref();
    // The column list is a new object, so the match has to come from its table and columns, not
    // from its address.
    DvSortedIndexList* b = DvSortedIndexList::findSortedIndexList(
        new DvColumnList(t.get(), &k, 1), DV_COMPARE_ORDER, DV_ASCENDING);
    EXPECT_EQ(a, b);
    DvSortedIndexList* d = DvSortedIndexList::findSortedIndexList(
        new DvColumnList(t.get(), &k, 1), DV_COMPARE_ORDER, DV_DESCENDING);
    EXPECT_NE(a, d);
    d->ref();
    d->unref();

    // A table that grew is sorted again instead of answering a short list.
    int v = 0;
    // Index 3 is one past the end of a three-row column, so this appends a row. The held list a
    // still covers three rows and no longer fits the table.
    std::memcpy(t->column(0)->getColumnStorage()->datap(3), &v, 4);
    DvSortedIndexList* grown = DvSortedIndexList::findSortedIndexList(
        new DvColumnList(t.get(), &k, 1), DV_COMPARE_ORDER, DV_ASCENDING);
    grown->ref();
    EXPECT_NE(a, grown);
    EXPECT_EQ((std::vector<unsigned>{3, 1, 2, 0}),
              std::vector<unsigned>(grown->indices(), grown->indices() + 4));
    grown->unref();
    a->unref();
}

TEST(DvViews, IndexAndPrependNullViewsShowTheColumn)
{
    TestTable t;
    DvColumn* c = t.addInt("a", {7, 3, 9});
    DvIndexList* l = new DvIndexList(2, 2);
    l->indices()[0] = 2;
    l->indices()[1] = 0;
    DvColumnStorage* view = new DvIndexColumnStorage(l, c);
    view->ref();
    EXPECT_EQ(2u, view->nItems());
    EXPECT_EQ(9, asInt(view->datap(0)));
    EXPECT_EQ(7, asInt(view->datap(1)));
    EXPECT_FALSE(view->canGrow());
    EXPECT_FALSE(view->isEfficient());
    // The call may answer with another object, so the pointer is replaced. The test's one
    // reference goes along with it, and the single unref() below releases what was returned.
    view = view->convertToArrayColumnStorage();
    EXPECT_TRUE(view->isEfficient());
    EXPECT_EQ(7, asInt(view->datap(1)));
    view->unref();

    DvColumnStorage* pn = new DvPrependNullColumnStorage(c);
    pn->ref();
    EXPECT_EQ(4u, pn->nItems());
    EXPECT_TRUE(pn->type()->isNull(pn->datap(0)));
    // The added null row shifts the others by one: row 2 of the view is row 1 of the column.
    EXPECT_EQ(3, asInt(pn->datap(2)));
    // The null row is left out of the extremes; otherwise the minimum would be null instead of 3.
    EXPECT_EQ(3, asInt(pn->min(DV_COMPARE_ORDER)));
    EXPECT_EQ(9, asInt(pn->max(DV_COMPARE_ORDER)));
    pn->unref();
}

TEST(DvSortOp, SortsViewsSharesTheCachedListAndKeepsKeys)
{
    TestTable t;
    t.addInt("k", {2, NI, 1, 2});
    t.addDouble("v", {20, 0, 10, 21});
    unsigned kc = 0;
    t->setKeys(&kc, 1, nullptr);
    DvSortOp* op = new DvSortOp(0, DV_COMPARE_ORDER, DV_ASCENDING);
    op->ref();
    // The sort operator reports the type name and type id of its base class, so a check by type
    // cannot tell it from another keyed operator.
    EXPECT_STREQ("KeyOp", op->typeName());
    EXPECT_EQ(DvKeyOp::getClassTypeId(), op->getTypeId());
    EXPECT_TRUE(op->preservesRows());
    HeldTable a(op->operate(t.get(), "sorted"));
    HeldTable b(op->operate(t.get(), nullptr));
    EXPECT_EQ(2u, a->nColumns());
    EXPECT_EQ(DvName("v"), a->column(1)->name());
    EXPECT_EQ((std::vector<int>{NI, 1, 2, 2}), ints(a.t, 0));
    // The null key stood in row 1, whose v is 0. This shows that the other columns follow the
    // order of the key column.
    EXPECT_EQ(0.0, asDouble(a->column(1)->datap(0)));
    EXPECT_EQ(t->getKeys(), a->getKeys());
    // The cast relies on the sort result being made of index views; do not use it on tables of
    // other operators.
    auto listOf = [](DvTable* r) {
        return static_cast<DvIndexColumnStorage*>(r->column(0)->getColumnStorage())->getIndexList();
    };
    // The first result keeps its list alive, so the second sort of the same table finds it in the
    // cache. Had a been released before, a new list could appear here.
    EXPECT_EQ(listOf(a.t), listOf(b.t));
    EXPECT_EQ(DvTable::findTable(DvName("sorted")), a.t);
    op->unref();

    unsigned keys[] = {0, 1};
    DvSortOp* down = new DvSortOp(keys, 2, DV_COMPARE_ORDER, DV_DESCENDING);
    HeldTable d(apply(down, t.get()));
    EXPECT_EQ((std::vector<int>{2, 2, 1, NI}), ints(d.t, 0));
    // The two rows with k equal to 2 are ordered by v, also descending, so 21 comes before 20.
    EXPECT_EQ(21.0, asDouble(d->column(1)->datap(0)));

    TestTable empty;
    empty.addInt("k", {});
    HeldTable e(apply(new DvSortOp(0, DV_COMPARE_ORDER, DV_ASCENDING), empty.get()));
    EXPECT_EQ(0u, e->nRows());
    EXPECT_EQ(DvName("k"), e->column(0)->name());
}

TEST(DvSortOp, ResultOutlivesAnUnheldSource)
{
    DvTable* t = DvTable::create(DvName(), 1);
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    for (int v : {3, 1, 2}) std::memcpy(s->datap(s->nItems()), &v, 4);
    t->addColumn(new DvColumn(DvName("a"), s));
    // Nobody holds t, so operate() deletes it. The views in the result must keep the column and
    // its cells alive by themselves.
    HeldTable r(apply(new DvSortOp(0, DV_COMPARE_ORDER, DV_ASCENDING), t));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ints(r.t, 0));
}

TEST(DvSearchOp, KeepsMatchingRowsAndFindsEverySortedRow)
{
    TestTable t;
    t.addInt("a", {4, NI, 7, 1, 7, 3});
    // Keeps 4, 7 and 7. The row with 3 fails because the comparison is strict, and the null row
    // fails because a comparison with null gives null, which does not count as a match.
    Held gt(new DvGtExp(new DvColumnIndexExp(0, t.get()), new DvConstantExp(3), DV_NULLS_NULL));
    DvSearchOp* op = new DvSearchOp(gt.get());
    HeldTable r(apply(op, t.get()));
    EXPECT_EQ((std::vector<int>{4, 7, 7}), ints(r.t, 0));

    Held never(new DvGtExp(new DvColumnIndexExp(0, t.get()), new DvConstantExp(99), DV_NULLS_NULL));
    HeldTable none(apply(new DvSearchOp(never.get()), t.get()));
    // No match gives a table without rows, but its column is still there.
    EXPECT_EQ(0u, none->nRows());
    EXPECT_EQ(1u, none->nColumns());

    // After a sort, a search for each source value finds a row holding it.
    HeldTable s(apply(new DvSortOp(0, DV_COMPARE_ORDER, DV_ASCENDING), t.get()));
    for (unsigned row = 0; row < t->nRows(); row++) {
        int v = asInt(t->column(0)->datap(row));
        // Equality with null gives null here, so a search for this value could not succeed.
        if (v == NI) continue;
        Held eq(new DvEqExp(new DvColumnIndexExp(0, s.t), new DvConstantExp(v), DV_NULLS_NULL));
        // The unsigned suffix picks the overload: a plain 0 would also convert to the null pointer
        // of the form that takes a state.
        unsigned hit = s->search(eq.get(), 0u);
        ASSERT_NE(DV_SEARCH_NO_MATCH, hit) << v;
        // The value is compared, not the row, since 7 occurs twice and either row is a right
        // answer.
        EXPECT_EQ(v, asInt(s->column(0)->datap(hit)));
    }
}

TEST(DvTableExpSearch, StateSearchAndSearchList)
{
    TestTable t;
    t.addInt("a", {0, 0, 1, NI, 0, 1});
    Held e(new DvColumnIndexExp(0, t.get()));
    DvEvalState state;
    // The search starts at the row in the state, so the table and the row have to be set before
    // the first call.
    state._table = t.get();
    state._rowIndex = 0;
    EXPECT_EQ(2u, t->search(e.get(), &state));
    // The state is left one row past the hit. Repeating the call therefore goes on to row 5 and
    // then reports no match; rows holding 0 or null are passed over.
    EXPECT_EQ(3u, state.rowIndex());
    EXPECT_EQ(5u, t->search(e.get(), &state));
    EXPECT_EQ(DV_SEARCH_NO_MATCH, t->search(e.get(), &state));

    DvIndexList* l = DvIndexList::createSearchList(t.get(), e.get(), false);
    l->ref();
    EXPECT_EQ(2u, l->count());
    EXPECT_EQ(2u, l->capacity());
    EXPECT_EQ(5u, (*l)[1]);
    l->unref();
    Held zero(new DvConstantExp(0));
    // For the same empty outcome, the last argument decides between a null pointer and a list of
    // count 0. Callers that pass true must check for null.
    EXPECT_EQ(nullptr, DvIndexList::createSearchList(t.get(), zero.get(), true));
    l = DvIndexList::createSearchList(t.get(), zero.get(), false);
    l->ref();
    EXPECT_EQ(0u, l->count());
    l->unref();

    DvPath* path = new DvPath(2);
    path->ref();
    path->addEntry(t.get());
    std::vector<unsigned> lengths;
    // The lambda captures nothing, so it converts to a plain function pointer, and the vector
    // travels through the untyped data argument.
    t->search(e.get(), [](DvPath* p, void* d) {
        static_cast<std::vector<unsigned>*>(d)->push_back(p->getLength());
    }, path, &lengths);
    EXPECT_EQ((std::vector<unsigned>{3, 3}), lengths);
    // During a callback the path is two entries longer than before. They are taken off again after
    // each hit, so both calls see 3 and the caller gets back a path of length 1.
    EXPECT_EQ(1u, path->getLength());
    path->unref();
}

TEST(DvExpOp, ComputesColumnsInOrderAndRowAtATime)
{
    TestTable t;
    t.addInt("a", {1, 2, NI});
    unsigned kc = 0;
    t->setKeys(&kc, 1, nullptr);
    // The second expression reads column 1, which the source does not have: it is the column made
    // by the first expression. The order therefore matters: 1 becomes 11, and 11 becomes 22.
    DvExp* exps[] = {
        new DvAddExp(new DvColumnNameExp(DvName("a"), t.get()), new DvConstantExp(10)),
        new DvMultiplyExp(new DvColumnIndexExp(1, new DvIntType), new DvConstantExp(2)),
    };
    // A writable array, because the name list holds pointers to non-const char and a string
    // literal does not convert to that.
    char n0[] = "b";
    char* names[] = {n0, nullptr};
    DvExpOp* op = new DvExpOp(exps, names, 2);
    op->ref();
    EXPECT_TRUE(op->preservesRows());
    HeldTable r(op->operate(t.get(), nullptr));
    ASSERT_EQ(3u, r->nColumns());
    // Source columns are shared by pointer; just the two computed columns are new.
    EXPECT_EQ(t->column(0), r->column(0));
    EXPECT_EQ(DvName("b"), r->column(1)->name());
    EXPECT_EQ(DvName(), r->column(2)->name());
    EXPECT_EQ((std::vector<int>{11, 12, NI}), ints(r.t, 1));
    EXPECT_EQ((std::vector<int>{22, 24, NI}), ints(r.t, 2));
    EXPECT_EQ(t->getKeys(), r->getKeys());

    // The row-wise form has three steps: prepare makes the result, one call per row fills it, and
    // complete ends the run. The row count is already 3 before a line has been computed.
    HeldTable p(op->operatePrepare(t.get(), nullptr));
    ASSERT_EQ(3u, p->nRows());
    DvEvalState state;
    state._table = t.get();
    for (unsigned row = 0; row < 3; row++) {
        state._rowIndex = row;
        op->operateLine(&state, p.t);
    }
    // The caller's state comes back without an alternate table, although the second expression had
    // to read from the result.
    EXPECT_EQ(nullptr, state._altTable);
    EXPECT_EQ((std::vector<int>{22, 24, NI}), ints(p.t, 2));
    op->operateComplete(t.get(), p.t);
    op->unref();

    // Without a state, lines read the source alone.
    DvExpOp* plus = new DvExpOp(new DvAddExp(new DvColumnIndexExp(0, t.get()), new DvConstantExp(5)), "c");
    plus->ref();
    HeldTable q(plus->operatePrepare(t.get(), nullptr));
    // Computes row 1 alone: 2 + 5 gives 7. The other rows are not checked, since nothing was
    // computed for them.
    plus->operateLine(t.get(), q.t, 1);
    EXPECT_EQ(7, asInt(q->column(1)->datap(1)));
    plus->operateComplete(t.get(), q.t);
    plus->unref();

    TestTable bare;
    // A constant needs no source column, so a table without columns is accepted. The new column
    // follows the source's row count, which is 0.
    HeldTable z(apply(new DvExpOp(new DvConstantExp(1), "one"), bare.get()));
    EXPECT_EQ(1u, z->nColumns());
    EXPECT_EQ(0u, z->column(0)->nItems());
}

TEST(DvProjectAndPrependNull, ShareColumnsAndAddANullRow)
{
    TestTable t;
    t.addInt("a", {1, 2});
    t.addInt("b", {3, 4});
    unsigned kc = 0;
    t->setKeys(&kc, 1, nullptr);
    unsigned keep[] = {1, 0};
    HeldTable p(apply(new DvProjectOp(keep, 2), t.get()));
    EXPECT_EQ(t->column(1), p->column(0));
    EXPECT_EQ(t->column(0), p->column(1));
    // The key is dropped even though its column is kept: after the swap, index 0 would name b
    // instead of a.
    EXPECT_EQ(nullptr, p->getKeys());

    HeldTable n(apply(new DvPrependNullOp, t.get()));
    EXPECT_EQ((std::vector<int>{NI, 3, 4}), ints(n.t, 1));
    // The result now has a row whose key cell is null, and the key list of the source is not
    // passed on.
    EXPECT_EQ(nullptr, n->getKeys());
    EXPECT_STREQ("PrependNullColumnStorage", n->column(0)->getColumnStorage()->typeName());
}

TEST(DvKeyIndexType, NullKeyTableHasANullFirstRow)
{
    DvPrependNullOp::initClass();
    DvUniqueStringType* st = new DvUniqueStringType;
    DvDataColumnStorage* s = new DvDataColumnStorage(st, 0);
    for (const char* k : {"north", "south"}) st->setFromString(s->datap(s->nItems()), k, 0);
    DvTable* keys = DvTable::create(DvName(), 1);
    keys->addColumn(new DvColumn(DvName("region"), s));
    DvKeyIndexType* type = new DvKeyIndexType(keys, "region");
    type->ref();
    DvTable* nk = type->getNullKeyTable();
    // The table is built once and then kept, so repeated calls give the same pointer.
    EXPECT_EQ(nk, type->getNullKeyTable());
    ASSERT_EQ(3u, nk->nRows());
    EXPECT_TRUE(nk->column(0)->getColumnStorage()->isEfficient());
    EXPECT_TRUE(st->isNull(nk->column(0)->datap(0)));
    // Key i of the key table stands in row i + 1, as row 0 is the null row.
    EXPECT_STREQ("north", st->stringValue(nk->column(0)->datap(1), DV_STRING_PRECISE, nullptr));
    type->unref();
}

TEST(DvSortedIndexList, LargeSortsAreOrderedPermutations)
{
    // Integer keys take the radix path, a double key the comparison path:
    // both must give an ordered permutation of the rows.
    std::srand(11);
    TestTable t;
    DvColumn* a = t.addInt("a", {});
    DvColumn* b = t.addInt("b", {});
    t.addDouble("d", {});
    DvColumn* d = t->column(2);
    const unsigned n = 5000;
    for (unsigned i = 0; i < n; i++) {
        // Just 40 different values and null over 5000 rows, so there are many ties and the second
        // key has to decide them.
        int x = std::rand() % 13 == 0 ? NI : std::rand() % 40 - 20;
        int y = std::rand() % 17 == 0 ? NI : std::rand() - RAND_MAX / 2;
        std::memcpy(a->getColumnStorage()->datap(i), &x, 4);
        std::memcpy(b->getColumnStorage()->datap(i), &y, 4);
        double z = std::rand() % 19 == 0 ? NAN : double(y) / 3;
        // NAN serves here as a mark for a null: such a cell is set through the type instead of
        // being written as a NaN.
        if (std::isnan(z)) d->type()->setNull(d->getColumnStorage()->datap(i));
        else std::memcpy(d->getColumnStorage()->datap(i), &z, 8);
    }
    for (std::vector<unsigned> keys : {std::vector<unsigned>{0, 1}, std::vector<unsigned>{0, 2}}) {
        for (dvSortOrder order : {DV_ASCENDING, DV_DESCENDING}) {
            DvColumnList* cl = new DvColumnList(t.get(), keys.data(), 2);
            DvSortedIndexList* l = DvSortedIndexList::findSortedIndexList(cl, DV_COMPARE_ORDER, order);
            l->ref();
            std::vector<unsigned> rows(l->indices(), l->indices() + l->count());
            std::vector<unsigned> sorted = rows;
            std::sort(sorted.begin(), sorted.end());
            // Sorted, the row numbers must be 0 to n - 1. This catches a row that is lost or
            // listed twice, which the order check below could miss.
            for (unsigned i = 0; i < n; i++) ASSERT_EQ(i, sorted[i]);
            for (unsigned i = 1; i < n; i++) {
                int r = 0;
                // Keys are compared in order of rank and the first difference decides, as in the
                // sort itself.
                for (unsigned k : keys) {
                    DvColumn* c = t->column(k);
                    r = c->type()->compareFunc(DV_COMPARE_ORDER, DV_NULLS_LOWEST)(
                        c->datap(rows[i - 1]), c->datap(rows[i]));
                    if (r) break;
                }
                // The sign is turned for a descending sort. Rows that agree in both keys give 0
                // and pass in either order, so the test does not demand a stable sort.
                ASSERT_LE(order == DV_ASCENDING ? r : -r, 0) << "at " << i;
            }
            l->unref();
        }
    }
}
