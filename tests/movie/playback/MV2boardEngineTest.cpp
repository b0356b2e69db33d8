// The board engine over the software board: timing, frames shown, stops,
// loops, view placement, fault handling and the rules of its play loop.
#include "tests/movie/playback/MV2fixture.h"

#include <cstdlib>

#include "platform/board/BoardVideoOutput.h"

namespace {

// Runs each test with the software board installed. The switch has to be set after the base SetUp,
// which resets all board switches.
class MV2boardEngine : public MV2fixture {
protected:
    void SetUp() override
    {
        MV2fixture::SetUp();
        BoardSwitches::setInstalled(true);
    }

    //! The window pixel (R, G, B) at X coordinates x, y.
    std::vector<unsigned char> xPixel(int x, int y)
    {
        // A failed read gives an empty vector, which near() counts as a mismatch, so a waitFor
        // around it simply polls again. The shifts below expect red in bits 16 to 23 of the pixel,
        // green in 8 to 15 and blue in 0 to 7.
        XImage* image = XGetImage(display(), window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return {};
        unsigned long v = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }

    static bool near(const std::vector<unsigned char>& got, const uint8_t want[3], int slack)
    {
        if (got.size() != 3) return false;
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(got[k]) - int(want[k])) > slack) return false;
        return true;
    }

    // Keeps the order in which the events arrived, so callers can test the sequence as well as the
    // content.
    static std::vector<int> frames(const std::vector<MVevent>& events)
    {
        std::vector<int> shown;
        for (const MVevent& e : events)
            if (e.kind == MV_EVENT_FRAME) shown.push_back(e.frame);
        return shown;
    }
};

TEST_F(MV2boardEngine, DisplayedWidthChoosesTheVideoTiming)
{
    struct Case {
        int width;
        int timing;
    } cases[] = {{640, BoardVideoOutput::NTSC}, {384, BoardVideoOutput::PAL},
                 {320, BoardVideoOutput::NTSC}, {768, BoardVideoOutput::PAL},
                 {64, BoardVideoOutput::NTSC}};
    for (const Case& c : cases) {
        MV2player* p = bindPlayer(jpegMovie(1, c.width, 16, 30));
        ASSERT_EQ(p->engine, MV2_BOARD);
        EXPECT_EQ(BoardVideoOutput::instance().timing(), c.timing) << c.width;
        // TearDown unbinds the players still listed, so one that the test unbinds itself must
        // leave the list first.
        forget(p);
        EXPECT_EQ(mv2Unbind(p), 0);
    }
}

TEST_F(MV2boardEngine, PlayOnceReportsFramesInOrderThenOneStop)
{
    MVid m = jpegMovie(12, 64, 32, 30);
    MV2player* p = bindPlayer(m);
    ASSERT_EQ(p->engine, MV2_BOARD);
    // Binding alone shows frame 0. Waiting for it before draining keeps its event out of the list
    // that is checked for the play.
    ASSERT_TRUE(waitFor([&] { return mv2GetCurrentFrame(p) == 0; }));
    drainEvents();
    mv2Play(p);
    std::vector<MVevent> events = eventsUntilStop(m);
    std::vector<int> shown = frames(events);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 10);  // the range is left when the end frame is reached
    // The stop event carries the number of the last frame sent, not the end of the range.
    EXPECT_EQ(events.back().frame, p->lastFrameSent.load());
    EXPECT_EQ(mv2GetCurrentFrame(p), 10);
    EXPECT_EQ(p->state.load(), MV2_IDLE);
}

TEST_F(MV2boardEngine, WithoutFrameEventsTheListStaysEmpty)
{
    mvSetSelectEvents(MV_EVENT_MASK_STOP);
    MVid m = jpegMovie(6, 64, 32, 30);
    MV2player* p = bindPlayer(m);
    mv2Play(p);
    eventsUntilStop(m);
    // Equal head and tail mean an empty list: with only stop events selected, a whole play queues
    // no frame pairs and the current frame stays at -1.
    EXPECT_EQ(p->framepairhead, p->framepairtail);
    EXPECT_EQ(mv2GetCurrentFrame(p), -1);
}

