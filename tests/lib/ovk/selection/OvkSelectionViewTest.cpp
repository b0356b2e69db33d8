// The selection view: texts set directly, the end of a long name kept in
// sight, and both texts composed from a data path.
#include <gtest/gtest.h>

#include <Xm/TextF.h>

#include <cstring>
#include <string>

#include "lib/dv/exps/DvExpList.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyTable.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "lib/dv/types/DvPtrType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/ovk/selection/OvkLabelText.h"
#include "lib/ovk/selection/OvkSelectionView.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/OvkTestTables.h"

using namespace ovktest;

namespace {

// Gives each test its own window and a view attached to that window's form on three sides. Tests
// write through setLabels and read back through name() and message(), which look at the text
// fields themselves, so a pass means the text reached the widgets.
class SelectionViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness = new Harness("selectionWindow", 300, 100);
        view = new OvkSelectionView("selection", harness->form());
        // Attaching both left and right ties the view's width to the form's; the long name test
        // needs a field narrower than its text.
        XtVaSetValues(view->baseWidget(), XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                      XmATTACH_FORM, XmNtopAttachment, XmATTACH_FORM, nullptr);
        view->show();
        harness->show(view->baseWidget());
    }
    void TearDown() override
    {
        // The view goes first, because its widgets were created inside the harness's form.
        delete view;
        delete harness;
    }
    std::string name() { return fieldText(view->nameWidget()); }
    std::string message() { return fieldText(view->valueWidget()); }

    Harness* harness = nullptr;
    OvkSelectionView* view = nullptr;
};

// A hierarchy "World" with the node World/usa/ca, whose data table has the
// key column city and a few more.
struct WorldFixture {
    DvHierarchy* world;
    DvHierarchyTable* ca;
    DvTable* data;
    DvSummaryTable* summary;

    // Builds the hierarchy from the top down. The hierarchy, the data table and the summary table
    // are each given a reference here that the destructor drops; ca is borrowed and must not be
    // used after world has gone.
    WorldFixture()
    {
        world = new DvHierarchy(DvName("World"));
        world->ref();
        DvHierarchyTable* root = DvHierarchyTable::create(DvName(), 2);
        world->setRoot(root);
        // The key type serves only to convert the two strings and to look up the nodes, so its
        // reference is dropped as soon as both nodes exist.
        DvUniqueStringType* keyType = new DvUniqueStringType;
        keyType->ref();
        void* usaKey = nullptr;
        void* caKey = nullptr;
        keyType->setFromString(&usaKey, "usa", 0);
        keyType->setFromString(&caKey, "ca", 0);
        // The root is new and nothing adds children to it by hand, so these two findChild calls
        // are what bring World/usa and then World/usa/ca into being. Each passes a single key,
        // hence the count of 1.
        DvHierarchyTable* usa = root->findChild(&usaKey, 1, keyType, world);
        ca = usa->findChild(&caKey, 1, keyType, world);
        keyType->unref();

        data = newTable();
        data->ref();
        // The order of the columns matters, since the keys below are given as column indices. The
        // other columns test what the message leaves out: "%hidden" has the percent prefix and
        // "address" has a type without a text form. The missing pop in row 1 must show as "?".
        addUniqueStringColumn(data, "city", {std::string("sf"), std::string("la")});
        addIntColumn(data, "zip", {94000, 90000});
        addIntColumn(data, "%hidden", {1, 2});
        addIntColumn(data, "pop", {800, std::nullopt});
        addZeroColumn(data, "address", new DvPtrType, 2);
        // Columns 0 and 1, city and zip, so row 0 is named "sf 94,000".
        unsigned keys[] = {0, 1};
        data->setKeys(keys, 2, nullptr);

        summary = DvSummaryTable::create(DvName(), 2);
        summary->ref();
        addIntColumn(summary, "total", {1234});
    }
    ~WorldFixture()
    {
        summary->unref();
        data->unref();
        world->unref();
    }
    // Lists the entries from the outside in: hierarchy, hierarchy table, table, row. The same ca
    // node leads to the data and to the summary table, so the cases differ only in the last two
    // entries.
    DvPath* path(DvTable* table, unsigned row)
    {
        DvPath* p = new DvPath(4);
        p->addEntry(world);
        p->addEntry(ca);
        p->addEntry(table);
        p->addEntry(new DvTableRowPathEntry(row));
        return p;
    }
};

// Nothing is put into the expression list, so the message reads just as its text.
DvMessage* fixedMessage(const char* text) { return new DvMessage(text, new DvExpList(1)); }

}  // namespace

TEST_F(SelectionViewTest, TextsAreShownAndNullEmptiesBothFields)
{
    EXPECT_STREQ(view->className(), "OvkSelectionView");
    EXPECT_EQ(compoundText(view->titleWidget(), XmNlabelString), "selectionLabel");
    view->setLabels("Ohio", "pop 11000000");
    EXPECT_EQ(name(), "Ohio");
    EXPECT_EQ(message(), "pop 11000000");
    view->setLabels(static_cast<const char*>(nullptr), nullptr);
    EXPECT_EQ(name(), "");
    EXPECT_EQ(message(), "");
    // Both fields are filled again first, as the null texts above had already emptied them and the
    // check after clearLabels would prove nothing.
    view->setLabels("a", "b");
    view->clearLabels();
    EXPECT_EQ(name() + message(), "");
    view->setTitle("Pointer is over:");
    EXPECT_EQ(compoundText(view->titleWidget(), XmNlabelString), "Pointer is over:");
    // The read-only background comes from "readOnlyBackground".
    Pixel background = 0;
    XtVaGetValues(view->nameWidget(), XmNbackground, &background, nullptr);
    // A pixel value depends on the display's colormap, so it is turned into RGB before it is
    // compared.
    EXPECT_EQ(rgbOf(view->nameWidget(), background), 0xE0E0E0UL);
}

