// The preview front end over its three engines, and its supporting
// functions.
#include "tests/movie/playback/MV2fixture.h"

#include <algorithm>

#include "movie/api/MVerrors.h"
#include "movie/api/MVparams.h"

namespace {

using MV2frontEnd = MV2fixture;

// Binds movies through the mv2 front end and checks which engine each one gets: none for sound
// alone, the board when it is installed and free, software otherwise. The engine is chosen at bind
// time, where a fallback also queues its error event, so tests read those events before playing.
// Later tests bind software directly with mv2BindSw to check the play, loop and view calls without
// depending on that choice. The internal helpers for height, buffers, frame mapping and audio
// ports are called on their own.
TEST_F(MV2frontEnd, MovieWithOnlySoundBindsNoEngine)
{
    MVid m = create("sound.mv");
    audio(m, 800, 8000);
    MV2player* p = bindPlayer(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->engine, MV2_NONE);
    mv2Play(p);
    EXPECT_EQ(mv2GetCurrentFrame(p), 0);
    EXPECT_EQ(mv2GetPlayLoopMode(p), 0);
    EXPECT_EQ(mv2GetEnableAudio(p), 1);
    mv2SetPlaySpeed(p, 2.5);
    EXPECT_EQ(mv2GetPlaySpeed(p), 2.5);
    EXPECT_EQ(mv2Stop(p), 0);

    // Asking for the software engine outright fails on a movie with no image track, while the
    // general bind above accepts it. Deleting sw is harmless if the failed call left it null.
    MV2player* sw = nullptr;
    EXPECT_EQ(mv2BindSw(&sw, m, display(), window, context), -1);
    delete sw;
}

// The fallback is reported once, at bind time: the single 2001 event is already queued before
// mv2Play. Play itself then has to run to its stop event.
TEST_F(MV2frontEnd, BoardMovieWithTheBoardOffPlaysInSoftwareAfterError2001)
{
    MVid m = jpegMovie(6, 32, 16, 30);
    MV2player* p = bindPlayer(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->engine, MV2_SOFTWARE);
    std::vector<MVevent> errors = take(MV_EVENT_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, 2001);
    EXPECT_EQ(errors[0].movie, m);
    mv2Play(p);
    std::vector<MVevent> events = eventsUntilStop(m);
    // Software play may drop frames on a loaded machine, so one frame event is enough; asking for
    // all 6 would make the result depend on timing.
    EXPECT_GE(std::count_if(events.begin(), events.end(),
                            [](const MVevent& e) { return e.kind == MV_EVENT_FRAME; }),
              1);

    // Without error events selected nothing is queued.
    mvSetSelectEvents(MV_EVENT_MASK_FRAME);
    MVid quiet = jpegMovie(2, 32, 16, 30);
    bindPlayer(quiet);
    EXPECT_TRUE(take(MV_EVENT_ERROR).empty());
}

// The first player is left bound on purpose, since it is what keeps the board busy. The second
// then gets error 2002, where a board that is not installed gives 2001.
TEST_F(MV2frontEnd, SecondBoardMovieFindsTheBoardInUseAndPlaysInSoftware)
{
    BoardSwitches::setInstalled(true);
    MV2player* first = bindPlayer(jpegMovie(4, 32, 16, 30));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->engine, MV2_BOARD);
    take(MV_EVENT_FRAME);
    MVid second = jpegMovie(4, 32, 16, 30);
    MV2player* p = bindPlayer(second);
    EXPECT_EQ(p->engine, MV2_SOFTWARE);
    std::vector<MVevent> errors = take(MV_EVENT_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, 2002);
    mv2Play(p);
    eventsUntilStop(second);
}

// Play pressed at or next to the end it is heading for starts over from the opposite end. With
// frames 0 to 9, forward from 8 starts at 0 and backward from 0 starts at 9, while 4 and 5 are far
// enough inside to start where they are.
TEST_F(MV2frontEnd, RewindRuleOnTheSoftwareEngine)
{
    MVid m = movie(10);
    MV2player* p = nullptr;
    ASSERT_EQ(mv2BindSw(&p, m, display(), window, context), 0);
    mv2SetPlayEveryFrame(p, 1);  // no frame dropped on a loaded machine
    struct Case {
        double speed;
        int current;
        int expectedFirst;  // where play starts
    } cases[] = {{1.0, 8, 0}, {1.0, 4, 4}, {-1.0, 0, 9}, {-1.0, 5, 5}};
    for (const Case& c : cases) {
        mv2SetPlaySpeed(p, c.speed);
        mv2SetCurrentFrame(p, c.current);
        drainEvents();
        mv2Play(p);
        std::vector<MVevent> events = eventsUntilStop(m);
        // Play begins at the expected frame: the frame nearest the start of
        // play shown is it, or the one after (a seek that play overtakes is
        // not painted).
        std::vector<int> shown;
        for (const MVevent& e : events)
            if (e.kind == MV_EVENT_FRAME) shown.push_back(e.frame);
        ASSERT_FALSE(shown.empty());
        // The frame nearest the start is the lowest one shown going forward and the highest going
        // backward, so the check does not rely on event order.
        int nearest = c.speed > 0 ? *std::min_element(shown.begin(), shown.end())
                                  : *std::max_element(shown.begin(), shown.end());
        // Measured along the direction of play, so a frame before the expected start comes out
        // negative and fails. Backward from 0 expects 9: a highest shown frame of 9 gives 0, 8
        // gives 1, and 7 gives 2, which is refused.
        int step = c.speed > 0 ? nearest - c.expectedFirst : c.expectedFirst - nearest;
        EXPECT_TRUE(step == 0 || step == 1) << c.speed << " from " << c.current << ": " << nearest;
    }
    EXPECT_EQ(mv2Unbind(p), 0);
}

