// The filter panel over tables: which columns get rows and value lists,
// the rows' pane, Apply and Close, and a person building a filter with the
// real pointer and keyboard.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/ScrolledW.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "Vk/VkSimpleWindow.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/ovk/filter/OvkFilterPanel.h"
#include "lib/ovk/filter/OvkKeySelectionSearch.h"
#include "lib/ovk/filter/OvkSearchCollection.h"
#include "lib/ovk/filter/OvkVarSearch.h"
#include "tests/lib/ovk/OvkTestExps.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/OvkTestTables.h"

using namespace ovktest;
using Rows = std::vector<unsigned>;

namespace {

// Keeps what the latest filter callback delivered and counts the calls. It holds its own reference
// on the condition, so a test can still examine it after the callback has returned.
class Receiver : public VkCallbackObject {
public:
    void filter(VkCallbackObject*, void*, void* callData)
    {
        auto* payload = static_cast<OvkFilterPanelPayload*>(callData);
        if (exp) exp->unref();
        // Null when the panel has no condition to announce.
        exp = payload->exp;
        if (exp) exp->ref();
        scaleToFilter = payload->scaleToFilter;
        ++calls;
    }
    ~Receiver() override
    {
        if (exp) exp->unref();
    }
    DvExp* exp = nullptr;
    Boolean scaleToFilter = False;
    int calls = 0;
};

// A column of two-component vectors, a type for which the panel offers no search row.
void addVectorColumn(DvTable* t, const char* name, unsigned n)
{
    addZeroColumn(t, name, new DvFixedVectorType(new DvDoubleType, 2), n);
}

// A filter window of the viewer's size around a panel.
struct PanelWindow {
    // Declared first and so destroyed last: the destructor's body deletes the panel while the form
    // it was built in still exists.
    Harness harness;
    OvkFilterPanel* panel;
    Receiver receiver;
    explicit PanelWindow(const char* name = "ovkFilterPanel") : harness("filterWindow", 630, 630)
    {
        // The name becomes part of the widget path, so resource lines can address one panel and
        // not another.
        panel = new OvkFilterPanel(name, harness.form());
        XtVaSetValues(panel->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                      XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                      XmATTACH_FORM, nullptr);
        panel->setWindow(harness.window());
        // The cast turns a pointer to a member of Receiver into the member pointer type of the
        // base class that addCallback takes.
        panel->addCallback(OvkFilterPanel::filterCallback, &receiver,
                           static_cast<VkCallbackMethod>(&Receiver::filter));
        panel->show();
    }
    ~PanelWindow() { delete panel; }
    OvkSearchCollection* collection() { return panel->searchCollection(); }
    // Describes the collection in its own order: a search row by its label, a value list as "list
    // " and its key column. An entry of another kind would be left out.
    std::vector<std::string> rowLabels()
    {
        std::vector<std::string> labels;
        for (unsigned i = 0; i < collection()->numExps(); ++i) {
            if (auto* row = dynamic_cast<OvkVarSearch*>(collection()->exp(i))) {
                labels.push_back(compoundText(row->labelWidget(), XmNlabelString));
            } else if (auto* list = dynamic_cast<OvkKeySelectionSearch*>(collection()->exp(i))) {
                labels.push_back("list " + std::string(list->keyColumn()->name()));
            }
        }
        return labels;
    }
    Dimension paneHeight()
    {
        Dimension h = 0;
        XtVaGetValues(collection()->baseWidget(), XmNheight, &h, nullptr);
        return h;
    }
};


// A click can land while a menu that just closed still holds the pointer: click
// until the field has the keyboard, however slow the machine.
bool clickToFocus(Widget field)
{
    // Focus is tested before each click, so a field that already has it is not clicked. After ten
    // attempts of up to a second each the result is false, and the caller's assertion reports it.
    for (int attempt = 0; attempt < 10 && XmGetFocusWidget(field) != field; ++attempt) {
        clickWidget(field);
        runUntil([&] { return XmGetFocusWidget(field) == field; }, 1000);
    }
    return XmGetFocusWidget(field) == field;
}

// Typed keys arrive through the server: wait for them to show.
bool typeInto(Widget field, const char* text)
{
    typeText(text);
    // Compares the whole content, so the field must be empty beforehand: typing 2 after an
    // existing 10 would give 102 and time out.
    return runUntil([&] { return fieldText(field) == text; });
}
}  // namespace

