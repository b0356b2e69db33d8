// Dialogs: texts from resource keys, postAndWait answered by synthetic
// clicks, the busy state, the file-selection dialog and the help module.
#include <gtest/gtest.h>

#include <Xm/FileSB.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Vk/VkBusyDialog.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkFileSelectionDialog.h"
#include "Vk/VkHelp.h"
#include "Vk/VkInfoDialog.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkQuestionDialog.h"
#include "Vk/VkSimpleWindow.h"
#include "Vk/VkSubMenu.h"
#include "Vk/VkMenuAction.h"
#include "Vk/VkWindow.h"
#include "Vk/VkWarningDialog.h"
#include "Vr/VrEnhancedFileSelection.h"
#include "VkTestSupport.h"

namespace {

// Each test gets a fresh window that is already on the screen, so a dialog can be posted over it
// at once. The application and the getThe...Dialog() dialogs are not rebuilt with it: a title,
// busy level or posted dialog left behind by one test is seen by the next, which is why the tests
// undo what they set. Answers to blocking dialogs come from Xt timers that are armed before
// postAndWait and fire inside its loop.
class VkDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The result is dropped; the call is here so that the application exists before any window
        // is built.
        testApp();
        window = new VkSimpleWindow("dialogWindow");
        Widget label = XmCreateLabel(window->mainWindowWidget(), const_cast<char*>("windowLabel"),
                                     nullptr, 0);
        window->addView(label);
        XtVaSetValues(window->baseWidget(), XmNwidth, 560, XmNheight, 360, XmNx, 40, XmNy, 40,
                      nullptr);
        window->setTitle("Dialog test window");
        window->show();
        // Mapping is asynchronous, so show() alone does not mean the window can be seen. A fatal
        // failure here makes gtest skip the test body but still run TearDown, where deleting a
        // null window does no harm.
        ASSERT_TRUE(runUntil([&] { return isViewable(window->baseWidget()); }));
    }
    void TearDown() override { delete window; }

    VkSimpleWindow* window = nullptr;
};

// Clicks a button of a dialog once it is on the screen (from a timer, while
// postAndWait runs its own loop).
struct PendingClick {
    VkDialogManager* dialog;
    // One of Motif's XmDIALOG_... child codes. Both getters in clickWhenShown accept it, so the
    // same struct serves message boxes and file boxes.
    unsigned char child;
    // Lets a test tell an answer given by the click from a dialog that ended in some other way.
    bool clicked = false;
};

// An Xt timeout fires once, so this function registers itself again every 20 ms until the button
// can be clicked. The PendingClick is usually a local of the test, and it must stay alive until
// that has happened.
void clickWhenShown(XtPointer clientData, XtIntervalId*)
{
    auto* p = static_cast<PendingClick*>(clientData);
    Widget d = p->dialog->lastPosted();
    Widget button = nullptr;
    // The two kinds of box are unrelated widget classes with a child getter each, so the class
    // decides which one may be called. Before the first post there may be no widget, and then the
    // button stays null and the timer is armed again.
    if (d && XtIsSubclass(d, xmFileSelectionBoxWidgetClass)) {
        button = XmFileSelectionBoxGetChild(d, p->child);
    } else if (d) {
        button = XmMessageBoxGetChild(d, p->child);
    }
    // The button can exist before its dialog is mapped, and a synthetic click needs a button that
    // is on the screen.
    if (button && isViewable(button)) {
        clickWidget(button);
        p->clicked = true;
        return;
    }
    XtAppAddTimeOut(testApp()->appContext(), 20, clickWhenShown, p);
}

