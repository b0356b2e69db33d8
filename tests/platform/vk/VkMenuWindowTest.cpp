// A menu window driven by synthetic clicks: actions, toggles, deactivated
// items, radio panes, option menus and the Help pane.
#include <gtest/gtest.h>

#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#include "Vk/VkApp.h"
#include "Vk/VkHelpPane.h"
#include "Vk/VkInfoDialog.h"
#include "Vk/VkMenuAction.h"
#include "Vk/VkMenuBar.h"
#include "Vk/VkMenuToggle.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkOptionMenu.h"
#include "Vk/VkRadioSubMenu.h"
#include "Vk/VkSubMenu.h"
#include "Vk/VkWindow.h"
#include "VkTestSupport.h"

namespace {

// Records what the menu callbacks were given. The fixture passes its address as client data when
// it builds the menu, the clicks made by choose() run the callbacks, and the tests compare the
// record with what they expect.
struct Calls {
    std::vector<std::string> log;
    // Holds an entry for each toggle callback only, so its indexes do not match those of log.
    std::vector<int> toggleStates;
};

void actionCB(Widget w, XtPointer clientData, XtPointer)
{
    // The widget carries the name that was given to addAction, so the log shows which item ran.
    static_cast<Calls*>(clientData)->log.push_back(XtName(w));
}

void toggleCB(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* calls = static_cast<Calls*>(clientData);
    calls->log.push_back(XtName(w));
    // The state comes from the call data, not from the menu object, so it is what Motif reported
    // at the moment of the change.
    calls->toggleStates.push_back(static_cast<XmToggleButtonCallbackStruct*>(callData)->set);
}

// Opens a pane by clicking its cascade button and chooses one of its items.
void choose(VkSubMenu* pane, VkMenuItem* item)
{
    // A pane has two widgets: baseWidget() is the cascade button in the bar, and menuWidget() is
    // the pane that drops down.
    clickWidget(pane->baseWidget());
    ASSERT_TRUE(runUntil([&] { return isViewable(item->baseWidget()); }));
    clickWidget(item->baseWidget());
    // The pane closes after a click on a deactivated item too, so the wait holds for all items. A
    // failed ASSERT in this helper leaves only the helper, and the test goes on with the failure
    // recorded.
    ASSERT_TRUE(runUntil([&] { return !isViewable(pane->menuWidget()); }));
    // Lets the remaining events run, so that a callback which should not have come would be in the
    // log before the test looks.
    ASSERT_TRUE(runIdle());
}

// Builds one bar with an ordinary pane and a radio pane before the window is shown. The window is
// deleted in TearDown, while calls is still alive, so the client data stays valid for as long as
// the items exist.
class VkMenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        window = new VkWindow("menuWindow");
        file = window->addMenuPane("filePane");
        open = file->addAction("openButton", actionCB, &calls);
        // A separator is an item like the others: it is the reason this pane counts four.
        file->addSeparator();
        toggle = file->addToggle("showButton", toggleCB, &calls);
        dead = file->addAction("deadButton", actionCB, &calls);
        dead->deactivate();
        radio = window->addRadioMenuPane("modePane");
        // The last argument is the initial state, so modeA starts set and modeB does not.
        modeA = radio->addToggle("modeA", toggleCB, &calls, 1);
        modeB = radio->addToggle("modeB", toggleCB, &calls);
        XtVaSetValues(window->baseWidget(), XmNwidth, 400, XmNheight, 200, nullptr);
        window->show();
        // Waits for the cascade button itself, since that is the first thing choose() clicks.
        ASSERT_TRUE(runUntil([&] { return isViewable(file->baseWidget()); }));
    }
    void TearDown() override { delete window; }

    Calls calls;
    VkWindow* window = nullptr;
    VkSubMenu* file = nullptr;
    VkMenuAction* open = nullptr;
    VkMenuToggle* toggle = nullptr;
    VkMenuAction* dead = nullptr;
    VkRadioSubMenu* radio = nullptr;
    VkMenuToggle* modeA = nullptr;
    VkMenuToggle* modeB = nullptr;
};