TEST(OvkFilterPanel, UsableColumnsGiveRowsAndInternedStringsValueLists)
{
    PanelWindow w;
    DvTable* t = newTable();
    // The test's own reference keeps the table alive until the matching unref at the end, whatever
    // the panel does with it.
    t->ref();
    addStringColumn(t, "name", {std::string("a"), std::string("b")});
    addIntColumn(t, "%internal", {1, 2});
    addIntColumn(t, "pop", {1, 2});
    addDoubleColumn(t, "pop", {1.0, 2.0});
    addVectorColumn(t, "shape", 2);
    addUniqueStringColumn(t, "state", {std::string("oh"), std::string("ca")});
    addUniqueStringColumn(t, "%key", {std::string("x"), std::string("y")});
    w.panel->setTable(t);
    // Seven columns leave three rows: both names starting with % are skipped, the second pop adds
    // no second row, and the vector column has none. The list for state follows after the rows.
    EXPECT_EQ(w.rowLabels(), (std::vector<std::string>{"name", "pop", "state", "list state"}));
    // Resource lines find widgets by name, so a renamed row would no longer match them.
    EXPECT_STREQ(XtName(w.collection()->exp(0)->baseWidget()), "varSearchEntry");
    EXPECT_STREQ(XtName(w.collection()->exp(3)->baseWidget()), "keyFilter");
    auto* list = static_cast<OvkKeySelectionSearch*>(w.collection()->exp(3));
    int count = 0;
    XtVaGetValues(list->list(), XmNitemCount, &count, nullptr);
    EXPECT_EQ(count, 2);  // the distinct values, sorted
    // List positions start at 1, and 0 would mean not found; ca comes first although oh was added
    // before it.
    EXPECT_EQ(XmListItemPos(list->list(), XmStringCreateLocalized(const_cast<char*>("ca"))), 1);
    t->unref();
}

TEST(OvkFilterPanel, RowsSizeTheirPane)
{
    PanelWindow w;
    DvTable* t = newTable(12);
    // Room for twelve, since the ten columns added below exceed the default of eight.
    t->ref();
    for (int i = 0; i < 10; ++i) addIntColumn(t, ("v" + std::to_string(i)).c_str(), {i});
    w.panel->setTable(t);
    w.harness.show(w.panel->baseWidget());
    EXPECT_TRUE(w.collection()->isShown());
    // Ten rows must give 476 pixels, so a change in row height or margin shows up here.
    EXPECT_EQ(w.paneHeight(), 47 * 10 + 6);
    t->unref();

    // No usable column: the pane stays as it was made, value lists still come.
    PanelWindow bare("barePanel");
    // Measured before setTable, to prove that the table leaves the height alone.
    Dimension before = bare.paneHeight();
    DvTable* b = newTable();
    b->ref();
    // Both columns are named c and the vector comes first. Unlike state in the test above, the
    // string column then gets no row, only its value list.
    addVectorColumn(b, "c", 2);
    addUniqueStringColumn(b, "c", {std::string("x"), std::string("y")});
    bare.panel->setTable(b);
    EXPECT_FALSE(bare.collection()->isShown());
    EXPECT_EQ(bare.paneHeight(), before);
    EXPECT_EQ(bare.rowLabels(), std::vector<std::string>{"list c"});
    b->unref();
}

TEST(OvkFilterPanel, ApplyAnnouncesTheConditionAndTheToggle)
{
    PanelWindow w;
    DvTable* t = newTable();
    t->ref();
    addIntColumn(t, "pop", {1, 20});
    w.panel->setTable(t);
    w.harness.show(w.panel->baseWidget());
    clickWidget(w.panel->applyButton());
    ASSERT_TRUE(runUntil([&] { return w.receiver.calls == 1; }));
    // The row for pop was left untouched, so no condition is announced, and the toggle starts
    // switched on.
    EXPECT_EQ(w.receiver.exp, nullptr);
    EXPECT_TRUE(w.receiver.scaleToFilter);
    clickWidget(w.panel->scaleToggle());
    // The new state must have arrived before Apply is clicked, or the second payload could still
    // carry the old one.
    ASSERT_TRUE(runUntil([&] { return !XmToggleButtonGetState(w.panel->scaleToggle()); }));
    clickWidget(w.panel->applyButton());
    ASSERT_TRUE(runUntil([&] { return w.receiver.calls == 2; }));
    EXPECT_FALSE(w.receiver.scaleToFilter);
    // The toggle can be hidden; it keeps its place.
    w.panel->showScaleToggle(False);
    runFor(50);
    EXPECT_FALSE(isViewable(w.panel->scaleToggle()));
    // Still managed, so the form goes on reserving its space while it cannot be seen.
    EXPECT_TRUE(XtIsManaged(w.panel->scaleToggle()));
    t->unref();
}

// The test application's resources set this label only below a widget named overridden. Two panels
// in one process show that the setting reaches the one and leaves the other with its default.
TEST(OvkFilterPanel, ResourcesOfTheApplicationOverrideTheDefaults)
{
    PanelWindow overridden("overridden");
    PanelWindow plain("plainPanel");
    EXPECT_EQ(compoundText(overridden.panel->applyButton(), XmNlabelString), "Run filter");
    EXPECT_EQ(compoundText(plain.panel->applyButton(), XmNlabelString), "Apply");
    EXPECT_EQ(compoundText(plain.panel->closeButton(), XmNlabelString), "Close");
    EXPECT_EQ(compoundText(plain.panel->scaleToggle(), XmNlabelString), "Scale to filter");
}