// "testMessage" has a resource and shows its text, while "noSuchKey" has none and is shown as it
// stands. Titles follow the same rule: "testTitle" becomes "Title From Resources", but "A literal
// title" is kept.
TEST_F(VkDialogTest, PostShowsTheResourceTextOfItsKeyElseTheKey)
{
    VkErrorDialog* error = getTheErrorDialog();
    error->post("testMessage", window);
    // post() returns without waiting for an answer, so the loop has to run until the dialog is
    // mapped.
    ASSERT_TRUE(runUntil([&] { return isViewable(error->lastPosted()); }));
    EXPECT_EQ(compoundText(error->lastPosted(), XmNmessageString), "The text of testMessage");
    EXPECT_STREQ(error->lastTitle(), "Error");
    error->unpost();
    EXPECT_FALSE(error->isPosted());

    VkWarningDialog* warning = getTheWarningDialog();
    warning->setTitle("testTitle");
    warning->post("noSuchKey");
    EXPECT_EQ(compoundText(warning->lastPosted(), XmNmessageString), "noSuchKey");
    EXPECT_STREQ(warning->lastTitle(), "Title From Resources");
    warning->setTitle("A literal title");
    // The whole string serves as the key. No resource matches it, so it is shown literally with
    // its line break kept.
    warning->post("line one\nline two");
    EXPECT_STREQ(warning->lastTitle(), "A literal title");
    EXPECT_EQ(compoundText(warning->lastPosted(), XmNmessageString), "line one\nline two");
    warning->unpost();
}

TEST_F(VkDialogTest, PostAndWaitAnswersOneForOkAndZeroForCancel)
{
    VkQuestionDialog* question = getTheQuestionDialog();
    PendingClick ok{question, XmDIALOG_OK_BUTTON};
    // Armed before postAndWait because that call does not return until the dialog is answered; a
    // click arranged after it would come too late.
    XtAppAddTimeOut(testApp()->appContext(), 20, clickWhenShown, &ok);
    EXPECT_EQ(question->postAndWait("testMessage", window), 1);
    EXPECT_TRUE(ok.clicked);
    EXPECT_FALSE(question->isPosted());

    PendingClick cancel{question, XmDIALOG_CANCEL_BUTTON};
    XtAppAddTimeOut(testApp()->appContext(), 20, clickWhenShown, &cancel);
    EXPECT_EQ(question->postAndWait("Really?", window), 0);
    EXPECT_TRUE(cancel.clicked);
}

// Ends a dialog without touching any of its buttons.
void unpostFromTimer(XtPointer clientData, XtIntervalId*)
{
    static_cast<VkDialogManager*>(clientData)->unpost();
}

// The timer fires after 100 ms inside the loop of postAndWait. Taking the dialog down must end
// that loop, and the answer is then 0, the same as for Cancel.
TEST_F(VkDialogTest, PostAndWaitEndsWithCancelWhenTheDialogIsTakenDown)
{
    VkInfoDialog* info = getTheInfoDialog();
    XtAppAddTimeOut(testApp()->appContext(), 100, unpostFromTimer, info);
    EXPECT_EQ(info->postAndWait("testMessage", window), 0);
}

// Three busy() calls give 3, two notBusy() calls bring it to 1 and the last one to 0. The
// progressing() calls in between change the text only and must not count as levels.
TEST_F(VkDialogTest, BusyStatesNestAndReturnToZero)
{
    VkApp* app = testApp();
    // The count belongs to the shared application, so a level left over from another test would
    // shift every number below.
    ASSERT_EQ(app->busyCount(), 0);
    app->busy("loading configuration", window);
    app->busy();
    app->progressing();
    app->busy("reading data", window);
    EXPECT_EQ(app->busyCount(), 3);
    app->notBusy();
    app->notBusy();
    EXPECT_EQ(app->busyCount(), 1);
    app->progressing("testMessage");
    app->notBusy();
    EXPECT_EQ(app->busyCount(), 0);
    app->notBusy();  // below zero is ignored
    EXPECT_EQ(app->busyCount(), 0);
    // Shows that the surplus notBusy() was not stored as -1: the next busy() gives 1, not 0.
    app->busy();
    EXPECT_EQ(app->busyCount(), 1);
    app->notBusy();
    EXPECT_EQ(app->busyCount(), 0);
}

