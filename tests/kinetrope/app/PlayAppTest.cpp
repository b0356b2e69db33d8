// The application object's start-up state, read through its verbose report.
// Each case builds the one application object of a forked child process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kinetrope/app/PlayApp.h"

namespace {

// Checks the player's start-up by what it prints. startWith forks a child whose standard error is
// a pipe, builds PlayApp there and adds a few accessor values after the application's own report.
// The parent reads the pipe to its end, reaps the child and returns text and wait status together
// as a StartUp. The tests then search the text for expected pieces, so the order of lines and any
// additional output do not matter.
struct StartUp {
    std::string report;  // standard error of the child
    // Stays -1 when no pipe could be made; on Linux WIFEXITED is false for -1, so such a run
    // cannot pass as a clean exit.
    int status = -1;
};

// Builds PlayApp with args in a child; the child prints extra state after
// the report.
StartUp startWith(std::vector<std::string> args)
{
    args.insert(args.begin(), "kinetrope");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Standard error must point at the pipe before PlayApp is constructed, because the
        // constructor is what prints the verbose report.
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which therefore must not change or go away
        // while the application uses argv.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(args.size());
        PlayApp* app = new PlayApp("Kinetrope", &argc, argv.data());
        std::fprintf(stderr, "openMode = %#x\nmenu = %d\ntransport = %d\nquitWhenDone = %d\n",
                     app->openMode(), app->shouldShowMenu(), app->shouldShowTransport(),
                     app->quitWhenDone());
        std::fprintf(stderr, "zooms =");
        for (int i = 0; i < app->numZoomValues(); ++i) std::fprintf(stderr, " %g", app->zoomValue(i));
        std::fprintf(stderr, "\nmovies = %d\n", app->numMovieFiles());
        std::fflush(stderr);
        // _exit skips the exit handlers and stdio buffers inherited from the test runner, which
        // would otherwise run or be written twice. It flushes nothing itself, hence the fflush
        // before it.
        _exit(0);
    }
    // While the parent holds a write end open, read never reports end of file and the loop below
    // would hang.
    close(pipeFds[1]);
    StartUp run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.report.append(buffer, n);
    close(pipeFds[0]);
    // Reaping comes after the pipe is drained: a child blocked on a full pipe could never exit.
    waitpid(pid, &run.status, 0);
    return run;
}

TEST(PlayAppTest, StartUpOptionsAsTheVerboseReportShowsThem)
{
    // Each expected text carries its newline, and mostly its leading tab, so that a value matches
    // whole: "loopCount = 2" with its newline does not match 20. With -W 3 -l 1 the loop count
    // wins, giving loopCount 1 and playmode 1 instead of 3 and 2.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"-verbose"},
         {"\tautoPlay = FALSE\n", "\tscreenLocation = undefined\n", "\tzoomFactor = 1.0\n",
          "\tloopCount = undefined\n", "\tswingCount = undefined\n", "\tplaymode = 0\n",
          "\taudioBandwidth = h\n", "\tfilename = (none)\n", "openMode = 0x50000\n",
          "menu = 1\n", "zooms = 0.25 0.5 1 2 3 4\n"}},
        {{"-verbose", "-l", "0", "a.mov"},
         {"\tloopCount = 0\n", "\tplaymode = 1\n", "\tautoPlay = TRUE\n", "menu = 0\n",
          "transport = 0\n", "quitWhenDone = 0\n", "\tfilename = a.mov\n"}},
        {{"-verbose", "-l", "2"}, {"\tloopCount = 2\n", "\tplaymode = 1\n", "quitWhenDone = 1\n"}},
        {{"-verbose", "-W", "3"}, {"\tloopCount = 3\n", "\tswingCount = 3\n", "\tplaymode = 2\n"}},
        {{"-verbose", "-W", "3", "-l", "1"}, {"\tloopCount = 1\n", "\tplaymode = 1\n"}},
        {{"-verbose", "-xrm", "*defaultLoopMode: SWING"},
         {"\tloopCount = 0\n", "\tplaymode = 2\n", "\tautoPlay = FALSE\n", "menu = 1\n"}},
        {{"-verbose", "-b", "Q"}, {"\taudioBandwidth = Q\n", "openMode = 0x10000\n"}},
        {{"-verbose", "-b", "full"}, {"openMode = 0x70000\n"}},
        {{"-verbose", "-fN"}, {"\tnofork = TRUE\n", "\tnoWindowBorders = TRUE\n"}},
        {{"-verbose", "-q"}, {"\nusage: kinetrope [Xtoolkit-options] [-nofork ] [-e] [-N] [-v ] "
                              "[-z zoomfactor] [-l loopcount] [-W swingcount] [-b bandwidth] "
                              "[moviefile]\n\n"}},
        {{"-verbose", "-F", "word", "movie.mov"}, {"\nusage: ", "\tfilename = movie.mov\n"}},
        {{"-verbose", "one.mov", "two.mov"},
         {"\tfilename = one.mov\n\t           two.mov\n", "movies = 2\n"}},
        {{"-verbose", "-z", "1.5", "-S", "100,200"},
         {"\tzoomFactor = 1.5\n", "\tscreenLocation = 100,200\n"}},
        {{"-verbose", "-xrm", "*zoomEntries: 0.333"}, {"zooms = 0.333\n"}},
        {{"-verbose", "-xrm", "*zoomEntries:"}, {"zooms =\n"}},
        {{"-verbose", "-v"}, {"\tviewOnly = TRUE\n", "menu = 0\n", "transport = 0\n"}},
        {{"-verbose", "-e", "-m", "-port", "5000"},
         {"\texitOnError = TRUE\n", "\tuseExternalController = TRUE\n"}},
    };
    for (const auto& c : cases) {
        std::string argsText;
        for (const auto& a : c.args) argsText += a + " ";
        SCOPED_TRACE(argsText);
        StartUp run = startWith(c.args);
        // A child that crashed or exited with another status ends the whole test here, since its
        // report may be cut short.
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.report;
        EXPECT_NE(run.report.find("Kinetrope Initial State:\n"), std::string::npos) << run.report;
        for (const auto& line : c.lines) {
            EXPECT_NE(run.report.find(line), std::string::npos) << line << " in\n" << run.report;
        }
    }
}

TEST(PlayAppTest, UsageOnlyForUnknownFlags)
{
    // Two known letters in one word must not count as an unknown flag, and without -verbose the
    // report must be absent too.
    StartUp run = startWith({"-fN", "movie.mov"});
    EXPECT_EQ(run.report.find("usage"), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find("Initial State"), std::string::npos) << "quiet without -verbose";
}

}  // namespace
