// The kinetrope program as a person starts it: the fork, exit statuses and
// its window on the display.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MadeMovies.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// Starts the program; answers its pid.
pid_t start(std::vector<std::string> args)
{
    args.insert(args.begin(), KINETROPE_PROGRAM);
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The sanitizer build: the system libraries' own leaks are known.
        setenv("LSAN_OPTIONS", "suppressions=" ORELANE_SOURCE_DIR "/tests/support/lsan.supp", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

bool waitFor(const std::function<bool()>& pred, int timeoutMs = 30000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The exit status, or -1 when the program did not end in time (then killed).
int exitStatus(pid_t pid, int timeoutMs = 30000)
{
    int status = 0;
    bool done = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool hasWindowNamed(Display* display, Window w, const std::string& name)
{
    char* title = nullptr;
    if (XFetchName(display, w, &title) && title) {
        bool match = name == title;
        XFree(title);
        if (match) return true;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) found = hasWindowNamed(display, children[i], name);
    if (children) XFree(children);
    return found;
}

class KinetropeProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        movie = makeMovie(temp.file("started.mv"), {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                            DM_TOP_TO_BOTTOM, 25.0, 75}});
        ASSERT_FALSE(movie.empty());
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // Other tests' windows come and go while the tree is walked.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    void TearDown() override { XCloseDisplay(display); }
    bool windowShown()
    {
        return hasWindowNamed(display, DefaultRootWindow(display), "started.mv");
    }

    TempDir temp;
    std::string movie;
    Display* display = nullptr;
};

TEST_F(KinetropeProgramTest, ForksAndItsChildShowsTheMovieThenQuitsAfterOnePlay)
{
    pid_t parent = start({"-l", "1", movie});
    EXPECT_EQ(exitStatus(parent), 0) << "the parent returns at once";
    EXPECT_TRUE(waitFor([&] { return windowShown(); })) << "the child shows the window";
    EXPECT_TRUE(waitFor([&] { return !windowShown(); })) << "and quits after playing once";
}

TEST_F(KinetropeProgramTest, ExitStatuses)
{
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"-nofork", "-l", "1", "MOVIE"}, 0},
        {{"-nofork", "-e", "MISSING"}, 1},
        {{"-nofork", "-e", "-l", "1", "MOVIE"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const auto& a : c.args) {
            args.push_back(a == "MOVIE" ? movie : a == "MISSING" ? temp.file("none.mov") : a);
        }
        EXPECT_EQ(exitStatus(start(args)), c.status) << args.size();
    }
}

}  // namespace