// The text belongs to a level. progressing() replaces that of the current level, so the outer
// level comes back as "step two" and not as the "testMessage" text it began with. The dialog stays
// posted until the last level ends.
TEST_F(VkDialogTest, BusyDialogShowsTheMessageWhileBusy)
{
    VkBusyDialog busy("testBusy");
    testApp()->setBusyDialog(&busy);
    testApp()->busy("testMessage", window);
    EXPECT_TRUE(busy.isPosted());
    EXPECT_STREQ(busy.lastMessage(), "The text of testMessage");
    testApp()->progressing("step two");
    EXPECT_STREQ(busy.lastMessage(), "step two");
    // Nested levels: an inner text shows, and the outer one returns after it.
    testApp()->busy(nullptr, window);
    EXPECT_STREQ(busy.lastMessage(), "step two");
    testApp()->busy("inner work", window);
    EXPECT_STREQ(busy.lastMessage(), "inner work");
    testApp()->notBusy();
    testApp()->notBusy();
    EXPECT_TRUE(busy.isPosted());
    EXPECT_STREQ(busy.lastMessage(), "step two");
    testApp()->notBusy();
    EXPECT_FALSE(busy.isPosted());
    // The dialog is a local, so the application has to let go of its pointer before the dialog is
    // destroyed.
    testApp()->setBusyDialog(nullptr);
}

// The application supplies setFilterPattern; here a stand-in sets the
// remembered pattern the dialog applies when it is built.
struct PatternedDialog : VkFileSelectionDialog {
    PatternedDialog() : VkFileSelectionDialog("patternedDialog") {}
    // Has to be called before the dialog is first posted, since the pattern is applied when the
    // box is built. The string is duplicated, so the caller's buffer need not outlive the call.
    void remember(const char* pattern) { _filterPattern = strdup(pattern); }
};

// Plays the user from a timer: it waits in 20 ms steps until the box is built and mapped, then
// picks the first file and presses OK.
void chooseFile(XtPointer clientData, XtIntervalId*)
{
    auto* d = static_cast<PatternedDialog*>(clientData);
    Widget fsb = d->fileSelectionWidget();
    if (!fsb || !isViewable(fsb)) {
        XtAppAddTimeOut(testApp()->appContext(), 20, chooseFile, d);
        return;
    }
    Widget list = XmFileSelectionBoxGetChild(fsb, XmDIALOG_LIST);
    // Motif list positions start at 1. True runs the list's selection callback as a real click
    // would, and through it the file box takes over the chosen name that OK then returns.
    XmListSelectPos(list, 1, True);
    clickWidget(XmFileSelectionBoxGetChild(fsb, XmDIALOG_OK_BUTTON));
}

TEST_F(VkDialogTest, FileSelectionListsTheDirectoryThroughTheRememberedPattern)
{
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/vkfsbXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string wanted = std::string(dir) + "/usa.terrov";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the dialog reads the directory.
    std::ofstream(wanted) << "x";
    std::ofstream(std::string(dir) + "/other.txt") << "x";

    PatternedDialog dialog;
    dialog.remember("*.terrov");
    dialog.setDirectory(dir);
    XtAppAddTimeOut(testApp()->appContext(), 20, chooseFile, &dialog);
    EXPECT_EQ(dialog.postAndWait(nullptr, window), 1);
    ASSERT_NE(dialog.fileName(), nullptr);
    EXPECT_EQ(std::string(dialog.fileName()), wanted);
    // The box outlives the answer, so its list can still be counted after postAndWait has
    // returned.
    int items = 0;
    XtVaGetValues(XmFileSelectionBoxGetChild(dialog.fileSelectionWidget(), XmDIALOG_LIST),
                  XmNitemCount, &items, nullptr);
    EXPECT_EQ(items, 1);  // other.txt is filtered out

    // rmdir removes only an empty directory, so both files go first.
    unlink(wanted.c_str());
    unlink((std::string(dir) + "/other.txt").c_str());
    rmdir(dir);
}

// The two dialogs are made by the same class and the same calls and differ only in name. The kind
// of box therefore has to come from a setting found under that name.
TEST_F(VkDialogTest, UseEnhancedFSBGivesTheBoxWithAFinder)
{
    VkFileSelectionDialog enhanced("enhancedDialog");
    enhanced.post(nullptr, window);
    EXPECT_NE(VrFileSelectionBoxGetFinder(enhanced.fileSelectionWidget()), nullptr);
    enhanced.unpost();
    VkFileSelectionDialog plain("plainDialog");
    plain.post(nullptr, window);
    EXPECT_EQ(VrFileSelectionBoxGetFinder(plain.fileSelectionWidget()), nullptr);
    plain.unpost();
}