// The toggle starts off, so one click must report 1. After two choices the log holds two names,
// and it must still hold two after the deactivated item is clicked.
TEST_F(VkMenuWindowTest, ActionsAndTogglesRunTheirCallbacksWithClientData)
{
    choose(file, open);
    ASSERT_EQ(calls.log, std::vector<std::string>{"openButton"});
    choose(file, toggle);
    ASSERT_EQ(calls.log.size(), 2u);
    EXPECT_EQ(calls.log[1], "showButton");
    EXPECT_EQ(calls.toggleStates, std::vector<int>{1});
    EXPECT_TRUE(toggle->getState());
    // A deactivated item does nothing when chosen.
    choose(file, dead);
    EXPECT_EQ(calls.log.size(), 2u);
}

// setVisualState changes what is shown without running the callback, so the log stays empty
// through both changes. setStateAndNotify runs it, which leaves exactly one recorded state.
TEST_F(VkMenuWindowTest, SetVisualStateChangesTheToggleSilently)
{
    toggle->setVisualState(True);
    EXPECT_TRUE(toggle->getState());
    toggle->setVisualState(False);
    EXPECT_FALSE(toggle->getState());
    EXPECT_TRUE(calls.log.empty());
    toggle->setStateAndNotify(True);
    EXPECT_EQ(calls.toggleStates, std::vector<int>{1});
}

// Only modeB is clicked; that modeA goes off is the work of the radio pane.
TEST_F(VkMenuWindowTest, RadioPaneKeepsOneToggleSet)
{
    EXPECT_TRUE(modeA->getState());
    choose(radio, modeB);
    EXPECT_TRUE(modeB->getState());
    EXPECT_FALSE(modeA->getState());
}

TEST_F(VkMenuWindowTest, PanesStayLeftOfTheHelpPaneAndLabelsComeFromResources)
{
    VkMenuBar* bar = window->menu();
    ASSERT_NE(bar->helpPane(), nullptr);
    EXPECT_EQ(bar->getItemPosition(file), 0);
    EXPECT_EQ(bar->getItemPosition(radio), 1);
    // The Help pane exists without having been added here, and it keeps the last place although
    // the other panes came after the window was made.
    EXPECT_EQ(bar->getItemPosition(bar->helpPane()), 2);
    EXPECT_EQ(compoundText(file->baseWidget(), XmNlabelString), "File");
    EXPECT_EQ(compoundText(open->baseWidget(), XmNlabelString), "Open...");
    EXPECT_EQ(compoundText(bar->helpPane()->baseWidget(), XmNlabelString), "Help");
    EXPECT_EQ(bar->findNamedItem("modeB"), modeB);
    Widget helpWidget = nullptr;
    // Motif puts the cascade button named by this resource at the far end of the bar, so the order
    // of the items alone would not be enough.
    XtVaGetValues(bar->baseWidget(), XmNmenuHelpWidget, &helpWidget, nullptr);
    EXPECT_EQ(helpWidget, bar->helpPane()->baseWidget());
}

TEST_F(VkMenuWindowTest, HelpEntriesAndTheProductDialogShowTheirLabels)
{
    VkHelpPane* help = window->menu()->helpPane();
    VkMenuAction* manual = help->addAction("ovkManualButton", actionCB, &calls);
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"clickForHelp", "Click for Help"},  {"overview", "Overview"},
        {"index", "Index"},                  {"keysAndShortcuts", "Keys and Shortcuts"},
        {"productInfo", "Product Information"}, {"ovkManualButton", "User Guide"}};
    // The pairs join an item's name, which is the key in the resources, to the label it must show.
    // The appended manual item goes through the same check.
    for (const auto& entry : labels) {
        VkComponent* item = help->findNamedItem(entry.first.c_str());
        ASSERT_NE(item, nullptr) << entry.first;
        EXPECT_EQ(compoundText(item->baseWidget(), XmNlabelString), entry.second) << entry.first;
    }
    EXPECT_EQ(manual->baseWidget(), help->findNamedItem("ovkManualButton")->baseWidget());

    choose(help, help->findNamedItem("productInfo"));
    ASSERT_TRUE(getTheInfoDialog()->isPosted());
    EXPECT_STREQ(getTheInfoDialog()->lastTitle(), "Product Information");
    // The information dialog is shared, so a later isPosted() check would mean nothing if it
    // stayed up.
    getTheInfoDialog()->unpost();
}

