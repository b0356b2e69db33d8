// The open dialog's layout as a person sees it, read from the widgets: in
// folders of file names 200 characters long both lists keep a usable width
// (long names scroll in the file list), the dialog stays on the screen and
// every label shows whole, nothing overlapping it ("View:" and "Hidden Files"
// in their row at the top included): when first shown, shown again,
// resized, in a large and a small folder, and with a long custom filter.
// With VK_SCREENSHOT set the screen is saved there for a person to look at.
#include <gtest/gtest.h>

#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VkTestSupport.h"
#include "Vk/VkOptionMenu.h"
#include "Vk/VkSimpleWindow.h"
#include "Vr/VrEnhancedFileSelection.h"
#include "kinetrope/dialogs/VkcMediaFSBDialog.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/ExternalTool.h"

namespace {

namespace fs = std::filesystem;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

Rect intersect(const Rect& a, const Rect& b)
{
    Rect r;
    r.x = std::max(a.x, b.x);
    r.y = std::max(a.y, b.y);
    r.w = std::max(0, std::min(a.x + a.w, b.x + b.w) - r.x);
    r.h = std::max(0, std::min(a.y + a.h, b.y + b.h) - r.y);
    return r;
}

Rect sizeOf(Widget w)
{
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    return {0, 0, width, height};
}

// w's area in the coordinates of its ancestor top.
Rect placeIn(Widget w, Widget top)
{
    Rect r = sizeOf(w);
    for (Widget a = w; a && a != top; a = XtParent(a)) {
        Position x = 0, y = 0;
        XtVaGetValues(a, XmNx, &x, XmNy, &y, nullptr);
        r.x += x;
        r.y += y;
    }
    return r;
}

// The part of w that its ancestors up to top (and top itself) let show.
Rect shownIn(Widget w, Widget top)
{
    Rect r = placeIn(w, top);
    for (Widget a = XtParent(w); a && a != top; a = XtParent(a)) r = intersect(r, placeIn(a, top));
    return intersect(r, sizeOf(top));
}

int preferredWidth(Widget w)
{
    XtWidgetGeometry pref{};
    XtQueryGeometry(w, nullptr, &pref);
    return pref.width;
}

std::string longName(int i) { return std::to_string(i) + std::string(200, 'n') + ".mov"; }

class VkcMediaFSBDialogLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        window = new VkSimpleWindow("layoutWindow");
        XtVaSetValues(window->baseWidget(), XmNwidth, 300, XmNheight, 200, nullptr);
        window->show();
        ASSERT_TRUE(runUntil([&] { return isViewable(window->baseWidget()); }));
        fs::create_directory(temp.file("sub"));
        for (int i = 0; i < 6; ++i) std::ofstream(temp.file(longName(i))) << "x";
        dialog = new VkcMediaFSBDialog("openFileDialog");
        dialog->addFilter("MovieFile", nullptr, "MovieFile");
        dialog->setDirectory(temp.path().c_str());
        post();
    }
    void TearDown() override
    {
        delete dialog;
        delete window;
    }
    void post()
    {
        dialog->post(nullptr, window);
        ASSERT_TRUE(runUntil([&] { return dialog->isPosted() && isViewable(dialog->baseWidget()); }));
        ASSERT_TRUE(runIdle());
    }
    Widget box() const { return dialog->baseWidget(); }
    Widget child(unsigned char which) const { return XmFileSelectionBoxGetChild(box(), which); }
    int fileCount() const
    {
        int n = 0;
        XtVaGetValues(child(XmDIALOG_LIST), XmNitemCount, &n, nullptr);
        return n;
    }
    // The texts a person reads; the option button only while its entry's
    // label fits the dialog.
    std::vector<Widget> labels(bool withOptionButton) const
    {
        Widget menu = dialog->filterMenu()->baseWidget();
        std::vector<Widget> all = {child(XmDIALOG_FILTER_LABEL), child(XmDIALOG_DIR_LIST_LABEL),
                                   child(XmDIALOG_SELECTION_LABEL), XtNameToWidget(box(), "*finderLabel"),
                                   XmOptionLabelGadget(menu), dialog->hiddenFilesToggle(),
                                   child(XmDIALOG_OK_BUTTON), child(XmDIALOG_APPLY_BUTTON),
                                   child(XmDIALOG_CANCEL_BUTTON)};
        if (withOptionButton) all.push_back(XmOptionButtonGadget(menu));
        return all;
    }
    // What a person would find wrong, one line each; empty when all is well.
    std::string faults(bool withOptionButton = true) const
    {
        std::ostringstream out;
        Widget b = box();
        const Rect whole = sizeOf(b);
        Position x = 0, y = 0;
        XtTranslateCoords(b, 0, 0, &x, &y);
        Screen* screen = XtScreen(b);
        if (x < 0 || y < 0 || x + whole.w > WidthOfScreen(screen) || y + whole.h > HeightOfScreen(screen))
            out << "the dialog " << whole.w << "x" << whole.h << "+" << x << "+" << y
                << " leaves the screen\n";
        const int dirs = sizeOf(XtParent(child(XmDIALOG_DIR_LIST))).w;
        const int files = sizeOf(XtParent(child(XmDIALOG_LIST))).w;
        if (dirs < std::max(120, (dirs + files) / 4))
            out << "the directory list is " << dirs << " wide beside " << files << "\n";
        if (files < (dirs + files) / 4)
            out << "the file list is " << files << " wide beside " << dirs << "\n";
        // Its entries are full paths: the ends, the folders' names, show.
        Widget bar = nullptr;
        XtVaGetValues(child(XmDIALOG_DIR_LIST), XmNhorizontalScrollBar, &bar, nullptr);
        int value = 0, slider = 0, maximum = 0;
        if (bar) XtVaGetValues(bar, XmNvalue, &value, XmNsliderSize, &slider, XmNmaximum, &maximum, nullptr);
        if (value + slider < maximum)
            out << "the directory list is scrolled to " << value << " of " << maximum - slider << "\n";
        for (Widget label : labels(withOptionButton)) {
            const Rect shown = shownIn(label, b);
            const Rect at = placeIn(label, b);
            if (shown.w < preferredWidth(label) || shown.w < at.w || shown.h < at.h)
                out << "\"" << XtName(label) << "\" shows " << shown.w << "x" << shown.h << " of "
                    << preferredWidth(label) << "x" << at.h << "\n";
            // Another child of the box overlapping it: a child's window hides
            // the gadgets drawn in the box's own window, or part of another
            // child's window.
            Widget own = label;
            while (XtParent(own) != b) own = XtParent(own);
            WidgetList kids = nullptr;
            Cardinal n = 0;
            XtVaGetValues(b, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
            for (Cardinal i = 0; i < n; ++i) {
                if (kids[i] == own || !XtIsManaged(kids[i]) || !XtIsWidget(kids[i])) continue;
                const Rect over = intersect(placeIn(kids[i], b), at);
                if (over.w > 0 && over.h > 0)
                    out << "\"" << XtName(kids[i]) << "\" overlaps \"" << XtName(label) << "\"\n";
            }
        }
        return out.str();
    }
    void resize(int width)
    {
        XtVaSetValues(XtParent(box()), XmNwidth, width, nullptr);
        ASSERT_TRUE(runUntil([&] { return sizeOf(box()).w == width; }));
        ASSERT_TRUE(runIdle());
    }
    void goTo(const std::string& folder)
    {
        VrFinderGoTo(VrFileSelectionBoxGetFinder(box()), folder.c_str());
        ASSERT_TRUE(runUntil([&] { return compoundText(box(), XmNdirectory) == folder + "/"; }));
        ASSERT_TRUE(runIdle());
    }
    void screenshot(const char* suffix) const
    {
        const char* path = getenv("VK_SCREENSHOT");
        if (!path) return;
        XSync(XtDisplay(box()), False);
        runTool({"import", "-window", "root", std::string(path) + suffix + ".png"});
    }

    TempDir temp;
    VkSimpleWindow* window = nullptr;
    VkcMediaFSBDialog* dialog = nullptr;
};