// The front end remembers the speed asked of it apart from the movie's own, which can change sign
// underneath. Setting the loop mode writes the remembered 2.0 over the movie's -2.0.
TEST_F(MV2frontEnd, LoopModeReappliesTheRequestedSpeedAndCountLeavesTheLimit)
{
    MVid m = movie(6);
    MV2player* p = nullptr;
    ASSERT_EQ(mv2BindSw(&p, m, display(), window, context), 0);
    mv2SetPlaySpeed(p, 2.0);
    mvSetPlaySpeed(m, -2.0);  // as a swing reverses it
    mv2SetPlayLoopMode(p, 1);
    EXPECT_EQ(mvGetPlaySpeed(m), 2.0);
    EXPECT_EQ(mv2GetPlayLoopMode(p), 1);
    mv2SetPlayLoopLimit(p, 5);
    // Set after the limit, so that a count call which also touched the limit would show up as
    // something other than 5 below.
    mv2SetPlayLoopCount(p, 3);
    EXPECT_EQ(mvGetPlayLoopCount(m), 3);
    EXPECT_EQ(mvGetPlayLoopLimit(m), 5);
    EXPECT_EQ(mv2GetPlayLoopCount(p), 3);
    EXPECT_EQ(mv2Unbind(p), 0);
}

TEST_F(MV2frontEnd, SupportingFunctions)
{
    // Displayed height: 480 only for a board track of 496 lines.
    struct HeightCase {
        const char* compression;
        bool interlaced;
        int expected;
    } heights[] = {{"JPEG", true, 480}, {"JPEG", false, 496}, {DM_IMAGE_UNCOMPRESSED, true, 496}};
    for (const HeightCase& c : heights) {
        MVid m = jpegMovie(1, 16, 496, 25, c.interlaced, c.compression);
        MVid track = 0;
        ASSERT_EQ(mvFindTrackByMedium(m, DM_IMAGE, &track), 0);
        EXPECT_EQ(mv2GetImageActualHeight(track), c.expected) << c.compression;
    }

    void* buffer = nullptr;
    int capacity = 7;
    // The new capacity is the request plus a fifth, 1000 to 1200, and replaces the 7 passed in.
    // The buffer is released with free, so it has to come from the malloc family.
    ASSERT_EQ(__mv2_reSizeBuffer(1000, &buffer, &capacity), 0);
    EXPECT_EQ(capacity, 1200);
    std::free(buffer);

    MVid m = movie(20, 25);
    MVid sound = audio(m, 44100, 44100);
    MVid image = 0;
    ASSERT_EQ(mvFindTrackByMedium(m, DM_IMAGE, &image), 0);
    int mapped = 0;
    // The mapping goes through time: image frame 10 at 25 frames a second is 0.4 s, and 0.4 x
    // 44100 is sound frame 17640.
    __mv2_MapFrameBetweenTracks(image, sound, 10, &mapped);
    EXPECT_EQ(mapped, 17640);
}

TEST_F(MV2frontEnd, AudioPortWidthsAndOutputRateMessages)
{
    MV2player p;
    p.audioRate = 8000;
    p.audioChannels = 1;
    struct WidthCase {
        int bits;
        int result;
        const char* message;
    } widths[] = {{8, 0, ""}, {16, 0, ""}, {24, 0, ""}, {12, -1, "hmm... unknown sample width: 12\n"}};
    for (const WidthCase& c : widths) {
        p.audioWidth = c.bits;
        testing::internal::CaptureStderr();
        EXPECT_EQ(__mv2_SetupALPort(&p), c.result) << c.bits;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        // One player serves every width, so its port is closed and cleared each round. Without the
        // null, the refused 12-bit case would find the old pointer and close that port a second
        // time.
        if (p.audioPort) {
            EXPECT_EQ(p.audioQueueSize, 4000);
            ALcloseport(p.audioPort);
            p.audioPort = nullptr;
        }
    }
    // Every port opened in the loop is closed by now, yet the in-memory device still lists them,
    // which lets the name be checked afterwards.
    ASSERT_FALSE(MemoryAudio::ports().empty());
    EXPECT_EQ(MemoryAudio::ports().back().name, "foo");
}

TEST_F(MV2frontEnd, ResizeWindowOnBothEngines)
{
    MVid m = movie(4);
    MV2player* sw = nullptr;
    ASSERT_EQ(mv2BindSw(&sw, m, display(), window, context), 0);
    XResizeWindow(display(), window, 100, 40);
    // Waits until the X server has carried out the resize, so the size the engine works from is
    // the new one.
    XSync(display(), False);
    mv2ResizeWindow(sw, display(), window, context);
    int w = 0, h = 0;
    mv2GetViewSize(sw, &w, &h);
    EXPECT_EQ(w, 100);  // the view is the whole window
    EXPECT_EQ(h, 40);
    EXPECT_EQ(mv2Unbind(sw), 0);

    BoardSwitches::setInstalled(true);
    MV2player* board = bindPlayer(jpegMovie(2, 64, 32, 30));
    ASSERT_EQ(board->engine, MV2_BOARD);
    // The window would fit the picture 2.34 times across and 2.19 times down. The board view takes
    // the whole factor 2 and leaves the rest of the window unused, unlike the software view above.
    XResizeWindow(display(), window, 150, 70);
    XSync(display(), False);
    mv2ResizeWindow(board, display(), window, context);
    mv2GetViewSize(board, &w, &h);
    EXPECT_EQ(w, 128);  // 2/1 of 64 x 32
    EXPECT_EQ(h, 64);
}

}  // namespace
