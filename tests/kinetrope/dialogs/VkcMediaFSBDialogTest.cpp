// The media file dialog on the enhanced box: the filter menu and its
// custom entry (the box's filter dialog answered by XTest clicks), the
// "MovieFile" type filter, preset file names, the hidden-files toggle
// keeping the typed text, the history kept in a file, file typing and
// the title.
#include <gtest/gtest.h>

#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/SeparatoG.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "VkTestSupport.h"
#include "Vk/VkMenuItem.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkOptionMenu.h"
#include "Vk/VkSimpleWindow.h"
#include "Vr/VrEnhancedFileSelection.h"
#include "kinetrope/dialogs/VkcMediaFSBDialog.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/ExternalTool.h"

namespace {

namespace fs = std::filesystem;

// Runs the media file dialog against a fresh temporary folder that holds one subfolder and files
// with known leading bytes, one of them hidden. SetUp shows a parent window, fills the folder,
// sets up a filter and the directory and posts the dialog, waiting until it is viewable because
// some tests click real widgets. The helpers read the menu entries, the chosen entry and the file
// list back from the widgets, so the tests compare what a user would see. The last test does
// without the fixture and uses a dialog that was never posted.
class VkcMediaFSBDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        window = new VkSimpleWindow("mediaWindow");
        XtVaSetValues(window->baseWidget(), XmNwidth, 300, XmNheight, 200, nullptr);
        window->show();
        // A fatal failure here skips the test body but not TearDown, which then finds the dialog
        // pointer still null.
        ASSERT_TRUE(runUntil([&] { return isViewable(window->baseWidget()); }));
        fs::create_directory(temp.file("folder"));
        std::ofstream(temp.file("notes.txt")) << "just text\n";
        // The length is passed because the literal starts with NUL bytes: built from a plain C
        // string it would be empty. Three NULs, one 0x08 and four letters make the 8.
        std::ofstream(temp.file("clip.mov"), std::ios::binary) << std::string("\0\0\0\x08wide", 8);
        std::ofstream(temp.file("old.mv"), std::ios::binary) << "MOVI....";
        std::ofstream(temp.file("show.mpg"), std::ios::binary) << std::string("\0\0\x01\xBA", 4);
        std::ofstream(temp.file(".hidden.mov"), std::ios::binary) << std::string("\0\0\0\x08moov", 8);
        dialog = new VkcMediaFSBDialog("openFileDialog");
        dialog->addFilter("MovieFile", nullptr, "MovieFile");
        // The filter and the directory are set before the first post, so every fixture test also
        // relies on settings made ahead of posting.
        dialog->setDirectory(temp.path().c_str());
        dialog->post(nullptr, window);
        ASSERT_TRUE(runUntil([&] { return dialog->isPosted() && isViewable(dialog->baseWidget()); }));
    }
    void TearDown() override
    {
        // The dialog goes before the window it was posted over. The temporary folder is a member,
        // so it outlives both.
        delete dialog;
        delete window;
    }
    std::vector<std::string> menuLabels()
    {
        std::vector<std::string> labels;
        VkOptionMenu* menu = dialog->filterMenu();
        for (int i = 0; i < menu->numItems(); ++i) {
            // The menu's own getItem() takes no index and gives the chosen entry, so the qualified
            // call is needed to reach the indexed one of the base class.
            Widget w = menu->VkMenu::getItem(i)->baseWidget();
            // Unmanaged entries are not on the screen, so they are left out of the labels.
            if (!XtIsManaged(w)) continue;
            // A separator can be a widget or a gadget and has no label to read, so both kinds are
            // tested before the label is asked for.
            std::string text = XtIsSubclass(w, xmSeparatorWidgetClass) || XmIsSeparatorGadget(w)
                                   ? "----"
                                   : compoundText(w, XmNlabelString);
            labels.push_back(text);
        }
        return labels;
    }
    std::string chosenLabel()
    {
        VkMenuItem* item = dialog->filterMenu()->getItem();
        // With no entry chosen the answer is an empty string, which lets callers poll this safely
        // inside runUntil.
        return item ? compoundText(item->baseWidget(), XmNlabelString) : "";
    }
    std::set<std::string> listedFiles()
    {
        XmStringTable items = nullptr;
        int count = 0;
        XtVaGetValues(dialog->baseWidget(), XmNfileListItems, &items, XmNfileListItemCount, &count, nullptr);
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            char* t = static_cast<char*>(XmStringUnparse(items[i], nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT,
                                                         nullptr, 0, XmOUTPUT_ALL));
            // Only the last path component is kept, so tests compare leaf names. The set makes the
            // order of the list irrelevant.
            names.insert(fs::path(t).filename().string());
            XtFree(t);
        }
        return names;
    }

    TempDir temp;
    VkSimpleWindow* window = nullptr;
    VkcMediaFSBDialog* dialog = nullptr;
};