TEST_F(VkcMediaFSBDialogLayoutTest, LongNamesKeepBothListsAndEveryLabelOnTheScreen)
{
    ASSERT_EQ(fileCount(), 6);
    EXPECT_EQ(faults(), "") << "first shown";
    screenshot("-first");
    // The names are longer than the file list: they scroll.
    Widget files = child(XmDIALOG_LIST);
    EXPECT_GT(preferredWidth(files), sizeOf(files).w);

    dialog->unpost();
    ASSERT_TRUE(runUntil([&] { return !isViewable(box()); }));
    post();
    EXPECT_EQ(faults(), "") << "shown again";

    for (int width : {600, 1100}) {
        resize(width);
        EXPECT_EQ(faults(), "") << "resized to " << width;
    }
    screenshot("-wide");

    const std::string large = temp.file("large");
    fs::create_directory(large);
    for (int i = 0; i < 300; ++i) std::ofstream(large + "/" + longName(i)) << "x";
    goTo(large);
    EXPECT_EQ(fileCount(), 300);
    EXPECT_EQ(faults(), "") << "a large folder";

    const std::string small = temp.file("small");
    fs::create_directory(small);
    std::ofstream(small + "/" + longName(7)) << "x";
    goTo(small);
    EXPECT_EQ(fileCount(), 1);
    resize(600);
    EXPECT_EQ(faults(), "") << "a small folder, narrower";
    screenshot("-small");
}

TEST_F(VkcMediaFSBDialogLayoutTest, ALongCustomFilterLeavesTheTopRowWhole)
{
    // Applied as the box's filter dialog applies it; the option button grows
    // with the "Custom:" entry as far as the dialog allows.
    auto applyCustom = [&](const std::string& pattern) {
        Widget filter = VrFileSelectionBoxGetFilterDialog(box());
        ASSERT_NE(filter, nullptr);
        XmTextFieldSetString(XmSelectionBoxGetChild(filter, XmDIALOG_TEXT),
                             const_cast<char*>(pattern.c_str()));
        XmSelectionBoxCallbackStruct answer{};
        answer.reason = XmCR_OK;
        XtCallCallbacks(filter, XmNokCallback, &answer);
        Widget button = XmOptionButtonGadget(dialog->filterMenu()->baseWidget());
        ASSERT_EQ(compoundText(button, XmNlabelString), "Custom: " + pattern);
        ASSERT_TRUE(runIdle());
    };
    applyCustom("*.mov *.avi *.mpg *.qt *.mv *.mpeg *.m1v *.moov");
    EXPECT_EQ(faults(), "") << "a folder of long names";
    screenshot("-custom");

    // In a narrow dialog the entry's label may be cut; the rest shows whole.
    goTo(temp.file("sub"));
    resize(420);
    EXPECT_EQ(faults(false), "") << "narrower";
    screenshot("-narrow");
    applyCustom("*.mpeg *.mpg *.m1v *.mov *.moov *.qt *.avi *.mv *.clip");
    EXPECT_EQ(faults(false), "") << "a longer filter in the narrow dialog";
    applyCustom("*.mv");
    EXPECT_EQ(faults(), "") << "a short filter in the narrow dialog";
}

}  // namespace
