// The top-level window: titles, the logo form, the File menu by clicks
// (Open, Open Other, Reopen, Copy Other, Close), the debugging hook and
// the two small overrides of the UI class library.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/TextF.h>

#include <string>

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Vk/VkErrorDialog.h>
#include <Vk/VkFileSelectionDialog.h>
#include <Vk/VkMsgApp.h>
#include <Vk/VkResource.h>
#include <Vk/VkUnimplemented.h>

#include "lib/version/Version.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/AppHolderForm.h"
#include "terrov/app/DebugInterface.h"
#include "terrov/app/WindowApp.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/parser/Parser.h"
#include "terrov/viewer/TerrovViewer.h"
#include "tests/terrov/app/StderrCapture.h"
#include "tests/terrov/support/TerrovTestSupport.h"

using namespace terrovtest;

namespace {

const char* kView = "color c, colors \"red\" \"blue\", scale 0 10;\ntitle \"squares\";";

// Chooses path in the file-selection dialog once it is up (from inside
// the nested loop that waits for it) and confirms.
void chooseFileLater(const std::string& path)
{
    // Static because the timer fires after this function has returned, and a callback without
    // captures cannot carry the path. It holds one choice at a time: a second call before the
    // first is used replaces it.
    static std::string chosen;
    chosen = path;
    XtAppAddTimeOut(ovktest::app()->appContext(), 20, [](XtPointer, XtIntervalId*) {
        // A named function, unlike a lambda, can register itself again for the next try.
        struct Poll {
            static void run(XtPointer, XtIntervalId*)
            {
                VkFileSelectionDialog* dialog = getTheFileSelectionDialog();
                Widget box = dialog->fileSelectionWidget();
                // The box does not exist before the dialog is first built, and a click needs it on
                // the screen, so all three conditions are checked every 20 ms.
                if (!dialog->isPosted() || !box || !ovktest::isViewable(box)) {
                    XtAppAddTimeOut(ovktest::app()->appContext(), 20, run, nullptr);
                    return;
                }
                Widget text = XmFileSelectionBoxGetChild(box, XmDIALOG_TEXT);
                // The path has to be in the text field before OK is clicked, since the click
                // confirms what the field holds.
                XmTextFieldSetString(text, const_cast<char*>(chosen.c_str()));
                ovktest::clickWidget(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
            }
        };
        Poll::run(nullptr, nullptr);
    }, nullptr);
}

// A viewer window that refuses to close.
class StubbornWindow : public WindowApp {
public:
    explicit StubbornWindow(AppHolder* holder) : WindowApp("stubborn", holder)
    {
        // The base widget is created inside the holder's form and left unmanaged until show(). It
        // must exist before the destroy handler is installed, which attaches to it.
        _baseWidget = XtVaCreateWidget("stubborn", xmFormWidgetClass,
                                       holder->form()->baseWidget(), nullptr);
        installDestroyHandler();
    }
    Boolean okToQuit() override { return False; }
    WindowApp* copy(AppHolder*) override { return nullptr; }
};

class AppHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _map.reset(new MapDir(GridMap()));
        _holder = newHolder();
        // The error dialog is shared by the whole program: one left up by an earlier test would
        // satisfy this test's checks for a posted error.
        getTheErrorDialog()->unpost();
    }
    void TearDown() override
    {
        // The loop walks a copy of the window list, because a deleted window leaves the
        // application's own list. Windows that a test opened besides _holder go here too.
        for (VkSimpleWindow* window : std::vector<VkSimpleWindow*>(ovktest::app()->windows()))
            if (dynamic_cast<AppHolder*>(window)) delete window;
        // Gives the event loop a moment to handle what the closed windows left behind before the
        // next test begins.
        ovktest::runFor(20);
    }

    std::unique_ptr<MapDir> _map;
    AppHolder* _holder = nullptr;
};

