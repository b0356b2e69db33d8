// The start-up settings of the real program as its verbose report shows
// them: command line, the X resources and the user's defaults file.
#include <fstream>
#include <string>
#include <vector>

#include "PlayerAtDesk.h"

namespace {

class StartUpReportTest : public PlayerAtDesk {};

// Starts the player once per row with -verbose and looks for the row's lines anywhere in its error
// output, in no fixed order.
TEST_F(StartUpReportTest, OptionsResourcesAndFlags)
{
    ASSERT_FALSE(clip().path.empty()) << "ffmpeg made no clip";
    const std::string named = "\tfilename = " + clip().path + "\n";
    // Each expected line carries its tab and newline so that a value matches whole: "\tloopCount =
    // 2\n" is not found in a report of 20. SWING must give the same three lines from -xrm as from
    // the defaults file, and -W 3 followed by -l 1 must report loopCount 1 and playmode 1. The
    // usage rows for -q and -F expect the file name as well, so the player has to carry on after
    // printing the usage.
    const struct {
        std::vector<std::string> args;
        std::string userDefaults;  // the user's file of the class, when not empty
        std::vector<std::string> lines;
    } cases[] = {
        {{"-nofork", "-l", "0", "CLIP"}, "",
         {"\tloopCount = 0\n", "\tplaymode = 1\n", "\tautoPlay = TRUE\n", named}},
        {{"-nofork", "-l", "2", "CLIP"}, "", {"\tloopCount = 2\n", "\tplaymode = 1\n"}},
        {{"-nofork", "-W", "3", "CLIP"}, "",
         {"\tloopCount = 3\n", "\tswingCount = 3\n", "\tplaymode = 2\n"}},
        {{"-nofork", "-W", "3", "-l", "1", "CLIP"}, "", {"\tloopCount = 1\n", "\tplaymode = 1\n"}},
        {{"-nofork", "-xrm", "*defaultLoopMode: SWING", "CLIP"}, "",
         {"\tloopCount = 0\n", "\tplaymode = 2\n", "\tautoPlay = FALSE\n"}},
        {{"-nofork", "CLIP"}, "*defaultLoopMode: SWING\n",
         {"\tloopCount = 0\n", "\tplaymode = 2\n", "\tautoPlay = FALSE\n"}},
        {{"-nofork", "CLIP"}, "*autoPlay: True\n",
         {"\tplaymode = 0\n", "\tautoPlay = TRUE\n", "\tloopCount = undefined\n"}},
        {{"-nofork", "-b", "Q", "CLIP"}, "", {"\taudioBandwidth = Q\n"}},
        {{"-nofork", "-b", "full", "CLIP"}, "", {"\taudioBandwidth = full\n"}},
        {{"-fN", "CLIP"}, "", {"\tnofork = TRUE\n", "\tnoWindowBorders = TRUE\n"}},
        {{"-nofork", "-q", "CLIP"}, "",
         {"\nusage: " KINETROPE_PROGRAM " [Xtoolkit-options] [-nofork ] [-e] [-N] [-v ] "
          "[-z zoomfactor] [-l loopcount] [-W swingcount] [-b bandwidth] [moviefile]\n\n",
          named}},
        {{"-nofork", "-F", "word", "CLIP"}, "", {"\nusage: ", named}},
        {{"-nofork", "CLIP", "second.mov"}, "", {named + "\t           second.mov\n"}},
    };
    for (const auto& c : cases) {
        std::string argsText;
        for (const auto& a : c.args) argsText += a + " ";
        SCOPED_TRACE(argsText + c.userDefaults);
        // A defaults file left by an earlier row would change this one; when there is none, the
        // failed removal does no harm.
        std::remove(userDefaults().c_str());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the player starts.
        if (!c.userDefaults.empty()) std::ofstream(userDefaults()) << c.userDefaults;
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "-verbose");
        auto player = start(args);
        // The report ends with the names; the window shows the first movie.
        ASSERT_TRUE(awaitErrors(*player, "\tfilename = ")) << player->errors();
        EXPECT_NE(screen.awaitWindow("clip.mov"), None) << player->errors();
        // Read only after the window shows, because the wait above is for the start of the
        // filename line, while the last row also needs the second name that follows it.
        const std::string report = player->errors();
        for (const auto& line : c.lines) {
            EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
        }
        player.reset();
        // The next row waits for the same title and could otherwise take this row's window for its
        // own.
        EXPECT_TRUE(screen.awaitGone("clip.mov"));
    }
}

}  // namespace