TEST_F(SelectionViewTest, LongNameShowsItsEnd)
{
    std::string longName = "World:North America:United States of America:California:";
    longName += "San Francisco Bay Area:Alameda County:Berkeley";
    view->setLabels(longName.c_str(), "");
    runFor(100);
    Widget field = view->nameWidget();
    // The cursor stands behind the last character. The checks that follow measure where both ends
    // of the text lie: the end no further right than the field's width, the start left of its
    // edge.
    EXPECT_EQ(XmTextFieldGetInsertionPosition(field), static_cast<XmTextPosition>(longName.size()));
    Position x = 0, y = 0;
    Dimension width = 0;
    XtVaGetValues(field, XmNwidth, &width, nullptr);
    EXPECT_TRUE(XmTextFieldPosToXY(field, static_cast<XmTextPosition>(longName.size()), &x, &y));
    EXPECT_LE(x, static_cast<Position>(width));
    XmTextFieldPosToXY(field, 0, &x, &y);
    EXPECT_LT(x, 0);  // the beginning scrolled out of sight
}

TEST_F(SelectionViewTest, ALongMessageIsCutBetweenCharacters)
{
    // The limit falls inside the two bytes of the o circumflex: it goes.
    const std::string start(OvkSelectionView::kMaxText - 1, 'a');
    // In UTF-8 the o circumflex is the two bytes C3 B4. After kMaxText - 1 letters only C3 would
    // still fit, and half a character is no valid text, so the result is one byte shorter than the
    // limit. The name has the same character and must come through whole.
    view->setLabels("C\xC3\xB4te d'Ivoire", (start + "\xC3\xB4te").c_str());
    EXPECT_EQ(name(), "C\xC3\xB4te d'Ivoire");
    EXPECT_EQ(message(), start);
}

TEST_F(SelectionViewTest, ComposesNameAndMessageFromAPath)
{
    WorldFixture world;
    DvMessage* rowMessage = fixedMessage("row message");
    DvMessage* summaryMessage = fixedMessage("summary message");
    // The same two messages are passed in several cases, so the test holds a reference to each
    // until the end.
    rowMessage->ref();
    summaryMessage->ref();

    // Each name is followed by a colon, the last one too, so a row's keys can be put straight
    // behind it: "World:usa:ca:" and "sf 94,000".
    EXPECT_EQ(OvkSelectionView::getHierarchyTableString(world.world, world.ca), "World:usa:ca:");

    struct Case {
        DvTable* table;
        unsigned row;
        DvMessage* tableMessage;
        DvMessage* summaryMessage;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        // Keys joined by a blank; columns without '%' and with a text form.
        {world.data, 0, nullptr, nullptr, "World:usa:ca:sf 94,000", "city sf, zip 94,000, pop 800"},
        {world.data, 1, nullptr, nullptr, "World:usa:ca:la 90,000", "city la, zip 90,000, pop ?"},
        {world.data, 0, rowMessage, summaryMessage, "World:usa:ca:sf 94,000", "row message"},
        // Summary rows leave the name alone and prefer the summary message.
        {world.summary, 0, rowMessage, summaryMessage, "World:usa:ca:", "summary message"},
        {world.summary, 0, rowMessage, nullptr, "World:usa:ca:", "row message"},
        {world.summary, 0, nullptr, nullptr, "World:usa:ca:", "total 1,234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DvPath* path = world.path(c.table, c.row);
        view->setLabels(path, c.tableMessage, c.summaryMessage);
        EXPECT_EQ(name(), c.name);
        EXPECT_EQ(message(), c.message);
    }
    // A table without keys leaves the hierarchy table's name.
    world.data->setKeys(nullptr);
    view->setLabels(world.path(world.data, 0), nullptr, nullptr);
    EXPECT_EQ(name(), "World:usa:ca:");
    view->setLabels(static_cast<DvPath*>(nullptr), nullptr, nullptr);
    EXPECT_EQ(name() + message(), "");
    rowMessage->unref();
    summaryMessage->unref();
}

TEST(OvkSelectionViewDeathTest, HierarchyTableWithoutHierarchyIsABrokenInvariant)
{
    DvHierarchyTable* table = DvHierarchyTable::create(DvName(), 2);
    table->ref();
    // The statement runs in a child process, so the table is still alive here and its reference
    // must be dropped as usual. The pattern only has to occur somewhere in the child's error
    // output.
    EXPECT_DEATH(OvkSelectionView::getHierarchyTableString(nullptr, table), "h");
    table->unref();
}

TEST(OvkLabelText, LooksLikeABoldLabelAndShowsItsValue)
{
    Harness h("labelTextWindow", 200, 60);
    OvkLabelText* text = new OvkLabelText("labelText", h.form());
    EXPECT_STREQ(text->className(), "OvkLabelText");
    text->setColumns(7);
    text->setValue("12.5");
    text->show();
    h.show(text->baseWidget());
    EXPECT_EQ(fieldText(text->baseWidget()), "12.5");
    short columns = 0;
    // Starts as True, so the check below can pass only if the resource was really read.
    Boolean editable = True;
    XtVaGetValues(text->baseWidget(), XmNcolumns, &columns, XmNeditable, &editable, nullptr);
    EXPECT_EQ(columns, 7);
    EXPECT_FALSE(editable);
    EXPECT_EQ(pixelAt(text->baseWidget(), 1, 1), 0x336699UL);  // "basicBackground"
    // The harness is a local and lives until the end of the test, so the text inside its form is
    // deleted by hand before that.
    delete text;
}