// Keeps the order of the application's window list. The tests count on the fixture's window coming
// first and read an added one as holders()[1].
std::vector<AppHolder*> holders()
{
    std::vector<AppHolder*> list;
    for (VkSimpleWindow* window : ovktest::app()->windows())
        if (AppHolder* holder = dynamic_cast<AppHolder*>(window)) list.push_back(holder);
    return list;
}

}  // namespace

TEST_F(AppHolderTest, StartsWithTheLogoFormAndTheVersionLine)
{
    EXPECT_STREQ(_holder->getTitle(), getVersionString());
    EXPECT_FALSE(_holder->child());
    EXPECT_TRUE(ovktest::isViewable(_holder->form()->baseWidget()));
    EXPECT_EQ(ovktest::compoundText(_holder->form()->versionLabel(), XmNlabelString),
              getVersionAndCopyright());
    EXPECT_TRUE(XtNameToWidget(_holder->form()->baseWidget(), "copyrightForm.initialLogo"));
}

TEST_F(AppHolderTest, TitleIsTheFilesBaseNameWithoutItsLastExtension)
{
    struct Case {
        const char* file;
        std::string title;
    };
    // Only the last extension goes, so "usa.west.terrov" gives "usa.west". In ".terrov" nothing
    // stands before the last dot, and the title is the bare version without a colon. Both files
    // load into the same window, so the second case also shows that the earlier name is dropped.
    const Case cases[] = {{"usa.west.terrov", std::string(getVersionString()) + ": usa.west"},
                          {".terrov", getVersionString()}};
    for (const Case& c : cases) {
        ASSERT_TRUE(_holder->parseFile(_map->config(c.file, kView).c_str())) << c.file;
        EXPECT_EQ(_holder->getTitle(), c.title);
    }
}

// Each bad text stops the load at a different point. After each one the window must still have the
// same viewer and parser objects, compared by address, along with its title, its file name and its
// hidden logo form.
TEST_F(AppHolderTest, FailedOpenLeavesTheWindowAsItWas)
{
    const std::string dir = _map->dir();
    const std::string viewMap = "view map {\n    map objects \"" + dir + "/map.hierarchy\";\n" + kView + "\n}\n";
    // Builds the input block for a data file in the map's directory. The cases that use it differ
    // in the file name alone, so the columns cannot be what makes one fail.
    auto input = [&](const std::string& data) {
        return "input {\n    file \"" + dir + "/" + data + "\";\n    string name;\n    double h;\n"
               "    double c;\n}\n";
    };
    // This file exists but has no rows, while absent.data and absent.hierarchy are never written.
    _map->write("empty.data", "");
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"syntax error before the view map", "input { nonsense }"},
        {"syntax error inside the view map", input("regions.data") + "view map { nonsense }"},
        {"missing data file", input("absent.data") + viewMap},
        {"empty data file", input("empty.data") + viewMap},
        {"missing hierarchy file",
         input("regions.data") + "view map {\n    map objects \"" + dir + "/absent.hierarchy\";\n" +
             kView + "\n}\n"},
    };
    const std::string good = _map->config("good.terrov", kView);
    ASSERT_TRUE(_holder->parseFile(good.c_str()));
    TerrovViewer* shown = viewerOf(_holder);
    ASSERT_TRUE(waitForFrame(shown->examinerViewer(), 0));
    // Reference colour for the redraw at the end, read before the first failure.
    const unsigned long before = mapPixel(shown->examinerViewer(), 0.3, 0.5);
    Parser* parser = _holder->parser();
    const std::string title = _holder->getTitle();
    for (const Case& c : cases) {
        EXPECT_FALSE(_holder->parseFile(_map->write("bad.terrov", c.text).c_str())) << c.what;
        EXPECT_TRUE(getTheErrorDialog()->isPosted()) << c.what;
        // Taken down after each case, so that the next case has to post its own error.
        getTheErrorDialog()->unpost();
        EXPECT_EQ(_holder->getTitle(), title) << c.what;
        EXPECT_EQ(_holder->child(), shown) << c.what;
        EXPECT_EQ(_holder->parser(), parser) << c.what;
        // The path of a failed file is not recorded: the window still names the last file that
        // loaded.
        EXPECT_STREQ(_holder->lastFileParsed(), good.c_str()) << c.what;
        EXPECT_FALSE(XtIsManaged(XtNameToWidget(_holder->form()->baseWidget(), "copyrightForm")))
            << c.what;
    }
    // The map is still drawn, and its data can still be read again.
    const unsigned long frames = shown->examinerViewer()->getRenderCount();
    // The frame count was read before this request, so a frame drawn earlier cannot end the wait.
    shown->examinerViewer()->scheduleRedraw();
    ASSERT_TRUE(waitForFrame(shown->examinerViewer(), frames));
    EXPECT_EQ(mapPixel(shown->examinerViewer(), 0.3, 0.5), before);
    // Reads through the parser kept from the good file, which shows that the failed loads left it
    // usable and not merely in place.
    _holder->parser()->rereadData();
    EXPECT_EQ(_holder->child(), shown);
    EXPECT_FALSE(getTheErrorDialog()->isPosted());
    EXPECT_EQ(_holder->getTitle(), title);

    // A window without a map keeps its logo and the version line.
    AppHolder* empty = newHolder();
    // cases[2] is the missing data file, here the first load this window tries.
    EXPECT_FALSE(empty->parseFile(_map->write("bad.terrov", cases[2].text).c_str()));
    EXPECT_STREQ(empty->getTitle(), getVersionString());
    EXPECT_FALSE(empty->child());
    // Not even a viewer that was made but never shown may remain.
    EXPECT_FALSE(empty->madeChild());
    EXPECT_TRUE(XtIsManaged(XtNameToWidget(empty->form()->baseWidget(), "copyrightForm")));
    EXPECT_FALSE(empty->lastFileParsed());
    getTheErrorDialog()->unpost();
}

