// Pick details hold what they name: a copy outlives its original, and the
// hierarchy field holds its hierarchy the same way.
#include <gtest/gtest.h>

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoSeparator.h>

#include <memory>

#include "lib/dv/misc/DvName.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

// Checks by reference counts who holds a table, a hierarchy and a path while pick details and
// hierarchy fields come and go. Details are built on shared objects, copied and destroyed in
// stages, with the counts read after creation, after the originals go and after the copies go. The
// test's own ref() on each counted object keeps it alive, so a count can still be read once the
// last detail is gone. Null arguments and an out-of-range part are tried separately.
class DgDetailsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dgMiscTestInit(); }
};

TEST_F(DgDetailsTest, CopiesOutliveTheOriginal)
{
    DvTable* table = dgTestDataTable({{"a", 1.0}, {"b", 2.0}});
    table->ref();
    DvHierarchyTable* htable = new DvHierarchyTable(DvName("h"));
    htable->ref();
    SoSeparator* node = new SoSeparator;
    SoPath* path = new SoPath(node);
    // The path holds the only reference to node, so the unref() at the end of the test frees both.
    path->ref();

    std::unique_ptr<SoDetail> chart(new DgBarChartDetail(table, 1));
    DvTableRow row(table, 1);
    std::unique_ptr<SoDetail> graph(new DgGraphBaseDetail(DgGraphBase::GRAPH, &row, path));
    std::unique_ptr<SoDetail> hier(new DgNewHierarchyDetail(DgNewHierarchyDetail::LINE_PICK, htable));
    std::unique_ptr<SoDetail> spot(new DgSpotlightDetail(path));
    EXPECT_EQ(table->getRefCount(), 4);  // ours, the row's, chart, graph base
    // One reference is the test's, one the graph detail's and one the spotlight detail's.
    EXPECT_EQ(path->getRefCount(), 3);

    std::unique_ptr<SoDetail> chartCopy(chart->copy());
    std::unique_ptr<SoDetail> graphCopy(graph->copy());
    std::unique_ptr<SoDetail> hierCopy(hier->copy());
    std::unique_ptr<SoDetail> spotCopy(spot->copy());
    // Destroying the originals first shows that the copies took references of their own. The
    // counts below equal those from before copying, since each copy has replaced its original.
    chart.reset();
    graph.reset();
    hier.reset();
    spot.reset();
    EXPECT_EQ(table->getRefCount(), 4);
    EXPECT_EQ(htable->getRefCount(), 2);
    EXPECT_EQ(path->getRefCount(), 3);

    auto* c = static_cast<DgBarChartDetail*>(chartCopy.get());
    EXPECT_EQ(c->getTable(), table);
    EXPECT_EQ(c->getRow(), 1);
    auto* g = static_cast<DgGraphBaseDetail*>(graphCopy.get());
    EXPECT_EQ(g->getPart(), DgGraphBase::GRAPH);
    EXPECT_EQ(g->getTableRow()->getTable(), table);
    EXPECT_EQ(g->getTableRow()->getRow(), 1u);
    EXPECT_EQ(g->getPath(), path);
    auto* h = static_cast<DgNewHierarchyDetail*>(hierCopy.get());
    EXPECT_EQ(h->getPickType(), DgNewHierarchyDetail::LINE_PICK);
    EXPECT_EQ(h->getHierarchyTable(), htable);
    EXPECT_EQ(static_cast<DgSpotlightDetail*>(spotCopy.get())->getPath(), path);

    // Each type is a detail and only its own kind.
    SoType types[] = {DgBarChartDetail::getClassTypeId(), DgGraphBaseDetail::getClassTypeId(),
                      DgNewHierarchyDetail::getClassTypeId(), DgSpotlightDetail::getClassTypeId()};
    SoDetail* copies[] = {chartCopy.get(), graphCopy.get(), hierCopy.get(), spotCopy.get()};
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(copies[i]->isOfType(SoDetail::getClassTypeId()));
        // Row i, column j of a 4 x 4 table of type checks: only the diagonal may be true, so no
        // detail type derives from another one here.
        for (int j = 0; j < 4; j++) EXPECT_EQ(copies[i]->isOfType(types[j]), i == j) << i << j;
    }

    chartCopy.reset();
    graphCopy.reset();
    hierCopy.reset();
    spotCopy.reset();
    // What remains is the test's reference and the one row holds, as row lives until the end of
    // the test.
    EXPECT_EQ(table->getRefCount(), 2);
    EXPECT_EQ(htable->getRefCount(), 1);
    EXPECT_EQ(path->getRefCount(), 1);
    path->unref();
    htable->unref();
    table->unref();
}

TEST_F(DgDetailsTest, NullsAndABadPart)
{
    DgBarChartDetail chart(nullptr, 3);
    EXPECT_EQ(chart.getTable(), nullptr);
    // Copying has to cope with the null table too.
    std::unique_ptr<SoDetail> copy(chart.copy());
    DgSpotlightDetail spot(nullptr);
    EXPECT_EQ(spot.getPath(), nullptr);

    DvTableRow row;
    // Here 3 is neither BASE nor GRAPH, so the constructor must stop the process. The death test
    // runs it in a child process and matches the message as a regular expression, hence the
    // escaped bars.
    EXPECT_DEATH(DgGraphBaseDetail(static_cast<DgGraphBase::Part>(3), &row, nullptr),
                 "part == DgGraphBase::BASE \\|\\| part == DgGraphBase::GRAPH");
}

TEST_F(DgDetailsTest, HierarchyFieldHoldsItsHierarchy)
{
    DvHierarchy* h = new DvHierarchy(DvName("h"));
    h->ref();
    {
        DgSFHierarchy field;
        field.setValue(h);
        // Setting the same hierarchy again must not leave a second reference: the count is the
        // test's one plus the field's one.
        field.setValue(h);
        EXPECT_EQ(h->getRefCount(), 2);
        DgSFHierarchy other;
        // Assignment takes a reference for the second field, making 3. Both fields end with the
        // block, which brings the count back to 1.
        other = field;
        EXPECT_TRUE(other == field);
        EXPECT_EQ(h->getRefCount(), 3);
    }
    EXPECT_EQ(h->getRefCount(), 1);
    h->unref();
}

}  // namespace