TEST_F(VkcMediaFSBDialogTest, MenuAndTheMovieFilter)
{
    EXPECT_EQ(menuLabels(),
              (std::vector<std::string>{"All File Types", "Movie Files", "----", "Custom Filter..."}));
    EXPECT_EQ(compoundText(dialog->filterMenu()->baseWidget(), XmNlabelString), "View:");
    dialog->setFilter("MovieFile");
    EXPECT_EQ(chosenLabel(), "Movie Files");
    // The list is read without running events in between, so setFilter must have refilled it
    // before returning. The hidden movie is listed because hidden files start out shown.
    EXPECT_EQ(listedFiles(), (std::set<std::string>{".hidden.mov", "clip.mov", "old.mv", "show.mpg"}));
    dialog->showHiddenFiles(False);
    EXPECT_EQ(listedFiles(), (std::set<std::string>{"clip.mov", "old.mv", "show.mpg"}));
    dialog->setFilter("All File Types");
    EXPECT_EQ(listedFiles().count("notes.txt"), 1u);
}

TEST_F(VkcMediaFSBDialogTest, CustomFilterShowsAndCancelRestores)
{
    Widget filter = VrFileSelectionBoxGetFilterDialog(dialog->baseWidget());
    ASSERT_NE(filter, nullptr);
    // Choosing a filter other than the custom one first gives the cancel step below a definite
    // entry to return to.
    dialog->setFilter("MovieFile");
    dialog->customFilter(nullptr);
    ASSERT_TRUE(runUntil([&] { return isViewable(filter); }));
    XmTextFieldSetString(XmSelectionBoxGetChild(filter, XmDIALOG_TEXT), const_cast<char*>("*.mov"));
    clickWidget(XmSelectionBoxGetChild(filter, XmDIALOG_OK_BUTTON));
    ASSERT_TRUE(runUntil([&] { return chosenLabel() == "Custom: *.mov"; }));
    EXPECT_EQ(menuLabels().back(), "Custom: *.mov");
    // Cancelling the filter dialog brings the previous entry back.
    dialog->customFilter(nullptr);
    ASSERT_TRUE(runUntil([&] { return isViewable(filter); }));
    clickWidget(XmSelectionBoxGetChild(filter, XmDIALOG_CANCEL_BUTTON));
    // The entry restored is the one chosen before the first custom filter, not "Custom: *.mov",
    // which was showing when the filter dialog opened again.
    ASSERT_TRUE(runUntil([&] { return chosenLabel() == "Movie Files"; }));
    // The label alone could be right while the list is not; the missing text file shows that the
    // movie filter is in force again.
    EXPECT_EQ(listedFiles().count("notes.txt"), 0u);
}

TEST_F(VkcMediaFSBDialogTest, PresetFileNames)
{
    Widget field = dialog->textField();
    // No file is called "cli"; "clip.mov" is the one name in the folder that begins so.
    std::string path = temp.file("cli");
    dialog->setFileName(path.c_str());
    EXPECT_EQ(std::string(dialog->directory()), temp.path());
    char* text = XmTextFieldGetString(field);
    EXPECT_EQ(std::string(text), temp.file("clip.mov"));  // completed
    XtFree(text);
    XmTextPosition left = 0, right = 0;
    ASSERT_TRUE(XmTextFieldGetSelectionPosition(field, &left, &right));
    // The selection covers just the leaf name. With a folder path of 7 characters it would run
    // from 8, past the slash, to 16, the end of "clip.mov".
    EXPECT_EQ(left, static_cast<XmTextPosition>(temp.path().size() + 1));
    EXPECT_EQ(right, static_cast<XmTextPosition>(temp.file("clip.mov").size()));
    XmTextFieldSetString(field, const_cast<char*>("kept"));
    // A bare file name sets the directory to "." and leaves the typed text alone.
    dialog->setFileName("clip.mov");
    EXPECT_STREQ(dialog->directory(), ".");
    text = XmTextFieldGetString(field);
    EXPECT_STREQ(text, "kept");
    XtFree(text);
    // This bare name, one letter long, empties the field, unlike the longer one above.
    dialog->setFileName("x");
    text = XmTextFieldGetString(field);
    EXPECT_STREQ(text, "");
    XtFree(text);
}