TEST_F(AppHolderTest, OpenReplacesTheMapInPlace)
{
    ASSERT_TRUE(_holder->parseFile(_map->config("first.terrov", kView).c_str()));
    WindowApp* first = _holder->child();
    // The viewer covers the logo form, which hides.
    EXPECT_FALSE(XtIsManaged(XtNameToWidget(_holder->form()->baseWidget(), "copyrightForm")));
    const std::string second = _map->config("second.terrov", kView);
    // The choice is queued before the menu click, because the click leads into the dialog's nested
    // loop, and only a timer already set can answer from there.
    chooseFileLater(second);
    chooseMenuItem(_holder, "filePane2", "openButton2");
    // child() may be null between the old map and the new one, so the wait asks for a child that
    // is also a different one.
    ASSERT_TRUE(ovktest::runUntil([&] { return _holder->child() && _holder->child() != first; }));
    EXPECT_STREQ(getTheFileSelectionDialog()->filterPattern(), "*.terrov");
    EXPECT_EQ(holders().size(), 1u);
    EXPECT_EQ(_holder->getTitle(), std::string(getVersionString()) + ": second");
    EXPECT_STREQ(_holder->lastFileParsed(), second.c_str());
}

TEST_F(AppHolderTest, OpenOtherAddsAWindow)
{
    ASSERT_TRUE(_holder->parseFile(_map->config("first.terrov", kView).c_str()));
    WindowApp* first = _holder->child();
    chooseFileLater(_map->config("other.terrov", kView));
    chooseMenuItem(_holder, "filePane2", "openOtherButton");
    // A new window can be listed before its map is loaded, so the wait also asks for its child.
    // The size is tested first because holders()[1] needs two entries.
    ASSERT_TRUE(ovktest::runUntil([&] { return holders().size() == 2 && holders()[1]->child(); }));
    EXPECT_EQ(_holder->child(), first);
    EXPECT_EQ(holders()[1]->getTitle(), std::string(getVersionString()) + ": other");
}