// A plain box (the one Save As uses) first shown in a folder of long names
// stays on the screen and keeps its directory list and label readable: the
// lists used to take the width of their longest names.
TEST_F(VkDialogTest, PlainFileSelectionFirstShownAmongLongNamesFitsTheScreen)
{
    char dir[] = "/tmp/vkfsbXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        // A name is 1 + 200 + 4 = 205 characters long, far wider than a list should grow yet below
        // the usual limit of 255 for a file name.
        files.push_back(std::string(dir) + "/" + std::to_string(i) + std::string(200, 'n') + ".mov");
        std::ofstream(files.back()) << "x";
    }
    VkFileSelectionDialog dialog("longNamesDialog");
    dialog.setDirectory(dir);
    dialog.post(nullptr, window);
    Widget box = dialog.fileSelectionWidget();
    ASSERT_TRUE(box);
    ASSERT_TRUE(runUntil([&] { return isViewable(box); }));
    // Being viewable does not mean the layout has settled; the pending events are worked off
    // before any width is measured.
    ASSERT_TRUE(runIdle());
    auto width = [](Widget w) {
        // XtVaGetValues writes a value of exactly the resource's type, so the variable must be a
        // Dimension and is turned into an int only afterwards.
        Dimension d = 0;
        XtVaGetValues(w, XmNwidth, &d, nullptr);
        return int(d);
    };
    Position x = 0, y = 0;
    // Gives the box's left edge in root coordinates; adding the width gives the right edge that
    // has to lie on the screen.
    XtTranslateCoords(box, 0, 0, &x, &y);
    EXPECT_LE(x + width(box), WidthOfScreen(XtScreen(box)));
    Widget dirList = XmFileSelectionBoxGetChild(box, XmDIALOG_DIR_LIST);
    // The parent is measured because the list sits inside a scrolled window, whose width is the
    // space it really has in the dialog.
    const int dirs = width(XtParent(dirList));
    const int names = width(XtParent(XmFileSelectionBoxGetChild(box, XmDIALOG_LIST)));
    // The directory list needs a quarter of the two widths together and at least 120 pixels. With
    // 600 for the names, 200 passes (800 / 4 = 200) but 150 does not (750 / 4 = 187).
    EXPECT_GE(dirs, std::max(120, (dirs + names) / 4)) << "beside " << names;
    Widget dirLabel = XmFileSelectionBoxGetChild(box, XmDIALOG_DIR_LIST_LABEL);
    XtWidgetGeometry preferred{};
    // With no proposed geometry the label answers with the size it would like, which is what its
    // full text needs. Anything narrower would cut the text off.
    XtQueryGeometry(dirLabel, nullptr, &preferred);
    EXPECT_GE(width(dirLabel), int(preferred.width));
    dialog.unpost();
    for (const std::string& f : files) unlink(f.c_str());
    rmdir(dir);
}

TEST_F(VkDialogTest, HelpAnswersWithResourceTextsOrSaysThereIsNone)
{
    EXPECT_EQ(VkHelpText("testHelp"), "Help for the test key.");
    EXPECT_EQ(VkHelpText("testHelp", "More."), "Help for the test key.\n\nMore.");
    // The fallback is a template whose %s is the key, never a printf format.
    EXPECT_EQ(VkHelpText("%n%s"), "Nothing about %n%s here.");
    // The result tells whether a text was found. The dialog is posted in both cases, as the
    // unknown key further down shows.
    EXPECT_TRUE(VkHelpMsg("testHelp", "Orelane_UG"));
    EXPECT_STREQ(getTheInfoDialog()->lastMessage(), "Help for the test key.");
    EXPECT_STREQ(getTheInfoDialog()->lastTitle(), "Help: Orelane_UG");
    // Context help: the nearest widget from the picked one up that has a text.
    Widget outer = XmCreateLabel(window->mainWindowWidget(), const_cast<char*>("testHelp"), nullptr, 0);
    EXPECT_TRUE(VkHelpAnswerForWidget(outer));
    EXPECT_STREQ(getTheInfoDialog()->lastMessage(), "Help for the test key.");
    // Neither this widget nor one above it has a text. The fallback then names the widget that was
    // picked, not the last ancestor tried.
    EXPECT_FALSE(VkHelpAnswerForWidget(window->mainWindowWidget()));
    EXPECT_STREQ(getTheInfoDialog()->lastMessage(), "Nothing about mainWindow here.");
    XtDestroyWidget(outer);
    EXPECT_FALSE(VkHelpMsg("unknownKey"));
    EXPECT_STREQ(getTheInfoDialog()->lastMessage(), "Nothing about unknownKey here.");
    getTheInfoDialog()->unpost();
}

