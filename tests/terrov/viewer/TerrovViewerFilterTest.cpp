// The filter window as a person uses it: Adjust > "filterPanel", a
// condition typed and applied, Close and the window manager's delete, the
// selection through a filter, and the window's life with its viewer.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <Xm/Protocols.h>

#include <string>
#include <vector>

#include <Vk/VkWarningDialog.h>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/ovk/filter/OvkFilterPanel.h"
#include "lib/ovk/filter/OvkSearchCollection.h"
#include "lib/ovk/filter/OvkVarSearch.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/viewer/FilterWindow.h"
#include "tests/terrov/viewer/PickTestFixture.h"

using namespace terrovtest;

namespace {

const char* kView = "color h, colors \"red\" \"blue\", scale 0 5;\nmessage \"h %g\", h;";

// A click can land while a menu that just closed still holds the pointer:
// click until the field has the keyboard.
bool clickToFocus(Widget field)
{
    for (int attempt = 0; attempt < 10 && XmGetFocusWidget(field) != field; ++attempt) {
        ovktest::clickWidget(field);
        ovktest::runUntil([&] { return XmGetFocusWidget(field) == field; }, 1000);
    }
    return XmGetFocusWidget(field) == field;
}

// The panel's condition row of column name.
OvkVarSearch* rowOf(FilterWindow* window, const std::string& name)
{
    OvkSearchCollection* rows = window->filterPanel()->searchCollection();
    for (unsigned i = 0; i < rows->numExps(); i++) {
        auto* row = dynamic_cast<OvkVarSearch*>(rows->exp(i));
        if (row && ovktest::compoundText(row->labelWidget(), XmNlabelString) == name) return row;
    }
    ADD_FAILURE() << "no row " << name;
    return nullptr;
}

// What the window manager sends when its close button is used.
void sendWmDelete(Widget shell)
{
    Display* display = XtDisplay(shell);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = XtWindow(shell);
    event.xclient.message_type = XmInternAtom(display, const_cast<char*>("WM_PROTOCOLS"), False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XmInternAtom(display, const_cast<char*>("WM_DELETE_WINDOW"), False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, XtWindow(shell), False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

class FilterTest : public PickTest {
protected:
    void openFilterWindow()
    {
        chooseMenuItem(_holder, "adjustPane", "filterPanel");
        ASSERT_TRUE(ovktest::runUntil([&] {
            return _viewer->filterWindow() && _viewer->filterWindow()->visible() &&
                   ovktest::isViewable(_viewer->filterWindow()->filterPanel()->baseWidget());
        }));
    }

    // Opens the window and types value into column's row under the
    // operator item; the row, or null after a failure.
    OvkVarSearch* typeCondition(const char* column, const char* operatorItem, const std::string& value)
    {
        openFilterWindow();
        if (!_viewer->filterWindow()) return nullptr;
        OvkVarSearch* row = rowOf(_viewer->filterWindow(), column);
        if (!row) return nullptr;
        ovktest::chooseOption(row->operatorMenu(), row->menuItem(operatorItem));
        if (!clickToFocus(row->valueField())) return nullptr;
        ovktest::typeText(value.c_str());
        return ovktest::runUntil([&] { return ovktest::fieldText(row->valueField()) == value; }) ? row : nullptr;
    }

    // Region i's pixel is not background.
    bool drawn(int i)
    {
        int x, y;
        if (!_user->regionPoint(i, &x, &y)) return false;
        return ovktest::pixelAt(_user->area(), x, y) != 0;
    }

    // Applies the panel, closes its window (which covers the map) and
    // waits for the map to be drawn.
    void apply()
    {
        FilterWindow* window = _viewer->filterWindow();
        unsigned long frames = ex()->getRenderCount();
        ovktest::clickWidget(window->filterPanel()->applyButton());
        ASSERT_TRUE(waitForFrame(ex(), frames));
        ovktest::clickWidget(window->filterPanel()->closeButton());
        ASSERT_TRUE(ovktest::runUntil([&] { return !window->visible(); }));
        frames = ex()->getRenderCount();
        ex()->scheduleRedraw();
        ASSERT_TRUE(waitForFrame(ex(), frames));
    }
};

TEST_F(FilterTest, MenuMakesTheWindowOnceAndCloseHidesIt)
{
    ASSERT_TRUE(openInPickMode(GridMap(), kView));
    EXPECT_FALSE(_viewer->filterWindow());
    openFilterWindow();
    FilterWindow* window = _viewer->filterWindow();
    EXPECT_STREQ(window->name(), "Filter");
    EXPECT_STREQ(window->className(), "FilterWindow");
    EXPECT_TRUE(window->okToQuit());

    ovktest::clickWidget(window->filterPanel()->closeButton());
    ASSERT_TRUE(ovktest::runUntil([&] { return !window->visible(); }));
    openFilterWindow();
    EXPECT_EQ(_viewer->filterWindow(), window);

    // The window manager's delete hides it too; the window stays.
    sendWmDelete(window->baseWidget());
    ASSERT_TRUE(ovktest::runUntil([&] { return !window->visible(); }));
    EXPECT_EQ(_viewer->filterWindow(), window);
}

TEST_F(FilterTest, AppliedConditionHidesRegionsAndAClearedPanelShowsThemAgain)
{
    GridMap map;
    map.nFine = 3;
    map.columns = 3;
    ASSERT_TRUE(openInPickMode(map, kView));
    ASSERT_TRUE(drawn(0) && drawn(1) && drawn(2));
    // Region 0 is selected before the filter.
    ASSERT_TRUE(_user->pointAt(0));
    _user->click(1);
    ASSERT_TRUE(ovktest::runUntil([&] { return _user->selectedName() == "Region 0"; }));
    const void* selected = _viewer->selectedObject();

    OvkVarSearch* h = typeCondition("h", "ovkVarSearchGt", "1");
    ASSERT_TRUE(h);
    apply();
    ASSERT_TRUE(_viewer->filterExp());
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 2u);
    EXPECT_FALSE(drawn(0));
    EXPECT_TRUE(drawn(1) && drawn(2));
    // The selection it removed keeps its object and shows empty labels.
    EXPECT_EQ(_viewer->selectedObject(), selected);
    EXPECT_EQ(_user->selectedName(), "");
    EXPECT_EQ(_user->selectedMessage(), "");

    // The installed expression delivered again changes nothing.
    DvTable* shown = _viewer->activeDataTable();
    DvTable* viewed = _viewer->viewedDataTable();
    OvkFilterPanelPayload again{_viewer->filterExp(), False};
    _viewer->filterWindow()->filterPanel()->callCallbacks(OvkFilterPanel::filterCallback, &again);
    EXPECT_EQ(_viewer->activeDataTable(), shown);
    EXPECT_EQ(_viewer->viewedDataTable(), viewed);

    // A cleared panel lifts the filter: the region and its labels are back.
    openFilterWindow();
    ASSERT_TRUE(clickToFocus(h->valueField()));
    ovktest::typeKey(XK_BackSpace);
    ASSERT_TRUE(ovktest::runUntil([&] { return ovktest::fieldText(h->valueField()).empty(); }));
    apply();
    EXPECT_FALSE(_viewer->filterExp());
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 3u);
    EXPECT_TRUE(drawn(0));
    EXPECT_EQ(_user->selectedName(), "Region 0");
    EXPECT_EQ(_user->selectedMessage(), "h 1");
}

TEST_F(FilterTest, ConfiguredFilterMakesTheWindowWithTheBuild)
{
    ASSERT_TRUE(openInPickMode(GridMap(), "filter h > 1;"));
    ASSERT_TRUE(_viewer->filterWindow());
    EXPECT_TRUE(_viewer->filterExp());
    EXPECT_FALSE(_viewer->filterWindow()->visible());
}

TEST_F(FilterTest, WindowDeletedFirstIsNotDeletedAgain)
{
    ASSERT_TRUE(openInPickMode(GridMap(), kView));
    openFilterWindow();
    // Quitting deletes windows one by one: the filter window may go first.
    delete _viewer->filterWindow();
    EXPECT_FALSE(_viewer->filterWindow());
    openFilterWindow();
    // The viewer's window deletes a filter window that is still there.
    delete _holder;
    _holder = nullptr;
    ovktest::runFor(20);
}

// At the world's continents: a filter, button 3 on Europe, button 2 on the
// sea, then the cleared panel. The whole level comes back with its own
// figures (it used to keep Europe alone, with its countries' densities
// summed).
TEST_F(FilterTest, ClearingTheFilterAfterMovesShowsTheWholeLevel)
{
    ASSERT_TRUE(openWorld());
    _user.reset(new MapUser(_viewer));
    ASSERT_TRUE(_user->pickMode());
    const unsigned countries = _viewer->currentLevel();
    auto upFromTheSea = [&] {
        _user->pointTo(2, 2);
        _user->click(2);
        return ovktest::runUntil([&] { return _viewer->currentLevel() == countries + 1; });
    };
    ASSERT_TRUE(upFromTheSea());
    const unsigned naming = _viewer->settings().getGeoHierarchy()->getDataGfxColumnIndex();
    auto text = [](DvColumn* column, unsigned row) {
        const char* t = column->type()->stringValue(column->datap(row), DV_STRING_PRECISE, nullptr);
        return std::string(t ? t : "");
    };
    // The shown regions' names and densities, one a line.
    auto figures = [&] {
        DvTable* table = _viewer->activeDataTable();
        DvColumn* density = table->column(table->findColumnIndex(DvName("density"), true));
        std::string lines;
        for (unsigned row = 0; row < table->nRows(); row++)
            lines += text(table->column(naming), row) + " " + text(density, row) + "\n";
        return lines;
    };
    // Which regions show at their middles (a region whose middle is sea
    // never does).
    auto drawnRegions = [&] {
        std::vector<bool> shown;
        for (unsigned i = 0; i < _viewer->unfilteredDataTable()->nRows(); i++) shown.push_back(drawn(int(i)));
        return shown;
    };
    const std::string continents = figures();
    const size_t at = continents.find("Europe ");
    ASSERT_NE(at, std::string::npos) << continents;
    const std::string europe = continents.substr(at, continents.find('\n', at) - at + 1);
    const std::vector<bool> whole = drawnRegions();

    OvkVarSearch* continent = typeCondition("continent", "ovkVarSearchContains", "Europe");
    ASSERT_TRUE(continent);
    apply();
    ASSERT_EQ(figures(), europe);

    // Button 3 on Europe, then button 2 on the sea.
    DvTable* level = _viewer->unfilteredDataTable();
    int row = -1;
    for (unsigned r = 0; r < level->nRows(); r++)
        if (text(level->column(naming), r) == "Europe") row = int(r);
    ASSERT_TRUE(_user->pointAt(row));
    _user->click(3);
    ASSERT_TRUE(ovktest::runUntil([&] { return _viewer->currentLevel() == countries; }));
    ASSERT_TRUE(upFromTheSea());
    EXPECT_EQ(figures(), europe);
    std::vector<bool> europeOnly(whole.size(), false);
    europeOnly[row] = true;
    EXPECT_EQ(drawnRegions(), europeOnly);

    openFilterWindow();
    ASSERT_TRUE(clickToFocus(continent->valueField()));
    for (int i = 0; i < 6; i++) ovktest::typeKey(XK_BackSpace);
    ASSERT_TRUE(ovktest::runUntil([&] { return ovktest::fieldText(continent->valueField()).empty(); }));
    apply();
    EXPECT_FALSE(_viewer->filterExp());
    EXPECT_EQ(figures(), continents);
    EXPECT_EQ(drawnRegions(), whole);
}

// A pattern that cannot work is not applied in silence: the warning names
// the row and the reason, and the map stays unfiltered.
TEST_F(FilterTest, PatternThatDoesNotCompileIsReportedAndNotApplied)
{
    GridMap map;
    map.nFine = 3;
    map.columns = 3;
    ASSERT_TRUE(openInPickMode(map, kView));
    ASSERT_TRUE(typeCondition("name", "ovkVarSearchMatches", "[(a"));
    getTheWarningDialog()->unpost();
    ovktest::clickWidget(_viewer->filterWindow()->filterPanel()->applyButton());
    ASSERT_TRUE(ovktest::runUntil([] { return getTheWarningDialog()->isPosted(); }));
    const std::string shown = getTheWarningDialog()->lastMessage();
    getTheWarningDialog()->unpost();
    EXPECT_EQ(shown.rfind("The name row's pattern \"[(a\" cannot be used (Unmatched [", 0), 0u) << shown;
    EXPECT_NE(shown.find("): nothing of that row is applied."), std::string::npos) << shown;
    EXPECT_FALSE(_viewer->filterExp());
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 3u);
    // The window covers the map: closed, every region shows.
    FilterWindow* window = _viewer->filterWindow();
    ovktest::clickWidget(window->filterPanel()->closeButton());
    ASSERT_TRUE(ovktest::runUntil([&] { return !window->visible(); }));
    const unsigned long frames = ex()->getRenderCount();
    ex()->scheduleRedraw();
    ASSERT_TRUE(waitForFrame(ex(), frames));
    EXPECT_TRUE(drawn(0) && drawn(1) && drawn(2));
}