TEST_F(MV2boardEngine, LoopLimitStopsAndSwingReverses)
{
    MVid m = jpegMovie(5, 64, 32, 30);
    MV2player* p = bindPlayer(m);
    mv2SetPlayLoopMode(p, 1);
    mv2SetPlayLoopLimit(p, 2);
    drainEvents();
    testing::internal::CaptureStderr();
    mv2Play(p);
    std::vector<MVevent> events = eventsUntilStop(m);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "stopping because hit loop limit\n");
    EXPECT_EQ(mv2GetPlayLoopCount(p), 2);
    std::vector<int> loop = frames(events);
    // With 5 frames the range is left on reaching frame 4, so 3 is the highest frame shown and
    // turns up once in each pass.
    EXPECT_EQ(std::count(loop.begin(), loop.end(), 3), 2);  // through the range twice

    mv2SetPlayLoopMode(p, 2);
    // The first play left the count at 2; without the reset the limit of 3 would be reached after
    // a single further pass.
    mv2SetPlayLoopCount(p, 0);
    mv2SetPlayLoopLimit(p, 3);
    mv2SetCurrentFrame(p, 0);
    drainEvents();
    testing::internal::CaptureStderr();
    mv2Play(p);
    std::vector<int> swing = frames(eventsUntilStop(m));
    testing::internal::GetCapturedStderr();
    // A frame reported twice in a row would give a difference of 0 and hide a reversal in the
    // product below.
    swing.erase(std::unique(swing.begin(), swing.end()), swing.end());
    // Up to 3, down to 0, up again: two reversals.
    int turns = 0;
    // Neighbouring steps of opposite sign give a negative product: 2, 3, 2 yields (-1) * 1 = -1
    // and counts as one turn.
    for (std::size_t i = 2; i < swing.size(); ++i)
        if ((swing[i] - swing[i - 1]) * (swing[i - 1] - swing[i - 2]) < 0) ++turns;
    EXPECT_EQ(turns, 2);
    // The third end of the range flips the speed as well before the limit stops play, so it is
    // left at -1.0 although no frame was shown in that direction.
    EXPECT_EQ(mv2GetPlaySpeed(p), -1.0);
}

