// The search rows' conditions, checked by their trees and by the rows they
// keep of a small table with nulls.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

#include "Vk/VkResource.h"
#include "Vk/VkWarningDialog.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/ovk/filter/OvkKeySelectionSearch.h"
#include "lib/ovk/filter/OvkSearchCollection.h"
#include "lib/ovk/filter/OvkVarSearch.h"
#include "tests/lib/ovk/OvkTestExps.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/OvkTestTables.h"

using namespace ovktest;
using Rows = std::vector<unsigned>;

namespace {

// name (text), pop (int), colour (key index into red, green, blue).
DvTable* fixtureTable()
{
    DvTable* t = newTable();
    // The caller owns this reference; TearDown gives it back with unref().
    t->ref();
    // Expected rows in the tests are positions in these lists, so a value inserted in the middle
    // shifts them. Row 4 is null in both name and pop: a comparison on either column drops it,
    // while ISNULL or no condition at all keeps it.
    addStringColumn(t, "name", {std::string("Abc"), std::string("xaby"), std::string("a1.txt"),
                                std::string("b.txt"), std::nullopt, std::string("a*b"),
                                std::string("aXc"), std::string("ax?")});
    addIntColumn(t, "pop", {1, 5, 10, 15, std::nullopt, 10, 2, 11});
    DvTable* keys = newTable(1);
    addUniqueStringColumn(keys, "colourName", {std::string("red"), std::string("green"), std::string("blue")});
    DvKeyIndexType* colour = new DvKeyIndexType(keys, "colour");
    addZeroColumn(t, "colour", colour, 8);
    const int colours[] = {0, 1, 2, 0, 1, 2, 0, 1};
    // Column 2 is colour, added after name and pop. Its cells hold positions in the keys table and
    // not texts, so rows 1, 4 and 7 are green. Row 4 has a colour although its name and pop are
    // null.
    for (unsigned r = 0; r < 8; ++r) colour->setFromInt(t->column(2)->datap(r), colours[r]);
    return t;
}

// Gives each test a window, the small table and search rows made on demand. Whatever is put in
// rows is deleted by TearDown, so a test that makes its own list or collection pushes it there and
// must not delete it too.
class SearchRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness = new Harness("searchRowWindow", 700, 200);
        table = fixtureTable();
    }
    void TearDown() override
    {
        // The rows go first, while the table whose column types they were given and the window
        // they were built in still exist.
        for (OvkSearchExp* row : rows) delete row;
        table->unref();
        getTheWarningDialog()->unpost();
        delete harness;
    }
    OvkVarSearch* row(const char* column)
    {
        OvkVarSearch* r = new OvkVarSearch("varSearchEntry", harness->form());
        // getExp() asserts that a search state is present, so each row gets one before a test can
        // ask it for a condition.
        r->setSearchState(&state);
        DvColumn* c = table->findColumn(DvName(column), 1);
        // This may happen once per row: a second setInfo() breaks an assertion, so a test that
        // needs another column makes another row.
        r->setInfo(column, c->type());
        r->show();
        rows.push_back(r);
        return r;
    }
    void setText(OvkVarSearch* r, const char* text)
    {
        XmTextFieldSetString(r->valueField(), const_cast<char*>(text));
    }
    // Returns the posted warning's text, or an empty string when none is posted, and takes the
    // dialog down. Reading therefore uses the warning up: a second call gives an empty string
    // unless something was posted in between.
    std::string warning()
    {
        VkWarningDialog* d = getTheWarningDialog();
        std::string text = d->isPosted() ? d->lastMessage() : "";
        d->unpost();
        return text;
    }

    // Rows receive the address of this state, so a change made after a row exists still reaches
    // it. StringRowsCompareInLowerCase turns ignoreCase off that way.
    OvkSearchState state{True, DV_NULLS_NULL};
    Harness* harness = nullptr;
    DvTable* table = nullptr;
    std::vector<OvkSearchExp*> rows;
};

using Op = void (OvkVarSearch::*)(Widget, XtPointer);

}  // namespace

