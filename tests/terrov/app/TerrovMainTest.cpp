// The executable started as a user starts it, on the shared display or on
// a server of its own without GLX: its windows found by their titles and
// driven with real keys, its exit status read.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/version/Version.h"
#include "tests/support/XvfbProcess.h"
#include "tests/terrov/support/TerrovTestSupport.h"

extern char** environ;

namespace {

const std::string kViewer = TERROV_EXECUTABLE;

// Output of a shell command (its last new-line removed).
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// A started viewer, killed when the test leaves it running.
class Viewer {
public:
    Viewer(const std::string& display, const std::vector<std::string>& args, const std::string& dir,
           const std::vector<std::string>& extraEnv = {})
        : _display(display)
    {
        // Leaks at exit are the sanitizer build's, not what these tests look at.
        std::vector<std::string> env = {"DISPLAY=" + display, "PATH=/usr/bin:/bin",
                                        "ASAN_OPTIONS=detect_leaks=0"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp, argv;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> all = {kViewer};
        all.insert(all.end(), args.begin(), args.end());
        _args = all;
        for (std::string& a : _args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        EXPECT_EQ(posix_spawn(&_pid, kViewer.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Viewer()
    {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    //! The first visible window whose title matches the pattern (waits).
    std::string window(const std::string& pattern, int seconds = 30) const
    {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
             std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(std::chrono::milliseconds(200))) {
            std::string id = run(xdo() + " search --onlyvisible --pid " + std::to_string(_pid) +
                                 " --name '" + pattern + "' 2>/dev/null | head -n 1");
            if (!id.empty()) return id;
        }
        return "";
    }
    //! Moves the pointer into window (focus follows it) and types keys.
    void keys(const std::string& window, const std::string& keys) const
    {
        run(xdo() + " mousemove --window " + window + " 30 15 sleep 0.3 key --delay 200 " + keys);
    }
    //! Chooses File > Exit from the keyboard (F10 and Down open File, Up
    //! wraps to Exit), again while the viewer is still busy loading;
    //! returns the exit status (-1 when it does not end).
    int exitFromMenu(const std::string& window)
    {
        for (int attempt = 0; attempt < 6; attempt++) {
            keys(window, "F10 Down Up Return");
            int status = exitStatus(5);
            if (status != -1) return status;
        }
        return -1;
    }
    //! The exit status once the viewer ends (-1 on time-out).
    int exitStatus(int seconds = 20)
    {
        for (int i = 0; i < seconds * 10; i++) {
            int status;
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

private:
    std::string xdo() const { return "DISPLAY=" + _display + " xdotool"; }
    std::string _display;
    std::vector<std::string> _args;
    pid_t _pid = -1;
};

std::string sharedDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

// The version line as a title pattern (its dots escaped).
std::string titlePattern(const std::string& suffix)
{
    std::string pattern = "^";
    for (char c : std::string(getVersionString())) {
        if (c == '.') pattern += '\\';
        pattern += c;
    }
    return pattern + suffix + "$";
}

}  // namespace

TEST(TerrovMain, OneFileTitlesTheWindowAndExitEndsWithZero)
{
    terrovtest::MapDir map{terrovtest::GridMap()};
    const std::string config = map.config("usa.west.terrov", "title \"west\";");
    Viewer viewer(sharedDisplay(), {config}, map.dir());
    const std::string window = viewer.window(titlePattern(": usa\\.west"));
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(viewer.exitFromMenu(window), 0);
}

// An example started from the project's folder finds its data, hierarchy
// and outline files beside its configuration.
TEST(TerrovMain, AnExampleRunsFromAnotherFolder)
{
    Viewer viewer(sharedDisplay(), {"examples/world/world.terrov"}, ORELANE_SOURCE_DIR);
    const std::string window = viewer.window(titlePattern(": world"), 60);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(viewer.window("^Error$", 1).empty());
    EXPECT_EQ(viewer.exitFromMenu(window), 0);
}

TEST(TerrovMain, TwoFilesShowUsageAndAnEmptyWindow)
{
    terrovtest::MapDir map{terrovtest::GridMap()};
    Viewer viewer(sharedDisplay(), {"a.terrov", "b.terrov"}, map.dir());
    EXPECT_FALSE(viewer.window(titlePattern("")).empty());
    const std::string dialog = viewer.window("^Error$");
    ASSERT_FALSE(dialog.empty());
    viewer.keys(dialog, "Return");
    // Closing the last window ends the process with 0.
    EXPECT_EQ(viewer.exitFromMenu(viewer.window(titlePattern(""))), 0);
}

TEST(TerrovMain, DebugPluginOnTheLibraryPathGetsEachDebugEvent)
{
    terrovtest::MapDir map{terrovtest::GridMap()};
    const std::string log = map.dir() + "/calls";
    Viewer viewer(sharedDisplay(), {}, map.dir(),
                  {"LD_LIBRARY_PATH=" TERROV_DEBUG_PLUGIN_DIR, "TERROV_DEBUG_PLUGIN_LOG=" + log});
    const std::string window = viewer.window(titlePattern(""));
    ASSERT_FALSE(window.empty());
    Display* display = XOpenDisplay(sharedDisplay().c_str());
    ASSERT_TRUE(display);
    const Atom atom = XInternAtom(display, "_VRL_QNT_TERROV_DEBUG", False);
    const Window id = std::stoul(window);
    // The window owns the selection: another process finds it by it.
    EXPECT_EQ(XGetSelectionOwner(display, atom), id);
    for (int i = 0; i < 2; i++)
        XChangeProperty(display, id, atom, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>("x"), 1);
    XCloseDisplay(display);
    const std::string expected = "1 " + window + " _VRL_QNT_TERROV_DEBUG\n";
    std::string calls;
    for (int i = 0; i < 100 && calls != expected + expected; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        calls = text.str();
    }
    EXPECT_EQ(calls, expected + expected);
}

TEST(TerrovMain, DisplayWithoutGlxShowsNoGlxAndExitsWithOne)
{
    XvfbProcess server("800x600x24", {"-extension", "GLX"});  // without GLX
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    terrovtest::MapDir map{terrovtest::GridMap()};
    Viewer viewer(server.display(), {}, map.dir());
    const std::string dialog = viewer.window("^Error$");
    ASSERT_FALSE(dialog.empty());
    EXPECT_EQ(viewer.exitStatus(1), -1);  // it waits for the user
    viewer.keys(dialog, "Return");
    EXPECT_EQ(viewer.exitStatus(), 1);
}