TEST_F(VkcMediaFSBDialogTest, HiddenFilesToggleKeepsTheTypedText)
{
    Widget field = dialog->textField();
    XmTextFieldSetString(field, const_cast<char*>("/typed/name.mov"));
    // "/typed/" takes 7 characters, so 7 to 11 selects "name". Setting a selection moves the
    // cursor, so the cursor is placed afterwards, inside the selection.
    XmTextFieldSetSelection(field, 7, 11, CurrentTime);
    XmTextFieldSetInsertionPosition(field, 9);
    Widget toggle = dialog->hiddenFilesToggle();
    ASSERT_TRUE(XmToggleButtonGadgetGetState(toggle));
    XmToggleButtonGadgetSetState(toggle, False, True);  // as a click does, with notification
    ASSERT_TRUE(runUntil([&] {
        // The mask bit means hide, so it is set when the toggle is off.
        return (VrFileSelectionBoxGetFileTypeMask(dialog->baseWidget()) & VR_FSB_HIDE_HIDDEN) != 0;
    }));
    char* text = XmTextFieldGetString(field);
    EXPECT_STREQ(text, "/typed/name.mov");
    XtFree(text);
    XmTextPosition left = 0, right = 0;
    EXPECT_TRUE(XmTextFieldGetSelectionPosition(field, &left, &right));
    EXPECT_EQ(left, 7);
    EXPECT_EQ(right, 11);
    EXPECT_EQ(XmTextFieldGetInsertionPosition(field), 9);
    // The call answers the previous state, here off, and must bring the toggle button along with
    // it.
    EXPECT_FALSE(dialog->showHiddenFiles(True));
    EXPECT_TRUE(XmToggleButtonGadgetGetState(toggle));
}

TEST_F(VkcMediaFSBDialogTest, HistorySavedAndLoaded)
{
    // Starting from an empty history makes the count of 4 below cover just the places added here.
    dialog->clearHistory();
    // A place longer than 1023 characters stays one place.
    const std::string deep = "/" + std::string(1500, 'd');
    for (const char* place : {"/first", "/second place", deep.c_str(), "/third"})
        dialog->addHistoryItem(place);
    char** before = nullptr;
    int count = 0;
    // The list and its strings belong to the caller. They are compared after clearHistory and
    // freed at the end, so they must be copies.
    ASSERT_EQ(dialog->getHistoryList(&before, &count), 1);
    ASSERT_EQ(count, 4);
    std::string file = temp.file("history");
    ASSERT_EQ(dialog->saveHistory(file.c_str()), 1);
    dialog->clearHistory();
    ASSERT_EQ(dialog->loadHistory(file.c_str()), 1);
    char** after = nullptr;
    int again = 0;
    ASSERT_EQ(dialog->getHistoryList(&after, &again), 1);
    // A fatal check, because the loops below index both lists up to count.
    ASSERT_EQ(again, count);
    for (int i = 0; i < count; ++i) EXPECT_STREQ(after[i], before[i]) << i;
    for (int i = 0; i < count; ++i) {
        XtFree(before[i]);
        XtFree(after[i]);
    }
    XtFree(reinterpret_cast<char*>(before));
    XtFree(reinterpret_cast<char*>(after));
    // Failure is answered with 0, both for a file that does not exist and for a target whose
    // folder is missing.
    EXPECT_EQ(dialog->loadHistory(temp.file("missing").c_str()), 0);
    EXPECT_EQ(dialog->saveHistory(temp.file("no/dir").c_str()), 0);
}

TEST_F(VkcMediaFSBDialogTest, FileTypingAndTitle)
{
    // A null type means the file is not recognised; a null target can also go with a known type,
    // as for the MPEG file and the folder.
    struct {
        std::string path;
        const char* type;
        const char* target;
    } cases[] = {{temp.file("clip.mov"), "QuickTimeMovie", "APPLE_QUICKTIME_FILE"},
                 {temp.file("old.mv"), "VrlMovie", "VRL_MOVIE_FILE"},
                 {temp.file("show.mpg"), "MpegMovie", nullptr},
                 {temp.file("folder"), "Directory", nullptr},
                 {temp.file("notes.txt"), nullptr, nullptr}};
    for (const auto& c : cases) {
        const char* type = dialog->fileType(c.path.c_str());
        const char* target = dialog->targetName(c.path.c_str());
        EXPECT_STREQ(type, c.type) << c.path;
        EXPECT_STREQ(target, c.target) << c.path;
    }
    dialog->setTitle(std::string(150, 'x').c_str());
    dialog->post(nullptr, window);
    std::string title = dialog->lastTitle();
    // The title is the application name cut to 30 characters, ": " and the given text cut to 100.
    // A name of 8 characters gives 8 + 2 + 100 = 110, although 150 were passed.
    EXPECT_EQ(title.size(), std::string(testApp()->name()).substr(0, 30).size() + 2 + 100);
    EXPECT_EQ(title.find(": "), std::string(testApp()->name()).substr(0, 30).size());
}

TEST(VkcMediaFSBDialogBareTest, BeforeWidgetsThePresetWaits)
{
    testApp();
    VkcMediaFSBDialog dialog("laterDialog");
    EXPECT_EQ(dialog.fileType("/"), nullptr);  // no typing without the box
    EXPECT_TRUE(dialog.showHiddenFiles(False));
    char** items = nullptr;
    // Starts at a value other than 0 so that the check below proves the failing call wrote the
    // count.
    int count = 5;
    EXPECT_EQ(dialog.getHistoryList(&items, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(getTheMediaFSBDialog(), getTheMediaFSBDialog());
    EXPECT_STREQ(getTheMediaFSBDialog()->name(), "mediaFSBDialog");
}

}  // namespace