TEST_F(AppHolderTest, ReopenAndCopyNeedAFileAndAMap)
{
    chooseMenuItem(_holder, "filePane2", "reopenButton");
    ASSERT_TRUE(ovktest::runUntil([] { return getTheErrorDialog()->isPosted(); }));
    // The expected text is looked up by its key, so the wording can change without touching the
    // test.
    EXPECT_STREQ(getTheErrorDialog()->lastMessage(), VkGetMessageText("noReopen"));
    // Without this the wait after the copy would end at once on the message of the reopen.
    getTheErrorDialog()->unpost();
    chooseMenuItem(_holder, "filePane2", "copyOtherButton");
    ASSERT_TRUE(ovktest::runUntil([] { return getTheErrorDialog()->isPosted(); }));
    EXPECT_STREQ(getTheErrorDialog()->lastMessage(), VkGetMessageText("noCopy"));
    getTheErrorDialog()->unpost();
    // The refused copy must not leave an empty window behind.
    EXPECT_EQ(holders().size(), 1u);

    // Reopen parses the file afresh.
    ASSERT_TRUE(_holder->parseFile(_map->config("again.terrov", kView).c_str()));
    WindowApp* first = _holder->child();
    chooseMenuItem(_holder, "filePane2", "reopenButton");
    // The file has not changed, so only a different child object shows that it was loaded again.
    ASSERT_TRUE(ovktest::runUntil([&] { return _holder->child() && _holder->child() != first; }));
}

TEST_F(AppHolderTest, CopyOtherShowsTheSameMapInANewWindow)
{
    ASSERT_TRUE(_holder->parseFile(_map->config("copied.terrov", kView).c_str()));
    TerrovViewer* source = viewerOf(_holder);
    ASSERT_TRUE(waitForFrame(source->examinerViewer(), 0));
    chooseMenuItem(_holder, "filePane2", "copyOtherButton");
    // Waits for the viewer too, since the code below uses it at once.
    ASSERT_TRUE(ovktest::runUntil([] { return holders().size() == 2 && viewerOf(holders()[1]); }));
    AppHolder* other = holders()[1];
    TerrovViewer* copy = viewerOf(other);
    ASSERT_TRUE(waitForFrame(copy->examinerViewer(), 0));
    EXPECT_STREQ(other->getTitle(), _holder->getTitle());
    EXPECT_STREQ(other->lastFileParsed(), _holder->lastFileParsed());
    EXPECT_FALSE(other->parser());  // not monitored
    // Its own level and filter over the same tables.
    CfGeoHierarchy* own = copy->settings().getGeoHierarchy();
    ASSERT_TRUE(own);
    EXPECT_NE(own, source->settings().getGeoHierarchy());
    EXPECT_EQ(own->getDataTableList(), source->settings().getGeoHierarchy()->getDataTableList());
    EXPECT_EQ(copy->settings().getMessage(), source->settings().getMessage());
    // The windows lie on each other: each is read while on top.
    std::vector<unsigned long> copied;
    // The copy is the newer window and on top, so its three points are read before the source is
    // raised.
    for (double x : {0.02, 0.3, 0.7}) copied.push_back(mapPixel(copy->examinerViewer(), x, 0.5));
    const unsigned long frames = source->examinerViewer()->getRenderCount();
    XRaiseWindow(ovktest::app()->display(), XtWindow(_holder->baseWidget()));
    // The count was taken before the raise, so the source is read only after it has drawn again
    // while on top.
    ASSERT_TRUE(waitForFrame(source->examinerViewer(), frames));
    int i = 0;
    for (double x : {0.02, 0.3, 0.7})
        EXPECT_EQ(copied[i++], mapPixel(source->examinerViewer(), x, 0.5)) << x;
    // Two blank windows would match as well. copied[1] is the point at 0.3, which must be red, so
    // a map was really drawn.
    EXPECT_GT(red(copied[1]), 100);
}