// The version text belongs to the shared application and is set before the item is chosen. Both
// the appended item and the built-in one must still work in the same pane.
TEST_F(VkMenuWindowTest, ProductInformationShowsTheVersionText)
{
    testApp()->setVersionString("Test Product 1.0");
    VkHelpPane* help = window->menu()->helpPane();
    // Items appended later (the manual item of an application) follow.
    VkMenuAction* manual = help->addAction("manualButton", actionCB, &calls);
    choose(help, manual);
    EXPECT_EQ(calls.log, std::vector<std::string>{"manualButton"});
    choose(help, help->findNamedItem("productInfo"));
    ASSERT_TRUE(getTheInfoDialog()->isPosted());
    EXPECT_STREQ(getTheInfoDialog()->lastMessage(), "Test Product 1.0");
    getTheInfoDialog()->unpost();
}

TEST_F(VkMenuWindowTest, OptionMenuSetsAndReportsTheChosenEntry)
{
    VkOptionMenu* option = new VkOptionMenu(window->mainWindowWidget(), "choice");
    option->addAction("first");
    option->addAction("second");
    option->addAction("third");
    // Entries count from 0, so 2 selects "third". The overload taking a string looks for the
    // entry's name instead.
    option->set(2);
    EXPECT_EQ(option->getIndex(), 2);
    option->set("first");
    EXPECT_EQ(option->getIndex(), 0);
    EXPECT_EQ(option->getItem(), (*option)[0]);
    option->set(7);  // out of range: unchanged
    EXPECT_EQ(option->getIndex(), 0);
    // Deleted while its parent window still exists; TearDown removes that window afterwards.
    delete option;
}

// The END row closes a table and is not an item: six rows give five items. Static storage lets the
// tables outlive the window, which is deleted only after this body has returned.
TEST_F(VkMenuWindowTest, PanesAreBuiltFromStaticDescriptions)
{
    static VkMenuDesc sub[] = {
        {ACTION, "subAction", actionCB, nullptr, nullptr, nullptr},
        {END, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    static VkMenuDesc desc[] = {
        {ACTION, "descAction", actionCB, nullptr, nullptr, nullptr},
        {TOGGLE, "descToggle", toggleCB, nullptr, nullptr, nullptr},
        {SEPARATOR, nullptr, nullptr, nullptr, nullptr, nullptr},
        {LABEL, "descLabel", nullptr, nullptr, nullptr, nullptr},
        {SUBMENU, "descSub", nullptr, sub, nullptr, nullptr},
        {END, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    VkSubMenu* pane = window->addMenuPane("descPane", desc);
    ASSERT_EQ(pane->numItems(), 5);
    EXPECT_EQ((*pane)[0]->menuType(), ACTION);
    EXPECT_EQ((*pane)[1]->menuType(), TOGGLE);
    EXPECT_EQ((*pane)[2]->menuType(), SEPARATOR);
    EXPECT_EQ((*pane)[3]->menuType(), LABEL);
    EXPECT_EQ((*pane)[4]->menuType(), SUBMENU);
    // The search goes down into submenus, since "subAction" is not an item of the pane itself.
    EXPECT_NE(pane->findNamedItem("subAction"), nullptr);
    EXPECT_EQ(window->menu()->getItemPosition(pane), 2);  // still before Help
}

// Four items, the separator included, become three. The second removal of the same name finds
// nothing and reports that by returning false.
TEST_F(VkMenuWindowTest, RemovingAnItemTakesItOutOfTheMenu)
{
    EXPECT_EQ(file->numItems(), 4);
    EXPECT_TRUE(file->removeItem("deadButton"));
    EXPECT_EQ(file->numItems(), 3);
    EXPECT_EQ(file->findNamedItem("deadButton"), nullptr);
    EXPECT_FALSE(file->removeItem("deadButton"));
}

}  // namespace