// EXPECT_DEATH runs close in a child process and looks for "_window" in its error output. The
// panel was never given a window, which is the precondition being broken; the parent process
// carries on and destroys the panel before the harness.
TEST(OvkFilterPanelDeathTest, CloseWithoutAWindowIsABrokenInvariant)
{
    Harness h("noWindowPanel", 200, 200);
    OvkFilterPanel panel("ovkFilterPanel", h.form());
    EXPECT_DEATH(panel.close(), "_window");
}

// Goes the whole way from input to result: an Or condition typed into one row, two values picked
// in a list, Apply, then the announced condition checked as text and against the table, and
// finally Close. The steps wait for their visible effect, since the input travels through the
// server.
TEST(OvkFilterPanel, APersonBuildsAFilterWithPointerAndKeys)
{
    PanelWindow w;
    DvTable* t = newTable();
    t->ref();
    // The values cover both sides of the two limits, 10 and 2, and a null that must satisfy
    // neither comparison.
    addIntColumn(t, "pop", {1, 5, 12, 30, std::nullopt, 0});
    addUniqueStringColumn(t, "c", {std::string("east"), std::string("west"), std::string("west"),
                                   std::string("north"), std::string("east"), std::string("south")});
    w.panel->setTable(t);
    w.harness.show(w.panel->baseWidget());
    auto* pop = static_cast<OvkVarSearch*>(w.collection()->exp(0));
    // The rows for pop and c are entries 0 and 1, so the value list is entry 2; the name check
    // below confirms it.
    auto* list = static_cast<OvkKeySelectionSearch*>(w.collection()->exp(2));
    ASSERT_STREQ(XtName(list->baseWidget()), "keyFilter");

    // pop > 10 Or < 2.
    chooseOption(pop->operatorMenu(), pop->menuItem("ovkVarSearchGt"));
    EXPECT_EQ(pop->getOperator(), OvkVarSearch::GT);
    ASSERT_TRUE(clickToFocus(pop->valueField()));
    ASSERT_TRUE(typeInto(pop->valueField(), "10"));
    chooseOption(pop->andOrMenu(), pop->menuItem("ovkVarSearchOr"));
    // Choosing Or is what creates the continuation row, so it can only be fetched afterwards.
    OvkVarSearch* next = pop->subSearch();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(runUntil([&] { return isViewable(next->valueField()); }));
    // The continuation follows on the line, past the window's edge: scroll to it.
    XmScrollVisible(w.collection()->baseWidget(), next->baseWidget(), 5, 5);
    runFor(100);
    chooseOption(next->operatorMenu(), next->menuItem("ovkVarSearchLt"));
    ASSERT_TRUE(clickToFocus(next->valueField()));
    ASSERT_TRUE(typeInto(next->valueField(), "2"));
    // Both fields are read again, to show that the second number did not land in the first field.
    EXPECT_EQ(fieldText(pop->valueField()), "10");
    EXPECT_EQ(fieldText(next->valueField()), "2");

    // Values east and west (the list is sorted: east, north, south, west).
    for (int position : {1, 4}) {
        Position x = 0, y = 0;
        Dimension width = 0, height = 0;
        // The bounds are relative to the list, and half the width and height lead to the middle of
        // the item. clickWidget would not do, as it clicks the middle of the whole list.
        ASSERT_TRUE(XmListPosToBounds(list->list(), position, &x, &y, &width, &height));
        pointerTo(list->list(), x + width / 2, y + height / 2);
        runFor(20);
        pointerButton(1, true);
        runFor(30);
        pointerButton(1, false);
        // Two separate clicks, not a double click.
        runFor(XtGetMultiClickTime(XtDisplay(list->list())) + 50);
    }
    // Two selected items prove that the second click added to the selection instead of replacing
    // it.
    ASSERT_TRUE(runUntil([&] {
        int n = 0;
        XtVaGetValues(list->list(), XmNselectedItemCount, &n, nullptr);
        return n == 2;
    }));

    clickWidget(w.panel->applyButton());
    ASSERT_TRUE(runUntil([&] { return w.receiver.calls == 1; }));
    EXPECT_EQ(describe(w.receiver.exp),
              "((pop > 10.00) OR (pop < 2.00)) AND ((c = 'west') OR (c = 'east'))");
    // pop is above 10 or below 2 in rows 0, 2, 3 and 5; c is east or west in rows 0, 1, 2 and 4.
    // Both hold only in rows 0 and 2. The receiver's reference keeps the condition alive through
    // this call.
    EXPECT_EQ(keptRows(t, w.receiver.exp), (Rows{0, 2}));

    clickWidget(w.panel->closeButton());
    // Close hides the window rather than the panel alone, so the window is checked first and then
    // the panel inside it.
    EXPECT_TRUE(runUntil([&] { return !w.harness.window()->visible(); }));
    EXPECT_TRUE(runUntil([&] { return !isViewable(w.panel->baseWidget()); }));
    t->unref();
}
