// The library's traversal-state elements: values set by a node are seen
// below it, vanish after the separator that holds it, and read as empty
// where nothing was set or the action does not carry the element.
#include <gtest/gtest.h>

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <functional>

#include "lib/dv/misc/DvName.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

using Step = std::function<void(SoState*, SoNode*)>;

// Bridges the toolkit's C-style callback to a test lambda: data is the Step pointer stored by
// step(). During the callback the tail of the current path is the callback node itself, so each
// Step gets the live state and the node that its element set calls need.
void runStep(void* data, SoAction* action)
{
    SoCallback* node = static_cast<SoCallback*>(action->getCurPathTail());
    (*static_cast<Step*>(data))(action->getState(), node);
}

// Keeps only the address of s, so the Step must outlive every action applied to the graph. The new
// node starts with no references and belongs to whichever group it is added to.
SoCallback* step(Step* s)
{
    SoCallback* cb = new SoCallback;
    cb->setCallback(runStep, s);
    return cb;
}

class DgElementsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dgMiscTestInit(); }
};

TEST_F(DgElementsTest, TableArrayIsSeenBelowAndRestoredAfterSeparator)
{
    DvTable* a = new DvTable(DvName("a"), 0);
    DvTable* b = new DvTable(DvName("b"), 0);
    a->ref();
    b->ref();
    const DvTable* outer[] = {a};
    const DvTable* inner[] = {a, b};
    std::vector<const DvTable*> seen;
    Step setOuter = [&](SoState* s, SoNode* n) { DgTableElement::set(s, n, outer, 1); };
    Step setInner = [&](SoState* s, SoNode* n) { DgTableElement::set(s, n, inner, 2); };
    Step read = [&](SoState* s, SoNode*) {
        // Probes both ends of the range, so an index of -1 and indexes at or past the array's
        // count must give null rather than read outside it. Each read appends five entries.
        for (int i : {-1, 0, 1, 2, 3}) seen.push_back(DgTableElement::get(s, i));
    };

    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(step(&read));  // nothing set yet
    root->addChild(step(&setOuter));
    // A separator pushes the state on entry and pops it on exit, which is what limits the inner
    // array to this subtree.
    SoSeparator* sep = new SoSeparator;
    sep->addChild(step(&setInner));
    sep->addChild(step(&read));
    root->addChild(sep);
    root->addChild(step(&read));  // back to the outer array
    SoCallbackAction action;
    action.apply(root);

    // One line per read, for indexes -1, 0, 1, 2, 3. The inner array gives a at 0 and b at 1;
    // after the separator index 1 is null again, so nothing of the inner array lingers.
    std::vector<const DvTable*> expected = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, a,       b,       nullptr, nullptr,
                                            nullptr, a,       nullptr, nullptr, nullptr};
    EXPECT_EQ(seen, expected);
    root->unref();
    a->unref();
    b->unref();
}

TEST_F(DgElementsTest, SummaryRowStartsEmptyAndHoldsItsTable)
{
    DvTable* t = dgTestDataTable({{"a", 1.0}, {"b", 2.0}});
    t->ref();
    std::vector<std::pair<DvTable*, unsigned>> seen;
    Step read = [&](SoState* s, SoNode*) {
        const DvTableRow* row = DgTableSummaryElement::get(s);
        // A fatal assertion in a lambda leaves only the lambda; a skipped entry then shows up in
        // the final comparison of seen.
        ASSERT_NE(row, nullptr);
        seen.emplace_back(row->getTable(), row->getRow());
    };
    Step setEnd = [&](SoState* s, SoNode* n) { DgTableSummaryElement::set(s, n, t, 2); };
    // Holds a reference on t until the test body ends, so the table outlives the last unref()
    // below and goes when this row is destroyed.
    DvTableRow first(t, 1);
    Step setRow = [&](SoState* s, SoNode* n) { DgTableSummaryElement::set(s, n, &first); };

    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(step(&read));
    SoSeparator* sep = new SoSeparator;
    sep->addChild(step(&setEnd));  // one past the last row is allowed
    sep->addChild(step(&read));
    sep->addChild(step(&setRow));
    sep->addChild(step(&read));
    root->addChild(sep);
    root->addChild(step(&read));
    {
        // The block destroys the action and its state before the reference count is read; a row
        // still held there could add a reference.
        SoCallbackAction action;
        action.apply(root);
    }
    // A row without a table reports ~0u as its number. The sequence is empty, end row, row 1, then
    // empty again once the separator has popped.
    std::vector<std::pair<DvTable*, unsigned>> expected = {
        {nullptr, ~0u}, {t, 2u}, {t, 1u}, {nullptr, ~0u}};
    EXPECT_EQ(seen, expected);
    root->unref();
    // Only our own reference and the row's are left once the states are gone.
    EXPECT_EQ(t->getRefCount(), 2);
    t->unref();
}

