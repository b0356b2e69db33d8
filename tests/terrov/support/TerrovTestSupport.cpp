/*
 * Drives the viewer application from tests by writing map files, opening them in a window and
 * pumping the event loop until frames, menus or dialogs appear. A MapDir puts outlines, a
 * hierarchy and data into a temporary folder that lasts as long as the object. newHolder or
 * openInFolder then gives a window, which the menu, dialog and pixel helpers work on. The
 * application is made once by init() and shared by later callers. Widgets must be viewable before
 * they are clicked, and a frame must be drawn before its pixels are read, hence the waits.
 */
#include "tests/terrov/support/TerrovTestSupport.h"

#include <gtest/gtest.h>

#include <Xm/MessageB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <Inventor/Xt/SoXt.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Vk/VkDialogManager.h>
#include <Vk/VkMenuBar.h>
#include <Vk/VkMenuItem.h>
#include <Vk/VkMsgApp.h>

#include "lib/dg/misc/DgInit.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/TerrovAppDefaults.h"
#include "terrov/viewer/TerrovViewer.h"

namespace terrovtest {

void init()
{
    static bool done = false;
    if (done) return;
    // The order below matters: the defaults are merged before the 3-D toolkit gets the base
    // widget, and the node classes come last because Inventor must be initialized before classes
    // are added to it.
    done = true;
    VkMsgApp* app = ovktest::app();
    terrovMergeAppDefaults(app->display());
    SoXt::init(app->baseWidget());
    DgInit::init();
}

namespace {

// Square i of the grid, as an outline record: clockwise, as outline files
// run, so that its top faces the light.
std::string square(const std::string& keyword, const std::string& name, double x0, double y0,
                   double x1, double y1)
{
    std::ostringstream out;
    // For 0, 0, 1, 1 the corners are "0 0 0 1 1 1 1 0": up the left side, across the top and down
    // the right.
    out << keyword << "\t" << name << "\t4\tconcave\t" << x0 << " " << y0 << " " << x0 << " " << y1
        << " " << x1 << " " << y1 << " " << x1 << " " << y0 << "\n";
    return out.str();
}

unsigned groupOf(unsigned i, unsigned nFine, unsigned nCoarse)
{
    // Integer division splits the fine regions into consecutive runs of nearly equal length. With
    // 5 fine and 2 coarse regions, 0 to 2 go to group 0 (2 * 2 / 5 = 0) and 3 and 4 to group 1 (3
    // * 2 / 5 = 1). No group is empty as long as nCoarse is at most nFine.
    return i * nCoarse / nFine;
}

}  // namespace

MapDir::MapDir(const GridMap& map) : _nFine(map.nFine), _nCoarse(map.nCoarse)
{
    _dir = ovktest::makeTempDir();
    std::string fine, coarse, hierarchy;
    // Rounded up, so that a partly filled last row counts: 5 regions in 2 columns need 3 rows.
    // columns must not be zero.
    const unsigned rows = (map.nFine + map.columns - 1) / map.columns;
    for (unsigned i = 0; i < map.nFine; i++) {
        // Region 0 is at the top left and y falls row by row. With 3 rows of 2 columns, region 0
        // has its lower corner at (0, 2) and region 4 at (0, 0).
        const double x = i % map.columns, y = rows - 1 - i / map.columns;
        fine += square("r" + std::to_string(i), "Region " + std::to_string(i), x, y, x + 1, y + 1);
    }
    // A coarse region: the bounding box of its run of fine squares.
    for (unsigned k = 0; k < map.nCoarse; k++) {
        // Starts inside out, so the first square of the group sets all four bounds.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (unsigned i = 0; i < map.nFine; i++) {
            if (groupOf(i, map.nFine, map.nCoarse) != k) continue;
            const double x = i % map.columns, y = rows - 1 - i / map.columns;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
        coarse += square("g" + std::to_string(k), "Group " + std::to_string(k), x0, y0, x1, y1);
    }
    write("fine.gfx", fine);
    if (map.nCoarse) {
        write("coarse.gfx", coarse);
        hierarchy = "fine\tcoarse\nfine.gfx\tcoarse.gfx\n";
        for (unsigned i = 0; i < map.nFine; i++)
            hierarchy += "r" + std::to_string(i) + "\tg" +
                         std::to_string(groupOf(i, map.nFine, map.nCoarse)) + "\n";
    } else {
        hierarchy = "fine\nfine.gfx\n";
        for (unsigned i = 0; i < map.nFine; i++) hierarchy += "r" + std::to_string(i) + "\n";
    }
    write("map.hierarchy", hierarchy);
    std::vector<double> h = map.h, c = map.c;
    // Fills up only the entries the test left out: h = {7} with 3 regions becomes 7, 2, 3.
    for (unsigned i = h.size(); i < map.nFine; i++) h.push_back(i + 1);
    for (unsigned i = c.size(); i < map.nFine; i++) c.push_back(i);
    writeData(h, c);
}

MapDir::~MapDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

std::string MapDir::write(const std::string& name, const std::string& text) const
{
    const std::string path = _dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the contents are in the file
    // before a caller renames or opens it.
    std::ofstream(path) << text;
    return path;
}

void MapDir::writeData(const std::vector<double>& h, const std::vector<double>& c,
                       bool byRename) const
{
    std::ostringstream out;
    for (unsigned i = 0; i < _nFine; i++) {
        out << "r" << i << "\t";
        // A missing entry is written as "?", just like NaN. The constructor's defaults are not
        // applied again, so a later call with short vectors leaves the remaining regions without
        // values.
        if (i < h.size() && !std::isnan(h[i])) out << h[i];
        else out << "?";
        out << "\t";
        if (i < c.size() && !std::isnan(c[i])) out << c[i];
        else out << "?";
        out << "\n";
    }
    if (!byRename) {
        write("regions.data", out.str());
        return;
    }
    write("regions.data.new", out.str());
    // The rename replaces the old file in one step, so a reader finds either the old or the new
    // contents, and the path then leads to a different inode.
    std::rename((_dir + "/regions.data.new").c_str(), (_dir + "/regions.data").c_str());
}

std::string MapDir::config(const std::string& name, const std::string& viewMap,
                           const std::string& input, const std::string& expressions) const
{
    // Data and hierarchy are named by their full paths under _dir, so the configuration can be
    // opened from another working directory.
    return write(name, "input {\n    file \"" + _dir +
                           "/regions.data\";\n    string name;\n    double h;\n    double c;\n" +
                           input + "\n}\n" +
                           (expressions.empty() ? "" : "expressions {\n" + expressions + "\n}\n") +
                           "view map {\n    map objects \"" + _dir + "/map.hierarchy\";\n" +
                           viewMap + "\n}\n");
}

AppHolder* newHolder()
{
    init();
    AppHolder* holder = new AppHolder("appHolder");
    holder->show();
    ovktest::runUntil([holder] { return ovktest::isViewable(holder->baseWidget()); });
    return holder;
}

AppHolder* openInFolder(const std::string& folder, const char* file)
{
    // The working directory belongs to the whole process, so it is changed only while the file is
    // opened and restored before the result is judged. Failing to return counts as a failed open,
    // because later relative paths would go astray. On success the caller owns the holder.
    char* old = getcwd(nullptr, 0);
    if (!old || chdir(folder.c_str()) != 0) {
        std::free(old);
        return nullptr;
    }
    AppHolder* holder = newHolder();
    bool shown = holder->parseFile(file);
    if (chdir(old) != 0) shown = false;
    std::free(old);
    if (!shown) {
        delete holder;
        return nullptr;
    }
    return holder;
}

TerrovViewer* viewerOf(AppHolder* holder)
{
    // Null both when the holder has no child and when the child is of another type.
    return dynamic_cast<TerrovViewer*>(holder->child());
}

bool waitForFrame(SoXtExaminerViewer* viewer, unsigned long count, int timeoutMs)
{
    bool drawn = ovktest::runUntil([&] { return viewer->getRenderCount() > count; }, timeoutMs);
    ovktest::runFor(50);
    return drawn;
}

void runIdleWork()
{
    XtAppContext context = ovktest::app()->appContext();
    // The time-out writes to this local through its address, so the function must not return
    // before it has fired.
    bool woken = false;
    // With nothing to handle the loop runs the work procedures, then waits
    // for this time-out.
    XtAppAddTimeOut(
        context, 1, [](XtPointer flag, XtIntervalId*) { *static_cast<bool*>(flag) = true; },
        &woken);
    while (!woken) XtAppProcessEvent(context, XtIMAll);
}

bool waitForNextFrame(SoXtExaminerViewer* viewer, int timeoutMs)
{
    // The count is read on entry, so a frame drawn between a test's change and this call is not
    // counted. Where that can happen, take the count before the change and use waitForFrame.
    return waitForFrame(viewer, viewer->getRenderCount(), timeoutMs);
}

unsigned long mapPixel(SoXtExaminerViewer* viewer, double fx, double fy)
{
    Widget area = viewer->getRenderAreaWidget();
    // XtVaGetValues writes through these addresses, so the variables must have the resources'
    // exact type, Dimension.
    Dimension width = 0, height = 0;
    XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
    // The fractions run from 0 to just under 1: in a width of 400, 0.5 reads column 200, while 1.0
    // would give 400, one past the last column.
    return ovktest::pixelAt(area, int(fx * width), int(fy * height));
}

Widget menuItemWidget(AppHolder* holder, const char* item)
{
    VkMenuItem* found = holder->menu()->findNamedItem(item);
    EXPECT_TRUE(found) << item;
    return found ? found->baseWidget() : nullptr;
}

void chooseMenuItem(AppHolder* holder, const char* pane, const char* item)
{
    Widget cascade = menuItemWidget(holder, pane);
    Widget entry = menuItemWidget(holder, item);
    if (!cascade || !entry) return;
    // The entry becomes viewable only once its pane is open, so the pane's button is clicked first
    // and the entry is waited for.
    ovktest::clickWidget(cascade);
    EXPECT_TRUE(ovktest::runUntil([entry] { return ovktest::isViewable(entry); })) << item;
    ovktest::clickWidget(entry);
    ovktest::runFor(50);
}

namespace {

struct Answer {
    VkDialogManager* dialog;
    bool ok;
};
std::string answered;

void answerPoll(XtPointer data, XtIntervalId*)
{
    Answer* answer = static_cast<Answer*>(data);
    Widget box = answer->dialog->lastPosted();
    // Polls again every 20 ms until the dialog is really on screen, since a click needs a viewable
    // widget. The same Answer is passed on each time and freed after the click.
    if (!answer->dialog->isPosted() || !box || !ovktest::isViewable(box)) {
        XtAppAddTimeOut(ovktest::app()->appContext(), 20, answerPoll, answer);
        return;
    }
    // Copied before the click, which may close the dialog.
    answered = answer->dialog->lastMessage() ? answer->dialog->lastMessage() : "";
    ovktest::clickWidget(
        XmMessageBoxGetChild(box, answer->ok ? XmDIALOG_OK_BUTTON : XmDIALOG_CANCEL_BUTTON));
    delete answer;
}

}  // namespace

void answerWhenPosted(VkDialogManager* dialog, bool ok)
{
    // Call this before the action that posts the dialog: if that action waits in a nested loop,
    // the timer still runs there. The message is kept in one shared string, so answer one dialog
    // at a time.
    answered.clear();
    XtAppAddTimeOut(ovktest::app()->appContext(), 20, answerPoll, new Answer{dialog, ok});
}

std::string lastAnsweredMessage()
{
    return answered;
}

// The shift binds tighter than the mask: 0x336699 gives red 0x33 (51), green 0x66 (102) and blue
// 0x99 (153).
int red(unsigned long rgb) { return int(rgb >> 16 & 0xFF); }
int green(unsigned long rgb) { return int(rgb >> 8 & 0xFF); }
int blue(unsigned long rgb) { return int(rgb & 0xFF); }

}  // namespace terrovtest
