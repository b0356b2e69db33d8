// The components' common utilities: text fields passing for labels,
// background commands and the manual item of the Help menu.
#include <gtest/gtest.h>

#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Vk/VkDialogManager.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkHelpPane.h"
#include "Vk/VkMenuBar.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkWindow.h"
#include "lib/ovk/misc/OvkCommand.h"
#include "lib/ovk/misc/OvkLook.h"
#include "lib/ovk/misc/OvkManualHelp.h"
#include "tests/lib/ovk/OvkTestSupport.h"

using namespace ovktest;

namespace {

struct TextLook {
    Pixel background, foreground;
    Dimension marginHeight, marginWidth, highlight, shadow;
    Boolean traversal, cursorVisible;
    XmRenderTable fonts;
};

TextLook lookOf(Widget w)
{
    // XtVaGetValues writes through the addresses with each resource's own size, so the field types
    // in TextLook have to match the resources exactly.
    TextLook l{};
    XtVaGetValues(w, XmNbackground, &l.background, XmNforeground, &l.foreground, XmNmarginHeight,
                  &l.marginHeight, XmNmarginWidth, &l.marginWidth, XmNhighlightThickness,
                  &l.highlight, XmNshadowThickness, &l.shadow, XmNtraversalOn, &l.traversal,
                  XmNcursorPositionVisible, &l.cursorVisible, XmNrenderTable, &l.fonts, nullptr);
    return l;
}

bool hasTag(XmRenderTable table, const char* tag)
{
    XmStringTag* tags = nullptr;
    int n = XmRenderTableGetTags(table, &tags);
    bool found = false;
    // The loop goes on after a match because the caller has to free each tag as well as the array.
    for (int i = 0; i < n; ++i) {
        found = found || std::string(tags[i]) == tag;
        XtFree(tags[i]);
    }
    XtFree(reinterpret_cast<char*>(tags));
    return found;
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Times the call alone. Work that the command leaves running in the background is not counted,
// which is how the tests tell waiting from not waiting.
double secondsToRun(const char* command, int* status)
{
    auto start = std::chrono::steady_clock::now();
    *status = ovkExecuteCommand(command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// One test for the whole process-wide record: the order of the steps matters.
TEST(OvkImpersonateLabels, RecordsTheFirstFieldOnceAndRestoresItOnAnyField)
{
    Harness h("impersonateWindow", 300, 120);
    Widget first = XmCreateTextField(h.form(), const_cast<char*>("first"), nullptr, 0);
    Widget second = XmCreateTextField(h.form(), const_cast<char*>("second"), nullptr, 0);
    XtVaSetValues(second, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, first, nullptr);
    XtManageChild(first);
    XtManageChild(second);
    // Margins of 7 and 6 are easy to recognise: they turn up again on the second field when the
    // record is restored there.
    XtVaSetValues(first, XmNmarginHeight, 7, XmNmarginWidth, 6, nullptr);
    TextLook original = lookOf(first);

    // Undoing before anything was recorded changes nothing.
    ovkImpersonateLabels(first, False);
    TextLook untouched = lookOf(first);
    EXPECT_EQ(untouched.background, original.background);
    EXPECT_EQ(untouched.marginHeight, 7);
    EXPECT_EQ(untouched.marginWidth, 6);
    EXPECT_TRUE(untouched.traversal);

    ovkImpersonateLabels(first, True);
    TextLook label = lookOf(first);
    EXPECT_EQ(rgbOf(first, label.background), 0x336699UL);  // "basicBackground"
    EXPECT_EQ(label.foreground, original.foreground);
    EXPECT_EQ(label.marginHeight, 0);
    EXPECT_EQ(label.marginWidth, 0);
    EXPECT_EQ(label.highlight, 0);
    EXPECT_EQ(label.shadow, 0);
    EXPECT_FALSE(label.traversal);
    EXPECT_FALSE(label.cursorVisible);
    EXPECT_TRUE(hasTag(label.fonts, "vkBold"));  // "boldLabelFont" read as a render table
    h.show(first);
    EXPECT_EQ(pixelAt(first, 2, 2), 0x336699UL);

    // The second field is impersonated too, but only the first was recorded:
    // undoing it gives the second the first's old look.
    XtVaSetValues(second, XmNmarginHeight, 9, XmNbackground, BlackPixelOfScreen(XtScreen(second)),
                  nullptr);
    ovkImpersonateLabels(second, True);
    ovkImpersonateLabels(second, False);
    TextLook restored = lookOf(second);
    // Just before it was impersonated the second field was black with a margin of 9. Neither comes
    // back; the values are those the first field had when it was recorded.
    EXPECT_EQ(restored.background, original.background);
    EXPECT_EQ(restored.marginHeight, 7);
    EXPECT_EQ(restored.marginWidth, 6);
    EXPECT_EQ(restored.shadow, original.shadow);
    EXPECT_TRUE(restored.traversal);
    EXPECT_TRUE(restored.cursorVisible);
    EXPECT_FALSE(hasTag(restored.fonts, "vkBold"));
}

TEST(OvkSetWindowBackground, ScrolledWindowsClipWindowTakesTheBackground)
{
    Harness h("backgroundWindow", 200, 100);
    Arg args[1];
    // With automatic scrolling Motif makes a clip window of its own. Under the default policy
    // XmNclipWindow would be null and there would be nothing to colour.
    XtSetArg(args[0], XmNscrollingPolicy, XmAUTOMATIC);
    Widget sw = XmCreateScrolledWindow(h.form(), const_cast<char*>("sw"), args, 1);
    Widget from = XmCreateTextField(h.form(), const_cast<char*>("from"), nullptr, 0);
    XtVaSetValues(from, XmNbackground, WhitePixelOfScreen(XtScreen(from)), nullptr);
    ovkSetScrolledWindowBackground(sw, from);
    Widget clip = nullptr;
    XtVaGetValues(sw, XmNclipWindow, &clip, nullptr);
    Pixel background = 0;
    XtVaGetValues(clip, XmNbackground, &background, nullptr);
    EXPECT_EQ(background, WhitePixelOfScreen(XtScreen(from)));
}

TEST(OvkExecuteCommand, RunsInTheBackgroundWithOneAmpersandAndNoLengthLimit)
{
    std::string dir = makeTempDir();
    // Starts at -1 so that the 0 checked below must come from the call.
    int status = -1;
    // The appended '&' covers a whole && list...
    std::string andList = "sleep 1 && touch " + dir + "/andList";
    // The shell puts the whole list in the background, so the call returns well before the one
    // second sleep ends and the file cannot be there yet.
    EXPECT_LT(secondsToRun(andList.c_str(), &status), 0.9);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(exists(dir + "/andList"));
    EXPECT_TRUE(runUntil([&] { return exists(dir + "/andList"); }, 10000));
    // ...but only the last command of a ';' list.
    std::string semicolonList = "sleep 1; touch " + dir + "/semicolon";
    // Here the shell runs the sleep in the foreground and puts only the touch in the background,
    // so the call takes the full second.
    EXPECT_GE(secondsToRun(semicolonList.c_str(), &status), 0.95);

    // A command ending in '&' is run as it is ("&&" would not parse).
    std::string ampersand = "touch " + dir + "/ampersand &";
    EXPECT_EQ(ovkExecuteCommand(ampersand.c_str()), 0);
    EXPECT_TRUE(runUntil([&] { return exists(dir + "/ampersand"); }, 10000));

    // A command longer than any fixed buffer runs whole.
    std::string word(5000, 'x');
    std::string longCommand = "echo " + word + " > " + dir + "/long";
    EXPECT_EQ(ovkExecuteCommand(longCommand.c_str()), 0);
    struct stat st {};
    // echo adds a newline to the 5000 characters, which makes 5001. The size is polled because the
    // file appears before it is filled.
    EXPECT_TRUE(runUntil([&] { return stat((dir + "/long").c_str(), &st) == 0 && st.st_size == 5001; },
                         10000));
    // An empty command counts as success, a null one as failure.
    EXPECT_EQ(ovkExecuteCommand(""), 0);
    EXPECT_EQ(ovkExecuteCommand(nullptr), -1);
    system(("rm -rf " + dir).c_str());
}

namespace {

// Shows a window with a Help menu and a directory for fake programs, and picks the manual item
// with real clicks. The tests start with exactly one such item in place.
class ManualHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        dir = makeTempDir();
        window = new VkWindow("manualWindow");
        window->addMenuPane("filePane");
        XtVaSetValues(window->baseWidget(), XmNx, 640, XmNy, 40, XmNwidth, 300, XmNheight, 150,
                      nullptr);
        // Called before the window is shown. The item need not be there at once, so SetUp waits
        // below until it has appeared.
        ovkAddManualHelp(window);
        window->show();
        helpPane = window->menu()->helpPane();
        ASSERT_TRUE(runUntil([&] { return isViewable(helpPane->baseWidget()); }));
        ASSERT_TRUE(runUntil([&] { return manualItems() == 1; }));
    }
    void TearDown() override
    {
        delete window;
        system(("rm -rf " + dir).c_str());
    }
    // Counts by name because findNamedItem() returns one item and so could not reveal a second
    // one.
    int manualItems()
    {
        int n = 0;
        for (int i = 0; i < helpPane->numItems(); ++i) {
            if (std::string(helpPane->getItem(i)->name()) == "ovkManualButton") ++n;
        }
        return n;
    }
    // Each click needs its target on the screen, so the steps wait for the menu to open and, at
    // the end, to close. By then the choice has been made, and the caller can look at its effects.
    void chooseManual()
    {
        VkMenuItem* item = helpPane->findNamedItem("ovkManualButton");
        clickWidget(helpPane->baseWidget());
        ASSERT_TRUE(runUntil([&] { return isViewable(item->baseWidget()); }));
        clickWidget(item->baseWidget());
        ASSERT_TRUE(runUntil([&] { return !isViewable(helpPane->menuWidget()); }));
    }

    std::string dir;
    VkWindow* window = nullptr;
    VkHelpPane* helpPane = nullptr;
};

}  // namespace

TEST_F(ManualHelpTest, ItemIsAddedOnceAndPostsNoManualWhenViewerOrGuideIsMissing)
{
    // Further structure notifications add nothing.
    for (int width : {320, 340, 360}) {
        // Each new width makes the server send another structure notification; running the event
        // loop lets it arrive before the items are counted.
        XtVaSetValues(window->baseWidget(), XmNwidth, width, nullptr);
        runFor(50);
    }
    EXPECT_EQ(manualItems(), 1);

    std::string viewer = dir + "/viewer", guide = dir + "/guide";
    std::ofstream(viewer) << "#!/bin/sh\n";
    chmod(viewer.c_str(), 0755);
    // The guide file is never created here. The first round lacks both files; the second has a
    // viewer that can be run, so the missing guide alone must bring up the error.
    for (bool viewerThere : {false, true}) {
        ovkSetManualPaths(viewerThere ? viewer.c_str() : (dir + "/none").c_str(), guide.c_str());
        // Taken down before each choice, so that a posted dialog can only come from the choice
        // that follows.
        getTheErrorDialog()->unpost();
        chooseManual();
        EXPECT_TRUE(runUntil([] { return getTheErrorDialog()->isPosted(); }));
        EXPECT_STREQ(getTheErrorDialog()->lastMessage(), "No manual here");
    }
    // The next test expects that no error is posted, and the dialog is shared by the whole
    // process.
    getTheErrorDialog()->unpost();
}

TEST_F(ManualHelpTest, StartsTheBookViewerInTheBackground)
{
    std::string viewer = dir + "/lectrix", guide = dir + "/guide", marker = dir + "/opened";
    // The fake viewer takes a while and then says what it was asked.
    std::ofstream(viewer) << "#!/bin/sh\nsleep 2\necho \"$@\" > " << marker << "\n";
    chmod(viewer.c_str(), 0755);
    std::ofstream(guide) << "guide\n";
    ovkSetManualPaths(viewer.c_str(), guide.c_str());
    // The directory goes to the front of PATH, so a viewer started by its bare name is this script
    // and not another program of that name.
    std::string path = dir + ":" + getenv("PATH");
    setenv("PATH", path.c_str(), 1);

    auto start = std::chrono::steady_clock::now();
    chooseManual();
    // The interface did not wait for the book viewer.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.9);
    EXPECT_FALSE(getTheErrorDialog()->isPosted());
    EXPECT_TRUE(runUntil([&] { return exists(marker); }, 15000));
    // The shell creates the marker file before echo writes to it, so its existence does not mean
    // that the line is there. The result of this wait is not checked; the comparison below then
    // shows the line actually found.
    runUntil([&] {
        std::ifstream in(marker);
        std::string line;
        return std::getline(in, line) && line == "-v Orelane_UG";
    });
    std::ifstream in(marker);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "-v Orelane_UG");
}

TEST(OvkAddManualHelpDeathTest, NullWindowIsABrokenInvariant)
{
    // The call dies in a child process, and "window" has to appear in the message it leaves.
    EXPECT_DEATH(ovkAddManualHelp(nullptr), "window");
}