TEST_F(DgElementsTest, SummaryRowPastTheEndIsRefused)
{
    DvTable* t = dgTestDataTable({{"a", 1.0}});
    t->ref();
    // With one data row, index 1 would be the permitted end position, so 2 is the smallest index
    // that must be refused.
    Step setBad = [&](SoState* s, SoNode* n) { DgTableSummaryElement::set(s, n, t, 2); };
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(step(&setBad));
    SoCallbackAction action;
    // The death test runs the statement in a child process, so the parent carries on and releases
    // its references.
    EXPECT_DEATH(action.apply(root), "Assertion failed");
    root->unref();
    t->unref();
}

TEST_F(DgElementsTest, NodePointersAndActionsWithoutTheSlot)
{
    // Only the addresses of these integers matter: they are cast to node pointers and compared, so
    // nothing on this route may dereference them.
    int lodStandIn = 0, layoutStandIn = 0, perspectiveStandIn = 0;
    DgLOD* lod = reinterpret_cast<DgLOD*>(&lodStandIn);
    DgLayout* layout = reinterpret_cast<DgLayout*>(&layoutStandIn);
    DgArtificialPerspective* persp = reinterpret_cast<DgArtificialPerspective*>(&perspectiveStandIn);
    std::vector<const void*> seen;
    Step read = [&](SoState* s, SoNode*) {
        seen.push_back(DgLODElement::get(s));
        seen.push_back(DgLayoutElement::get(s));
        seen.push_back(DgArtificialPerspectiveElement::get(s));
        seen.push_back(DgTableElement::get(s, 0));
        seen.push_back(DgTableSummaryElement::get(s));
    };
    Step set = [&](SoState* s, SoNode* n) {
        DgLODElement::set(s, n, lod);
        DgLayoutElement::set(s, n, layout);
        DgArtificialPerspectiveElement::set(s, n, persp);
    };
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(step(&read));
    root->addChild(step(&set));
    root->addChild(step(&read));
    SoCallbackAction action;
    action.apply(root);
    ASSERT_EQ(seen.size(), 10u);
    // Each read appends five pointers in a fixed order, so entries 0 to 4 come from before the set
    // and 5 to 9 from after it.
    EXPECT_EQ(seen[0], nullptr);
    EXPECT_EQ(seen[1], nullptr);
    EXPECT_EQ(seen[2], nullptr);
    EXPECT_EQ(seen[5], lod);
    EXPECT_EQ(seen[6], layout);
    EXPECT_EQ(seen[7], persp);

    // The search action carries none of them: every read gives null.
    seen.clear();
    SoSearchAction search;
    search.setType(SoCube::getClassTypeId());
    // With ALL the search does not stop at a first match, and the graph has no cube, so both reads
    // and the set run. The set calls must therefore tolerate a state without these elements.
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    ASSERT_EQ(seen.size(), 10u);
    // This includes the summary row, which is a null pointer here but a non-null empty row under
    // the callback action.
    for (const void* p : seen) EXPECT_EQ(p, nullptr);
    root->unref();
}

}  // namespace