TEST_F(SearchRowTest, NumberRowsParseTheValueAndWarnAboutTheRest)
{
    struct Case {
        Op op;
        const char* text;
        const char* tree;
        Rows kept;
        bool warns;
    };
    // The tree "-" stands for no condition, which keeps all eight rows. With ">= 10" the pops 10,
    // 15, 10 and 11 pass, which are rows 2, 3, 5 and 7. The null in row 4 passes no comparison,
    // not even "!= 10". "10 x" still filters by the 10 it starts with but warns, "x" warns and
    // filters nothing, and an empty field does neither.
    const Case cases[] = {
        {&OvkVarSearch::setCompareGe, " 10 ", "pop >= 10.00", {2, 3, 5, 7}, false},
        {&OvkVarSearch::setCompareGe, "10 x", "pop >= 10.00", {2, 3, 5, 7}, true},
        {&OvkVarSearch::setCompareGe, "x", "-", {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {&OvkVarSearch::setCompareLt, "2", "pop < 2.00", {0}, false},
        {&OvkVarSearch::setCompareNe, "10", "pop != 10.00", {0, 1, 3, 6, 7}, false},
        {&OvkVarSearch::setCompareEq, "1e1", "pop = 10.00", {2, 5}, false},
        {&OvkVarSearch::setIsNull, "ignored", "ISNULL(pop)", {4}, false},
        {&OvkVarSearch::setCompareLe, "", "-", {0, 1, 2, 3, 4, 5, 6, 7}, false},
    };
    // One row serves all the cases, so each case has to set both the operator and the text;
    // otherwise it would inherit them from the case before.
    OvkVarSearch* pop = row("pop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        (pop->*c.op)(nullptr, nullptr);
        setText(pop, c.text);
        DvExp* exp = pop->getExp();
        EXPECT_EQ(describe(exp), c.tree);
        EXPECT_EQ(keptRows(table, exp), c.kept);
        // Reading the warning also unposts it, so a case that warns cannot make the next one look
        // as if it had.
        EXPECT_EQ(!warning().empty(), c.warns);
    }
}

TEST_F(SearchRowTest, BadNumberWarningNamesBothTextsFromTheResourceTemplate)
{
    OvkVarSearch* pop = row("pop");
    pop->setCompareGt(nullptr, nullptr);
    setText(pop, "  12abc ");
    DvExp* exp = pop->getExp();
    EXPECT_EQ(describe(exp), "pop > 12.00");
    keptRows(table, exp);
    // The leading blanks are gone from the quoted value but the trailing one stays. Reading stops
    // after 12, so the unread rest is "abc " with its blank.
    EXPECT_EQ(warning(), "The value \"12abc \" is not a number; \"abc \" was not read.");
    // A resource text is a template: only its "%s" take values.
    XrmDatabase db = XtScreenDatabase(XtScreen(pop->baseWidget()));
    // The test does not take this line out of the database again, which is why the stock wording
    // is checked before it. The odd "%n", "%d" and "%x" must come through unchanged, while the two
    // "%s" take the value and the unread rest in that order.
    XrmPutLineResource(&db, "OvkTest.ovkVarSearchBadNumber: %n%d %s / %s %x");
    keptRows(table, pop->getExp());
    EXPECT_EQ(warning(), "%n%d 12abc  / abc  %x");
}

TEST_F(SearchRowTest, StringRowsCompareInLowerCase)
{
    struct Case {
        Op op;
        const char* text;
        const char* tree;
        Rows kept;
    };
    // The typed text is lowered as well as the column, so "Ab" finds both "Abc" and "xaby". Under
    // Contains a "?" is an ordinary character and finds just "ax?" in row 7, while under Matches
    // it stands for one character. A text that is only "*" or "?" also gains a NOT ISNULL part,
    // but "x?" does not.
    const Case cases[] = {
        {&OvkVarSearch::setContains, "Ab", "lower(name) contains 'ab'", {0, 1}},
        {&OvkVarSearch::setEquals, "ABC", "lower(name) = 'abc'", {0}},
        {&OvkVarSearch::setMatches, "a*.txt", "lower(name) matches '^a.*\\.txt$'", {2}},
        {&OvkVarSearch::setMatches, "a?c", "lower(name) matches '^a.c$'", {0, 6}},
        {&OvkVarSearch::setMatches, "a\\*b", "lower(name) matches '^a\\*b$'", {5}},
        {&OvkVarSearch::setMatches, "*",
         "(lower(name) matches '^.*$') AND (NOT ISNULL(lower(name)))", {0, 1, 2, 3, 5, 6, 7}},
        {&OvkVarSearch::setContains, "?", "(lower(name) contains '?') AND (NOT ISNULL(lower(name)))", {7}},
        {&OvkVarSearch::setContains, "x?", "lower(name) contains 'x?'", {7}},
        {&OvkVarSearch::setIsNull, "", "ISNULL(name)", {4}},
    };
    OvkVarSearch* name = row("name");
    EXPECT_EQ(name->getOperator(), OvkVarSearch::CONTAINS);  // strings start on Contains
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        (name->*c.op)(nullptr, nullptr);
        setText(name, c.text);
        DvExp* exp = name->getExp();
        EXPECT_EQ(describe(exp), c.tree);
        EXPECT_EQ(keptRows(table, exp), c.kept);
        EXPECT_EQ(warning(), "");
    }
    // Case kept when asked: "Ab" then misses both rows.
    state.ignoreCase = False;
    name->setContains(nullptr, nullptr);
    setText(name, "Ab");
    // Row 0 holds "Abc", which contains "Ab" as typed; row 1 holds "xaby" and drops out. The
    // braces make a list with the single row number 0, where parentheses would make an empty list.
    EXPECT_EQ(keptRows(table, name->getExp()), Rows{0});
}

// A pattern that does not compile is named with its row and the reason,
// and nothing of its line applies, whichever part of the line it is.
TEST_F(SearchRowTest, BadPatternIsReportedAndItsLineGivesNothing)
{
    OvkVarSearch* name = row("name");
    OvkVarSearch* next = nullptr;
    struct Case {
        const char* what;
        const char* first;
        const char* second;  // null: no continuation
        // Tells which of the two rows uses Matches and so has its text compiled as a pattern. The
        // other row uses Contains, for which "b" is plain text.
        bool matchesFirst;
    } cases[] = {
        {"alone", "[(a", nullptr, true},
        {"before a continuation", "[(a", "b", true},
        {"in the continuation", "b", "[(a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // clear() empties the value and drops the continuation but leaves the operator alone, so
        // the operator is chosen again for each case.
        name->clear();
        if (c.matchesFirst) name->setMatches(nullptr, nullptr);
        else name->setContains(nullptr, nullptr);
        setText(name, c.first);
        if (c.second) {
            name->setOr(nullptr, nullptr);
            next = name->subSearch();
            ASSERT_TRUE(next);
            if (c.matchesFirst) next->setContains(nullptr, nullptr);
            else next->setMatches(nullptr, nullptr);
            setText(next, c.second);
        }
        // The plain "b" would be a valid condition by itself, yet the bad pattern on the same line
        // cancels it, whether it stands before or after.
        EXPECT_EQ(name->getExp(), nullptr);
        // Kept in a variable because warning() unposts the dialog; the three searches below need
        // the same text.
        const std::string shown = warning();
        EXPECT_NE(shown.find("The name row's pattern \"[(a\" cannot be used ("), std::string::npos) << shown;
        EXPECT_NE(shown.find("(Unmatched ["), std::string::npos) << shown;  // the library's reason
        EXPECT_NE(shown.find("): nothing of that row is applied."), std::string::npos) << shown;
    }
    // The resource text is a template too.
    name->clear();
    name->setMatches(nullptr, nullptr);
    setText(name, "[(a");
    XrmDatabase db = XtScreenDatabase(XtScreen(name->baseWidget()));
    XrmPutLineResource(&db, "OvkTest.ovkVarSearchBadPattern: %n%d %s|%s");
    EXPECT_EQ(name->getExp(), nullptr);
    // The two "%s" take the row's name and the pattern. The stock text has a third place, for the
    // library's reason; this template has none, so the reason is left out.
    EXPECT_EQ(warning(), "%n%d name|[(a");
    // A pattern that compiles again gives its condition and no warning.
    setText(name, "a*");
    EXPECT_EQ(describeOnce(name->getExp()), "lower(name) matches '^a.*$'");
    EXPECT_EQ(warning(), "");
}

// The translation needs no window or row. "*" becomes ".*", "?" becomes ".", and a dot is escaped
// so that it matches only a dot. A star typed after a backslash stays a literal star. The "^" and
// "$" make the pattern cover the whole value, so "a?c" does not match "xabc", and an empty text
// matches just an empty value.
TEST(OvkVarSearch, PatternTranslation)
{
    struct Case {
        const char* text;
        const char* pattern;
    };
    for (Case c : {Case{"a*.txt", "^a.*\\.txt$"}, Case{"a?c", "^a.c$"}, Case{"a\\*b", "^a\\*b$"},
                   Case{"*", "^.*$"}, Case{"end\\", "^end\\$"}, Case{"", "^$"}}) {
        EXPECT_EQ(OvkVarSearch::translatePattern(c.text), c.pattern) << c.text;
    }
}

TEST_F(SearchRowTest, ContinuationsJoinByOneKindOnly)
{
    OvkVarSearch* pop = row("pop");
    pop->setCompareGt(nullptr, nullptr);
    setText(pop, "10");
    pop->setOr(nullptr, nullptr);
    // This pointer is used to the end of the test, also after clear(): a dropped continuation is
    // hidden, not destroyed.
    OvkVarSearch* next = pop->subSearch();
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(XtName(next->baseWidget()), "ovkSubSearch");
    EXPECT_FALSE(XtIsManaged(next->labelWidget()));
    next->setCompareLt(nullptr, nullptr);
    setText(next, "2");
    DvExp* exp = pop->getExp();
    EXPECT_EQ(describe(exp), "(pop > 10.00) OR (pop < 2.00)");
    // Pops 15 and 11 pass the first part and 1 passes the second; the 2 in row 6 is not below 2.
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(keptRows(table, exp), (Rows{0, 3, 7}));
    // In an Or chain the continuation offers Or but no And.
    EXPECT_FALSE(XtIsManaged(next->menuItem("ovkVarSearchAnd")));
    EXPECT_TRUE(XtIsManaged(next->menuItem("ovkVarSearchOr")));
    // A continuation without a value gives this row's condition alone.
    setText(next, "");
    EXPECT_EQ(describeOnce(pop->getExp()), "pop > 10.00");

    // A third row that chose Or is reset when the chain becomes an And chain.
    setText(next, "2");
    // This opens a third row below next. Switching pop to And must then undo the choice, or one
    // chain would mix And with Or.
    next->setOr(nullptr, nullptr);
    EXPECT_EQ(next->getAndOrType(), OvkVarSearch::OR);
    pop->setAnd(nullptr, nullptr);
    EXPECT_EQ(next->getAndOrType(), OvkVarSearch::NONE);
    EXPECT_FALSE(next->subSearch()->isShown());
    EXPECT_EQ(describeOnce(pop->getExp()), "(pop > 10.00) AND (pop < 2.00)");
    EXPECT_TRUE(XtIsManaged(next->menuItem("ovkVarSearchAnd")));
    EXPECT_FALSE(XtIsManaged(next->menuItem("ovkVarSearchOr")));

    // Clearing empties the value and drops the continuation; the operator stays.
    pop->clear();
    EXPECT_EQ(fieldText(pop->valueField()), "");
    EXPECT_EQ(pop->getAndOrType(), OvkVarSearch::NONE);
    EXPECT_FALSE(next->isShown());
    EXPECT_EQ(pop->getOperator(), OvkVarSearch::GT);
    // The operator that stayed behind gives no condition without a value.
    EXPECT_EQ(pop->getExp(), nullptr);
}

TEST_F(SearchRowTest, KeyColumnsChooseAValueAndIgnoredGivesNothing)
{
    OvkVarSearch* colour = row("colour");
    EXPECT_FALSE(XtIsManaged(colour->valueField()));
    // There is one item per key, in key order; "<Ignored>" is not counted among them. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(colour->indexItems().size(), 3u);
    EXPECT_EQ(compoundText(colour->indexItems()[1], XmNlabelString), "green");
    EXPECT_FALSE(XtIsSensitive(colour->menuItem("ovkVarSearchContains")));
    EXPECT_TRUE(XtIsSensitive(colour->menuItem("ovkVarSearchGt")));
    // "<Ignored>" gives nothing, whatever the continuation holds.
    colour->setOr(nullptr, nullptr);
    // The choice is made by setting the option menu's history, which is what getExp() goes by; no
    // button is pressed. Item 2 is blue.
    XtVaSetValues(colour->subSearch()->valueMenu(), XmNmenuHistory, colour->subSearch()->indexItems()[2],
                  nullptr);
    EXPECT_EQ(colour->getExp(), nullptr);
    XtVaSetValues(colour->valueMenu(), XmNmenuHistory, colour->indexItems()[1], nullptr);
    DvExp* exp = colour->getExp();
    EXPECT_EQ(describe(exp), "(colour = 1) OR (colour = 2)");
    // Key 1 is in rows 1, 4 and 7 and key 2 in rows 2 and 5.
    EXPECT_EQ(keptRows(table, exp), (Rows{1, 2, 4, 5, 7}));
}

TEST_F(SearchRowTest, ValueListsOrTheirSelectedValues)
{
    DvTable* values = newTable();
    values->ref();
    addUniqueStringColumn(values, "c", {std::string("a"), std::string("b"), std::string("c"),
                                        std::string("d"), std::string("e")});
    OvkKeySelectionSearch* list = new OvkKeySelectionSearch("keyFilter", harness->form());
    rows.push_back(list);
    list->setSearchState(&state);
    list->setKeyColumn(values->column(0));
    EXPECT_EQ(compoundText(list->nameLabel(), XmNlabelString), "c");
    EXPECT_EQ(list->getExp(), nullptr);
    // Motif counts list positions from 1, so these are "a" and "b", in table rows 0 and 1. False
    // means that the selection callbacks are not called.
    XmListSelectPos(list->list(), 1, False);
    XmListSelectPos(list->list(), 2, False);
    DvExp* exp = list->getExp();
    // The value selected further down the list comes first in the tree. This does not affect which
    // rows are kept, but the text compared here depends on it.
    EXPECT_EQ(describe(exp), "(c = 'b') OR (c = 'a')");
    EXPECT_EQ(keptRows(values, exp), (Rows{0, 1}));
    list->setAll(nullptr, nullptr);
    int selected = 0;
    XtVaGetValues(list->list(), XmNselectedItemCount, &selected, nullptr);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(list->getExp(), nullptr);  // everything chosen filters nothing
    list->clearAll(nullptr, nullptr);
    // An empty selection and a full one end alike: neither gives a condition.
    EXPECT_EQ(list->getExp(), nullptr);
    values->unref();
}

TEST_F(SearchRowTest, CollectionAndsTheRowsThatHaveConditions)
{
    OvkSearchCollection* collection = new OvkSearchCollection("varFilters", harness->form());
    collection->setSearchState(&state);
    rows.push_back(collection);
    OvkVarSearch* a = row("pop");
    OvkVarSearch* b = row("name");
    OvkVarSearch* c = row("pop");
    for (OvkVarSearch* r : {a, b, c}) collection->addExp(r);
    a->setCompareGt(nullptr, nullptr);
    setText(a, "1");
    c->setCompareLt(nullptr, nullptr);
    setText(c, "11");
    DvExp* exp = collection->getExp();
    // Row b was added but has no text, so it leaves no trace in the tree. Pops 5, 10, 10 and 2 lie
    // strictly between 1 and 11, which are rows 1, 2, 5 and 6.
    EXPECT_EQ(describe(exp), "(pop > 1.00) AND (pop < 11.00)");
    EXPECT_EQ(keptRows(table, exp), (Rows{1, 2, 5, 6}));
    collection->clear();
    EXPECT_EQ(collection->getExp(), nullptr);
}

TEST(OvkSearchCollection, RoomGrowsByFiveThenDoubles)
{
    Harness h("collectionWindow", 200, 100);
    OvkSearchCollection* collection = new OvkSearchCollection("varFilters", h.form());
    // Null entries are enough because only the count is looked at; no condition is ever asked of
    // this collection.
    std::vector<OvkSearchExp*> fake(12, nullptr);
    for (int i = 0; i < 12; ++i) collection->addExp(fake[static_cast<size_t>(i)]);
    EXPECT_EQ(collection->numExps(), 12u);
    OvkSearchCollection* reserved = new OvkSearchCollection("reserved", h.form());
    // This makes room but adds no entries: four additions later the count is 4, not 7, and the
    // fourth goes beyond the room asked for.
    reserved->setNumExps(3);
    for (int i = 0; i < 4; ++i) reserved->addExp(nullptr);
    EXPECT_EQ(reserved->numExps(), 4u);
    delete reserved;
    delete collection;
}

TEST(OvkVarSearchDeathTest, RowIsSetOnceAndNeedsItsState)
{
    Harness h("deathRowWindow", 200, 100);
    DvTable* t = newTable();
    t->ref();
    addIntColumn(t, "pop", {1});
    OvkVarSearch row("varSearchEntry", h.form());
    // The dying statement runs in a child process, so row is still intact here and the setInfo()
    // below is its first. The second argument is searched for in what the child prints.
    EXPECT_DEATH(row.getExp(), "_searchState");
    row.setInfo("pop", t->column(0)->type());
    EXPECT_DEATH(row.setInfo("pop", t->column(0)->type()), "!_leftExp");
    t->unref();
}
