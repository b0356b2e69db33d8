// Drops from a second process onto a drop site of ours: each of the
// player's drop targets and our desktop's icon data reach the site's
// procedure with their target and bytes.
#include <gtest/gtest.h>

#include <Xm/Label.h>
#include <Xm/Xm.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "VkTestSupport.h"
#include "Vk/VkCutPaste.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkSimpleWindow.h"

// Makes a label a drop site and starts the drag client once for each case, aimed at the label's
// place on the screen. While the event loop runs here, the drop reaches received(), which records
// it in the Dropped passed as client data. Each case waits for the client's exit and for the drop
// before comparing, and the site must be viewable before its coordinates are taken.
extern char** environ;

namespace {

struct Dropped {
    std::string target, data;
    // Grows with each drop, so a case can tell its own drop from the one before.
    int count = 0;
};

void received(Widget w, Atom target, const char* data, unsigned long length, XtPointer client)
{
    auto* d = static_cast<Dropped*>(client);
    char* name = XGetAtomName(XtDisplay(w), target);
    d->target = name ? name : "";
    if (name) XFree(name);
    // Copies by length, so the bytes need no ending zero.
    d->data.assign(data, length);
    ++d->count;
}

TEST(DropSiteTest, DropsReachTheProcedure)
{
    testApp();
    VkSimpleWindow window("dropWindow");
    Widget site = XmCreateLabel(window.mainWindowWidget(), const_cast<char*>("dropSite"), nullptr, 0);
    XtVaSetValues(site, XmNwidth, 200, XmNheight, 120, XmNrecomputeSize, False, nullptr);
    window.addView(site);
    // Asks for a place away from the drag client's own window, which asks for 20,20.
    XtVaSetValues(window.baseWidget(), XmNx, 400, XmNy, 300, nullptr);
    window.show();
    ASSERT_TRUE(runUntil([&] { return isViewable(site); }));
    Dropped dropped;
    VkCutPaste::addDropSite(site, {"APPLE_QUICKTIME_FILE", "VRL_MOVIE_FILE", "_VRL_MOVIE_FILENAME", "_VRL_ICON"},
                            received, &dropped);
    Position x = 0, y = 0;
    // The middle of the 200 by 120 label.
    XtTranslateCoords(site, 100, 60, &x, &y);
    struct Case {
        const char* target;
        std::string data;
    } cases[] = {{"APPLE_QUICKTIME_FILE", "/movies/clip.mov"},
                 {"VRL_MOVIE_FILE", "/movies/old.mv"},
                 {"_VRL_MOVIE_FILENAME", "/movies/name.mv"},
                 {"_VRL_ICON", "/a/one.mov\n/b/two.mv\n/c/three.mpg\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        int before = dropped.count;
        std::vector<std::string> args = {ORELANE_DRAG_SOURCE, c.target, c.data, std::to_string(x),
                                         std::to_string(y)};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        bool exited = false;
        EXPECT_TRUE(runUntil(
            [&] {
                if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
                // The exit and the drop can be seen in either order, so both are awaited.
                return exited && dropped.count > before;
            },
            60000));
        // After a timeout the client must not go on moving the pointer during the next case; the
        // blocking wait then reaps it.
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_EQ(dropped.target, c.target);
        EXPECT_EQ(dropped.data, c.data);
    }
    // dropped still holds the last case, the icon data with its three lines.
    EXPECT_EQ(VkIconDataToFileNames(dropped.data.data(), dropped.data.size()),
              (std::vector<std::string>{"/a/one.mov", "/b/two.mv", "/c/three.mpg"}));
}

}  // namespace