TEST_F(AppHolderTest, CloseKeepsAWindowWhoseViewerRefuses)
{
    (new StubbornWindow(_holder))->show();
    chooseMenuItem(_holder, "filePane2", "closeButton2");
    // A refused close gives no event to wait for, so a fixed time is allowed in which a wrong
    // close would show.
    ovktest::runFor(200);
    EXPECT_EQ(holders().size(), 1u);

    // The counterpart: a window without a viewer does close from the same menu item, so the first
    // half cannot pass merely because the click did nothing.
    AppHolder* other = newHolder();
    chooseMenuItem(other, "filePane2", "closeButton2");
    EXPECT_TRUE(ovktest::runUntil([] { return holders().size() == 1; }));
}

TEST_F(AppHolderTest, DebugPropertyWithoutPluginIsReportedEachTime)
{
    Display* display = ovktest::app()->display();
    const Atom atom = DebugInterface::getAtom();
    // The window owns the selection named by the same atom as the property, which is how another X
    // client can find the window to write to.
    EXPECT_EQ(XGetSelectionOwner(display, atom), XtWindow(_holder->baseWidget()));
    StderrCapture capture;
    for (int i = 0; i < 2; i++) {
        // Both rounds write the same byte. The X server sends a PropertyNotify even when a
        // replaced value is equal, so the window hears of each.
        XChangeProperty(display, XtWindow(_holder->baseWidget()), atom, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>("x"), 1);
        ovktest::runFor(200);
    }
    const std::string text = capture.text();
    // Our own line followed by the start of the dynamic loader's message; the loader's reason
    // after it is left out of the comparison.
    const std::string head = "Could not open dso terrovDebug.so\nterrovDebug.so: cannot open shared object file";
    const size_t first = text.find(head);
    ASSERT_NE(first, std::string::npos) << text;
    // The search starts just past the first match, so a single report would give npos here.
    EXPECT_NE(text.find(head, first + 1), std::string::npos) << text;
}

TEST_F(AppHolderTest, UnimplementedOperationNamesItselfAndTheWidget)
{
    ASSERT_TRUE(_holder->parseFile(_map->config("map.terrov", kView).c_str()));
    TerrovViewer* viewer = viewerOf(_holder);
    StderrCapture capture;
    // The qualified name bypasses virtual dispatch, so the base class's version runs even where
    // TerrovViewer overrides it.
    viewer->TerrovViewerUI::showDiscreteDataPoints(viewer->baseWidget(), nullptr);
    // The whole output is compared, so the two spaces after the parentheses count, and nothing
    // else may be written to stderr meanwhile.
    EXPECT_EQ(capture.text(), "The member function TerrovViewerUI::showDiscreteDataPoints()  was "
                              "invoked by terrovViewerForm\n");
}

TEST_F(AppHolderTest, FilterPatternWorksBeforeAndAfterTheDialogExists)
{
    // A dialog of the test's own, not the shared one, which an earlier test may have built
    // already. Here the first pattern is set while there is no box to take it.
    VkFileSelectionDialog dialog("patternDialog");
    dialog.setFilterPattern("*.first");
    dialog.post(nullptr, _holder);
    Widget box = dialog.fileSelectionWidget();
    ASSERT_TRUE(box);
    ASSERT_TRUE(ovktest::runUntil([&] { return ovktest::isViewable(box); }));
    // post() built the box, and the pattern stored earlier must have reached it.
    EXPECT_EQ(ovktest::compoundText(box, XmNpattern), "*.first");
    // Now the box exists, so the new pattern has to show in it at once, without another post().
    dialog.setFilterPattern("*.second");
    EXPECT_EQ(ovktest::compoundText(box, XmNpattern), "*.second");
    EXPECT_STREQ(dialog.filterPattern(), "*.second");
    dialog.unpost();
}