TEST_F(MV2boardEngine, ViewSizeZoomsBandsCoverTheRestAndTheScreenShowsTheFrame)
{
    // The bands go to the top of the window's parent: give the window a
    // parent of its size, away from where other tests of the shared server
    // put their windows.
    Window parent = XCreateSimpleWindow(display(), DefaultRootWindow(display()), 900, 500, 200,
                                        100, 0, 0, 0);
    XMapWindow(display(), parent);
    XReparentWindow(display(), window, parent, 0, 0);
    XResizeWindow(display(), window, 200, 100);
    XSetWindowBackground(display(), window, 0x808080);
    XClearWindow(display(), window);
    XSync(display(), False);
    MVid m = jpegMovie(4, 64, 32, 30);
    MV2player* p = bindPlayer(m);
    ASSERT_EQ(p->engine, MV2_BOARD);
    // The zoom goes down to a power of two: 0.7 becomes 1/2 and 5 becomes 4/1. The smallest result
    // here is 1/8, which 0.1 gets although it is less than that.
    struct Case {
        double zoom;
        int numerator, denominator;
    } zooms[] = {{0.3, 1, 4}, {0.7, 1, 2}, {5, 4, 1}, {1, 1, 1}, {2.5, 2, 1}, {0.1, 1, 8}};
    for (const Case& c : zooms) {
        int n = 0, d = 0;
        __mv2Nimbra_ZoomToFraction(c.zoom, &n, &d);
        // Packs both parts into one number to compare them together: 1/4 is 104 and 4/1 is 401.
        EXPECT_EQ(n * 100 + d, c.numerator * 100 + c.denominator) << c.zoom;
    }
    int w = 0, h = 0;
    // A 64 x 32 movie would fit 200 x 100 at a zoom of 3.125, which goes down to 2 and gives 128 x
    // 64.
    mv2QueryViewSize(p, 200, 100, 1, &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    mv2SetViewSize(p, 200, 100, 1);
    mv2GetViewSize(p, &w, &h);
    EXPECT_EQ(w, 128);
    uint8_t colour[3];
    for (int frame : {0, 3}) {
        mv2SetCurrentFrame(p, frame);
        frameColour(frame, colour);
        // The 128 x 64 picture is centred, covering x 36 to 163 and y 18 to 81, so the two later
        // points lie just inside opposite corners. Only the first read needs to wait. The slack of
        // 8 allows for JPEG loss, yet separates the frames, whose reds are 20 and 89.
        EXPECT_TRUE(waitFor([&] { return near(xPixel(100, 50), colour, 8); })) << frame;
        EXPECT_TRUE(near(xPixel(40, 22), colour, 8));
        EXPECT_TRUE(near(xPixel(160, 78), colour, 8));
    }
    const uint8_t black[3] = {0, 0, 0}, grey[3] = {0x80, 0x80, 0x80};
    EXPECT_TRUE(near(xPixel(100, 5), black, 0));   // top band
    EXPECT_TRUE(near(xPixel(100, 95), black, 0));  // bottom band
    EXPECT_TRUE(near(xPixel(10, 50), grey, 0));    // beside the video: the window
    forget(p);
    EXPECT_EQ(mv2Unbind(p), 0);
    // Destroying a window destroys its children too, so the test window goes back to the root
    // first.
    XReparentWindow(display(), window, DefaultRootWindow(display()), 0, 0);
    XDestroyWindow(display(), parent);
}

TEST_F(MV2boardEngine, UnderflowRestartRule)
{
    struct Case {
        double speed;
        int64_t gap;
        bool restarts;
    } cases[] = {{1.0, 50000000, true},   {1.0, 70000000, false}, {2.0, 1000000, false},
                 {-1.0, 120000000, true}, {-1.0, 140000000, false}, {0.5, 1, false}};
    for (const Case& c : cases) {
        int64_t last = 0;
        EXPECT_FALSE(__mv2Nimbra_UnderflowRestarts(5000000000, &last, c.speed));
        EXPECT_EQ(__mv2Nimbra_UnderflowRestarts(5000000000 + c.gap, &last, c.speed), c.restarts)
            << c.speed << " " << c.gap;
        // A restart puts the stored time back to 0, as before the first underflow; otherwise the
        // newer time replaces it.
        EXPECT_EQ(last, c.restarts ? 0 : 5000000000 + c.gap);
    }
}

// The offset loses its fraction and is worked off one frame at a time: 1.7 drops one frame (0
// copies), -2.2 shows two frames twice, and 0.6 changes nothing. When every frame must be shown
// nothing may be dropped or doubled, so 0.5 is tolerated but 0.7 either way ends play.
TEST_F(MV2boardEngine, SkewRule)
{
    struct Case {
        double k;
        bool everyFrame;
        bool keepsPlaying;
        std::vector<int> copies;  // for the next frames
    } cases[] = {{1.7, false, true, {0, 1, 1}},
                 {-0.5, false, true, {1, 1}},
                 {-2.2, false, true, {2, 2, 1}},
                 {0.6, false, true, {1}},
                 {0.7, true, false, {}},
                 {-0.7, true, false, {}},
                 {0.5, true, true, {1}}};
    for (const Case& c : cases) {
        // A start value that no case expects, so a skew left unset would show up in the copies.
        int skew = 99;
        ASSERT_EQ(__mv2Nimbra_SkewFromOffset(c.k, c.everyFrame, &skew), c.keepsPlaying) << c.k;
        for (int expected : c.copies) EXPECT_EQ(__mv2Nimbra_CopiesForSkew(&skew), expected) << c.k;
    }
}

TEST_F(MV2boardEngine, DecodeErrorsAreReportedAndPlayGoesOn)
{
    MVid m = jpegMovie(8, 64, 32, 30);
    MV2player* p = bindPlayer(m);
    drainEvents();
    BoardSwitches::setDecodeError(true);
    mv2Play(p);
    std::vector<MVevent> events = eventsUntilStop(m);
    BoardSwitches::setDecodeError(false);
    int errors = int(std::count_if(events.begin(), events.end(), [](const MVevent& e) {
        return e.kind == MV_EVENT_ERROR && e.error == 2022;
    }));
    // More than one error shows that decoding was tried again on later frames after the first
    // failure.
    EXPECT_GT(errors, 1);
    // Play went on to the end of the range.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, MV_EVENT_STOP);
    EXPECT_EQ(events.back().frame, 6);
}

TEST_F(MV2boardEngine, CloseEndsTheEngineFromEveryState)
{
    // Playing and stopping with a stalled output: the engine waits for ring
    // space or for an output that never drains, and close still ends it.
    for (int state : {MV2_IDLE, MV2_PLAYING, MV2_STOPPING}) {
        MVid m = jpegMovie(40, 64, 32, 30);
        MV2player* p = bindPlayer(m);
        if (state != MV2_IDLE) {
            // Looping keeps the player from reaching its end and going idle before the stall is
            // set.
            mv2SetPlayLoopMode(p, 1);
            mv2Play(p);
            ASSERT_TRUE(waitFor([&] { return p->state.load() == MV2_PLAYING; }));
        }
        if (state == MV2_STOPPING) mv2Stop(p);
        // Set only once play is under way, and straight after any stop, so that the stop cannot
        // finish and the state stays MV2_STOPPING.
        if (state != MV2_IDLE) BoardSwitches::setOutputStall(true);
        if (state == MV2_STOPPING) {
            EXPECT_EQ(p->state.load(), MV2_STOPPING);
        }
        forget(p);
        EXPECT_EQ(mv2Unbind(p), 0) << state;
        BoardSwitches::setOutputStall(false);
    }
}

TEST_F(MV2boardEngine, OneFieldFramesAndFramesLargerThanTheRingAreSurvived)
{
    MVid m = jpegMovie(3, 64, 32, 30);
    MVid track = 0;
    ASSERT_EQ(mvFindTrackByMedium(m, DM_IMAGE, &track), 0);
    Bytes frame(std::size_t(mvGetCompressedImageSize(track, 0)));
    ASSERT_EQ(mvReadCompressedImage(track, 0, uint32_t(frame.size()), frame.data()), 0);
    // The offset of the second field is also the length of the first, so inserting that many bytes
    // below makes a frame of one field.
    int second = __mv2Nimbra_SecondFieldOffset(frame.data(), int(frame.size()));
    ASSERT_GT(second, 0);
    // Frame 3 holds the first field only; frame 4 more than the ring holds.
    ASSERT_EQ(mvInsertCompressedImage(track, 3, uint32_t(second), frame.data()), 0);
    Bytes huge(0x100000 + 4096, 0x55);
    // FF D8 is the JPEG start-of-image marker; the rest is filler that holds no picture.
    huge[0] = 0xFF;
    huge[1] = 0xD8;
    ASSERT_EQ(mvInsertCompressedImage(track, 4, uint32_t(huge.size()), huge.data()), 0);
    // With one field only there is no second offset, and the result is 0.
    EXPECT_EQ(__mv2Nimbra_SecondFieldOffset(frame.data(), second), 0);

    MV2player* p = bindPlayer(m);
    ASSERT_EQ(p->engine, MV2_BOARD);
    drainEvents();
    mv2SetCurrentFrame(p, 4);
    std::vector<MVevent> errors;
    ASSERT_TRUE(waitFor([&] {
        // take() also discards pending events of other kinds, so the errors are gathered across
        // polls.
        for (const MVevent& e : take(MV_EVENT_ERROR)) errors.push_back(e);
        return !errors.empty();
    }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, 2022);

    // No still frame can be made of frame 3: the start fails and is
    // retried until a stop; the engine then idles again.
    mv2SetCurrentFrame(p, 3);
    mv2Play(p);
    EXPECT_EQ(p->state.load(), MV2_STARTING);
    mv2Stop(p);
    ASSERT_TRUE(waitFor([&] { return p->state.load() == MV2_IDLE; }));
    // Showing frame 0 again proves that the engine still works after both bad frames.
    mv2SetCurrentFrame(p, 0);
    ASSERT_TRUE(waitFor([&] { return mv2GetCurrentFrame(p) == 0; }));
}

}  // namespace