// A posted dialog over a menu window has its text drawn; with VK_SCREENSHOT
// set the screen is saved there for a person to look at.
TEST(VkDialogLook, PostedDialogIsDrawnOverAMenuWindow)
{
    testApp()->setVersionString("Orelane Terrov 2.0");
    VkWindow window("mapWindow");
    VkSubMenu* file = window.addMenuPane("filePane");
    file->addAction("openButton");
    window.addMenuPane("adjustPane");
    Widget label = XmCreateLabel(window.mainWindowWidget(), const_cast<char*>("mapArea"), nullptr, 0);
    XmString text = XmStringCreateLocalized(const_cast<char*>("(map view)"));
    XtVaSetValues(label, XmNlabelString, text, nullptr);
    // The label keeps a copy of the string, so this one is still ours to free.
    XmStringFree(text);
    window.addView(label);
    XtVaSetValues(window.baseWidget(), XmNwidth, 640, XmNheight, 440, XmNx, 20, XmNy, 20, nullptr);
    window.setTitle("Orelane Terrov 2.0: usa.west");
    window.show();
    ASSERT_TRUE(runUntil([&] { return isViewable(window.baseWidget()); }));

    VkErrorDialog* error = getTheErrorDialog();
    error->setTitle("Cannot open file");
    error->post("The configuration file \"usa.west.terrov\" could not be opened:\nNo such file or directory",
                &window);
    Widget d = error->lastPosted();
    // XGetImage fails with a protocol error on a window that is not viewable, so this wait must
    // come before the first call of shades().
    ASSERT_TRUE(runUntil([&] { return isViewable(d); }));
    // Motif draws the dialog's contents over several exposures.
    auto shades = [d] {
        Dimension w = 0, h = 0;
        XtVaGetValues(d, XmNwidth, &w, XmNheight, &h, nullptr);
        XImage* image = XGetImage(XtDisplay(d), XtWindow(d), 0, 0, w, h, AllPlanes, ZPixmap);
        std::set<unsigned long> colours;
        if (!image) return colours;
        for (int y = 0; y < h; y += 2) {
            for (int x = 0; x < w; x += 2) colours.insert(XGetPixel(image, x, y));
        }
        XDestroyImage(image);
        return colours;
    };
    // Background, shadows, the icon and anti-aliased text give many shades.
    EXPECT_TRUE(runUntil([&] { return shades().size() > 8; }));
    if (const char* path = getenv("VK_SCREENSHOT")) {
        // The picture is taken by another process over its own connection, so our drawing requests
        // must have reached the server first.
        XSync(XtDisplay(d), False);
        pid_t pid = fork();
        if (pid == 0) {
            execlp("import", "import", "-window", "root", "-crop", "700x520+0+0", path,
                   static_cast<char*>(nullptr));
            // Reached only if the program could not be started. _exit skips the exit handlers and
            // stream buffers copied from the parent, which must not run twice.
            _exit(127);
        }
        int status = 0;
        // The dialog has to stay posted until the picture has been taken, so the parent waits
        // here.
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0);
    }
    // This dialog is shared, and another test expects its default title "Error".
    error->setTitle(nullptr);
    error->unpost();
}

}  // namespace
