// The pure parts of the player's start-up: flags, entry lists, loop state,
// open mode and screen location.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "kinetrope/app/PlayArguments.h"

namespace {

// Tests the start-up helpers as plain functions, with no application object, display or child
// process. Command lines go through scan, which puts the program name in front, builds a
// null-terminated argv and returns the resulting flags. The other helpers are called directly with
// text and numbers, mostly from tables, and compared with exact results, including values at the
// limits of int and float.
PlayFlags scan(std::vector<std::string> args)
{
    args.insert(args.begin(), "kinetrope");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    PlayFlags flags;
    scanPlayFlags(static_cast<int>(args.size()), argv.data(), flags);
    return flags;
}

TEST(PlayArguments, SingleLetterFlags)
{
    // firstName is an index into argv with the program name at 0, so one flag word puts the movie
    // at 2.
    PlayFlags f = scan({"-fN", "movie.mov"});
    EXPECT_TRUE(f.nofork);
    EXPECT_TRUE(f.noWindowBorders);
    EXPECT_FALSE(f.unknownFlag);
    EXPECT_EQ(f.firstName, 2);

    // An unknown letter takes no word with it: a.mov remains the first name.
    f = scan({"-q", "a.mov"});
    EXPECT_TRUE(f.unknownFlag);
    EXPECT_EQ(f.firstName, 2);

    f = scan({"-F", "word", "movie.mov"});
    EXPECT_TRUE(f.unknownFlag);
    EXPECT_EQ(f.firstName, 3) << "F takes its word; the movie name follows";

    // Arguments may be joined (-l3, -bQ) or separate (-W 2). Counting from the program name, -v is
    // word 10 and x is word 11, where scanning stops. exitOnError therefore comes from the e in
    // -De, not from the last word.
    f = scan({"-l3", "-W", "2", "-z", "1.5", "-S", "10,20", "-bQ", "-De", "-v", "x", "-e"});
    EXPECT_EQ(f.loopCount, 3);
    EXPECT_EQ(f.swingCount, 2);
    EXPECT_FLOAT_EQ(f.zoomFactor, 1.5f);
    EXPECT_EQ(f.screenLocation, "10,20");
    EXPECT_EQ(f.audioBandwidth, "Q");
    EXPECT_TRUE(f.exitOnError);
    EXPECT_TRUE(f.viewOnly);
    EXPECT_EQ(f.firstName, 11) << "flags end at the first name; a later -e is a name";

    // The count keeps -1, the value that the loop state below treats as not given.
    f = scan({"-l"});
    EXPECT_TRUE(f.unknownFlag) << "a flag without its argument";
    EXPECT_EQ(f.loopCount, -1);
    // The double dash ends the flags and is itself skipped, so index 2 is the word -e, taken as a
    // name.
    f = scan({"--", "-e"});
    EXPECT_FALSE(f.exitOnError);
    EXPECT_EQ(f.firstName, 2);
}

TEST(PlayArguments, EntryLists)
{
    EXPECT_EQ(parseEntries("0.25,0.5,1.0,2.0,3.0,4.0"),
              (std::vector<float>{0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(parseEntries("-2,-1,-0.5"), (std::vector<float>{-2.0f, -1.0f, -0.5f}));
    EXPECT_EQ(parseEntries("0.333"), (std::vector<float>{0.333f}));
    EXPECT_TRUE(parseEntries("").empty());
    // An empty or non-numeric entry becomes 0 and keeps its place; it is not dropped, so three
    // fields give three values.
    EXPECT_EQ(parseEntries("1,,x"), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    // Beyond a float's range a number is held to it.
    EXPECT_EQ(parseEntries("1e300,-1e300,1e-300"), (std::vector<float>{FLT_MAX, -FLT_MAX, 0.0f}));
    EXPECT_EQ(scan({"-z", "1e39"}).zoomFactor, FLT_MAX);
}

TEST(PlayArguments, LoopState)
{
    // A count of -1 means the flag was absent. A loop count wins over a swing count, and the mode
    // text, matched without regard to case, matters when both are absent. Count 0 repeats without
    // end, so quit is false; a positive count sets it. Unknown mode text acts like None.
    const struct {
        int loop, swing;
        const char* mode;
        __MVloopmode playMode;
        int limit;
        bool autoPlay, quit, menus;
    } cases[] = {
        {0, -1, "None", MV_LOOP_CONTINUOUSLY, 0, true, false, false},
        {2, -1, "None", MV_LOOP_CONTINUOUSLY, 2, true, true, false},
        {-1, 3, "None", MV_LOOP_SWINGING, 3, true, true, false},
        {1, 3, "None", MV_LOOP_CONTINUOUSLY, 1, true, true, false},
        {-1, -1, "SWING", MV_LOOP_SWINGING, 0, false, false, true},
        {-1, -1, "loop", MV_LOOP_CONTINUOUSLY, 0, false, false, true},
        {-1, -1, "None", MV_LOOP_NONE, -1, false, false, true},
        {-1, -1, "sometimes", MV_LOOP_NONE, -1, false, false, true},
    };
    for (const auto& c : cases) {
        LoopState s = deriveLoopState(c.loop, c.swing, c.mode, LoopState{});
        SCOPED_TRACE(std::to_string(c.loop) + " " + std::to_string(c.swing) + " " + c.mode);
        EXPECT_EQ(s.playMode, c.playMode);
        EXPECT_EQ(s.loopCount, c.limit);
        EXPECT_EQ(s.autoPlay, c.autoPlay);
        EXPECT_EQ(s.quitWhenDone, c.quit);
        EXPECT_EQ(s.showMenu, c.menus);
        EXPECT_EQ(s.showTransport, c.menus);
    }
}

TEST(PlayArguments, OpenModeAndScreenLocation)
{
    EXPECT_EQ(openModeFor("Q"), 0x10000u);
    EXPECT_EQ(openModeFor("quarter"), 0x10000u);
    EXPECT_EQ(openModeFor("full"), 0x70000u);
    EXPECT_EQ(openModeFor("h"), 0x50000u);
    EXPECT_EQ(openModeFor(""), 0x50000u);

    int x = 7, y = 7;
    EXPECT_TRUE(parseScreenLocation("100,200", &x, &y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    // The second number is the bottom edge: 200 + 240 = 440 with the menu, and 32 less, 408,
    // without it.
    EXPECT_EQ(windowGeometry("100,200", 240, true), "=+100-440");
    EXPECT_EQ(windowGeometry("100,200", 240, false), "=+100-408");
    EXPECT_EQ(windowGeometry("100", 240, true), "");
    // Near the ends of an int the bottom edge is summed without overflow and
    // held to an int.
    EXPECT_EQ(windowGeometry("0,2147483640", 240, true), "=+0-2147483647");
    // The sum, 32 below the smallest int, is held at that int. The doubled minus is the fixed
    // separator followed by the number's own sign.
    EXPECT_EQ(windowGeometry("-2147483648,-2147483648", 0, false), "=+-2147483648--2147483648");
    // 2147483600 + 40 - 32 = 2147483608 still fits an int, so nothing is held back here.
    EXPECT_EQ(windowGeometry("5,2147483600", 40, false), "=+5-2147483608");
    // Numbers beyond an int are no location, not a truncated one.
    for (const char* bad : {"100", "a,b", "100,", ",5", "1,2,3", "undefined", "", "4294967396,100",
                            "100,4294967396", "2147483648,0", "0,-2147483649",
                            "99999999999999999999,1"}) {
        // The 7s show whether a refused text wrote to x. In "100,4294967396" the first number is
        // good, yet x must stay 7. 4294967396 is 2^32 + 100, which would pass as 100 if cut to 32
        // bits.
        x = y = 7;
        EXPECT_FALSE(parseScreenLocation(bad, &x, &y)) << bad;
        EXPECT_EQ(x, 7);
    }
}

}  // namespace
