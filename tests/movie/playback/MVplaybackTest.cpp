// Playing bound movies: events, commands, loop modes, every-frame play,
// painting and the window's size.
// Before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "movie/internal/MVplaybackCommand.h"
#include "tests/movie/playback/PlaybackFixture.h"

namespace {

// Each test builds small movies with known pixels, binds them to the fixture's one window, steers
// them through the public calls and judges the result from queued events, instance fields or
// pixels read back. Playback reports asynchronously, so a test drains the event queue before it
// plays and then collects events up to the movie's stop, or polls a field until it holds. Movies
// bound in a loop stay bound until TearDown, so later passes run beside earlier, finished ones.
struct Playback : PlaybackFixture {};

// Keeps one movie's frame events in arrival order; the queue is shared, so events of other bound
// movies are dropped here.
std::vector<int> frames(const std::vector<MVevent>& events, MVid m)
{
    std::vector<int> shown;
    for (const MVevent& e : events)
        if (e.kind == MV_EVENT_FRAME && e.movie == m) shown.push_back(e.frame);
    return shown;
}

// Counts stops of every movie, not just the one under test, so a stray stop from another bound
// movie shows up too.
int stops(const std::vector<MVevent>& events)
{
    int n = 0;
    for (const MVevent& e : events) n += e.kind == MV_EVENT_STOP;
    return n;
}

TEST_F(Playback, PlayOnceShowsFramesInOrderThenStopsOnce)
{
    for (double speed : {1.0, -1.0}) {
        MVid m = movie(12, 30);
        bind(m);
        // A backward pass needs the last frame as its start: 11 down to 0. showFrame also consumes
        // the event of that jump, so it is not counted as part of the play.
        if (speed < 0) showFrame(m, 11);
        ASSERT_EQ(mvSetPlaySpeed(m, speed), 0);
        drainEvents();
        ASSERT_EQ(mvPlay(m), 0);
        std::vector<MVevent> events = eventsUntilStop(m);
        std::vector<int> shown = frames(events, m);
        ASSERT_FALSE(shown.empty());
        // Only the order is strict. Without every-frame mode frames may be skipped, so 0, 1, 3
        // passes while 0, 1, 1 fails.
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(speed > 0 ? shown[i] > shown[i - 1] : shown[i] < shown[i - 1], true)
                << "speed " << speed << " frame " << shown[i];
        int last = speed > 0 ? 11 : 0;
        EXPECT_EQ(shown.back(), last);
        EXPECT_EQ(events.back().frame, last);
        // eventsUntilStop returns at this movie's first stop, so a second one could not appear in
        // this list; the one-second wait below looks for it.
        EXPECT_EQ(stops(events), 1);
        EXPECT_EQ(mvGetCurrentFrame(m), last);
        // The stop leaves nothing more to come.
        EXPECT_FALSE(waitFor([] { return mvPendingEvents() > 0; }, 1));
    }
}

TEST_F(Playback, CommandsClampAndRefuse)
{
    MVid m = movie(100, 25);
    bind(m);
    MVplayback* p = instance(m);
    ASSERT_NE(p, nullptr);
    struct Case {
        int asked, shown;
    } cases[] = {{-5, 0}, {150, 99}, {42, 42}};
    for (const Case& c : cases) {
        ASSERT_EQ(mvSetCurrentFrame(m, c.asked), 0);
        // The clamped number is answered at once, while displayedFrame follows only when the frame
        // is painted and must be polled.
        EXPECT_EQ(mvGetCurrentFrame(m), c.shown);
        EXPECT_TRUE(waitFor([&] { return p->displayedFrame == c.shown; })) << c.asked;
    }
    ASSERT_EQ(mvSetPlaySpeed(m, -2.0), 0);
    // Microseconds per frame, without the sign of the speed: 1000000 / (25 frames a second * 2) =
    // 20000.
    EXPECT_EQ(p->frameDelay, 20000);
    EXPECT_EQ(mvGetPlaySpeed(m), -2.0);
    for (double bad : {0.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(mvSetPlaySpeed(m, bad), -1);
        EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
        EXPECT_EQ(mvGetPlaySpeed(m), -2.0);
    }
    // Codes without a handler answer 0 and change nothing.
    for (int code : {5, 13, 0, 21, -3}) {
        MVpbCommand command(code, p);
        command.x = 7;
        EXPECT_EQ(__mvPB_SendCommand(command), 0) << code;
    }
    EXPECT_EQ(mvGetCurrentFrame(m), 42);
    ASSERT_EQ(mvSetViewSize(m, 8, 8, 0), 0);
    int w = 0, h = 0;
    // The 32 x 8 asked for comes back as 16 x 8, which keeps the image's 2:1 shape within the
    // asked height.
    ASSERT_EQ(mvQueryViewSize(m, 32, 8, 0, &w, &h), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
}

TEST_F(Playback, UnboundMoviesAnswerTheMovieObjectOrRefuse)
{
    MVid m = movie(5);
    // Nothing is bound yet in this test, so these setters reach the movie object. The order
    // matters: once another movie is bound below, the same mvSetEnableAudio call on m fails.
    ASSERT_EQ(mvSetPlaySpeed(m, 3.0), 0);
    EXPECT_EQ(mvGetPlaySpeed(m), 3.0);
    ASSERT_EQ(mvSetEnableAudio(m, 0), 0);
    EXPECT_EQ(mvGetEnableAudio(m), 0);
    EXPECT_EQ(__mvGetEnableVideo(m), 1);
    bind(movie(5));
    EXPECT_EQ(mvPlay(m), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    int w = 0, h = 0;
    EXPECT_EQ(mvGetViewSize(m, &w, &h), -1);
    EXPECT_EQ(mvSetEnableAudio(m, 1), -1) << "movies are bound, but not this one";
    MVid noImage = create("sound-only.mv");
    audio(noImage, 800, 8000);
    // Called directly because the fixture's bind() asserts success; a movie without an image track
    // is refused.
    EXPECT_EQ(mvBindOpenGLWindow(noImage, display(), window, context), -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_TRACK);
}

TEST_F(Playback, HardwareFlagsAnswerRGBAndNoLightGraphicsOnceSetUp)
{
    bind(movie(3));
    struct Case {
        const char* flag;
        int (*query)();
        int expected;
    } cases[] = {
        {"RGB", __mvPB_SystemHasRGB, 1},
        {"light graphics", __mvPB_SystemHasLightGraphics, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.query(), c.expected) << c.flag;
}

TEST_F(Playback, LoopModesAndLimits)
{
    struct Case {
        const char* what;
        int mode, limit;
        double speed;
        int last;       // frame of the stop
        int turns;      // changes of direction among the frames shown
    } cases[] = {
        // A loop limit stops on the last pass's last frame, never the next
        // pass's first.
        {"loop twice", MV_LOOP_CONTINUOUSLY, 2, 1.0, 5, 0},
        {"loop once backward", MV_LOOP_CONTINUOUSLY, 1, -1.0, 0, 0},
        {"swing to its first turn", MV_LOOP_SWINGING, 1, 1.0, 5, 0},
        {"swing there and back", MV_LOOP_SWINGING, 2, 1.0, 0, 1},
        {"swing backward and back", MV_LOOP_SWINGING, 2, -1.0, 5, 1},
    };
    for (const Case& c : cases) {
        MVid m = movie(6, 30);
        bind(m);
        ASSERT_EQ(mvSetPlayLoopMode(m, c.mode), 0);
        ASSERT_EQ(mvSetPlayLoopLimit(m, c.limit), 0);
        // Every frame must be shown, or the one-frame steps from which turns are counted would be
        // missing.
        ASSERT_EQ(mvSetPlayEveryFrame(m, 1), 0);
        if (c.speed < 0) showFrame(m, 5);
        ASSERT_EQ(mvSetPlaySpeed(m, c.speed), 0);
        drainEvents();
        ASSERT_EQ(mvPlay(m), 0);
        std::vector<MVevent> events = eventsUntilStop(m);
        std::vector<int> shown = frames(events, m);
        EXPECT_EQ(events.back().frame, c.last) << c.what;
        // Steps of one frame; a wrap is no turn, a frame shown twice neither.
        int turns = 0, direction = 0;
        for (size_t i = 1; i < shown.size(); ++i) {
            int step = shown[i] - shown[i - 1];
            if (step != 1 && step != -1) continue;
            // Swinging over 4, 5, 4 gives steps 1 and -1, one turn. Looping over 4, 5, 0, 1 gives
            // 1, -5, 1: the -5 is skipped above and the direction stays 1. The first step only
            // sets the direction.
            turns += direction != 0 && step != direction;
            direction = step;
        }
        EXPECT_EQ(turns, c.turns) << c.what;
        EXPECT_EQ(stops(events), 1) << c.what;
    }
}

TEST_F(Playback, EveryFrameModePaintsEveryFrameThenHalts)
{
    MVid m = movie(20, 30);
    bind(m);
    showFrame(m, 3);
    ASSERT_EQ(mvSetPlayEveryFrame(m, 1), 0);
    EXPECT_EQ(mvGetPlayEveryFrame(m), 1);
    drainEvents();
    ASSERT_EQ(mvPlay(m), 0);
    std::vector<MVevent> events = eventsUntilStop(m);
    std::vector<int> shown = frames(events, m);
    // Frame 3 is expected again although showFrame already consumed its event: play reports its
    // starting frame too.
    std::vector<int> expected;
    for (int f = 3; f < 20; ++f) expected.push_back(f);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(stops(events), 1);
    EXPECT_EQ(instance(m)->playing, 0);
}

TEST_F(Playback, StopSendsOneStoppedEventAtTheShownFrame)
{
    // Ten seconds of movie, so that the stop below lands in mid-play and not at the natural end.
    MVid m = movie(300, 30);
    bind(m);
    drainEvents();
    ASSERT_EQ(mvPlay(m), 0);
    ASSERT_EQ(mvPlay(m), 0) << "play while playing changes nothing";
    ASSERT_TRUE(waitFor([&] { return instance(m)->displayedFrame >= 3; }));
    ASSERT_EQ(mvStop(m), 0);
    std::vector<MVevent> events = eventsUntilStop(m);
    std::vector<int> shown = frames(events, m);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(events.back().frame, shown.back()) << "the stop follows the last frame shown";
    EXPECT_EQ(mvGetCurrentFrame(m), shown.back());
    EXPECT_EQ(stops(events), 1);
    EXPECT_EQ(mvStop(m), 0);
    EXPECT_FALSE(waitFor([] { return mvPendingEvents() > 0; }, 1)) << "a second stop is silent";
}

TEST_F(Playback, FrameDisplayOffPaintsNothingButShowCurrentFrameOnce)
{
    MVid m = movie(4, 30);
    bind(m);
    ASSERT_EQ(mvSetViewBackground(m, 0, 0, 255), 0);
    // The image is drawn centred in a 16 x 8 view at the window's corner.
    auto at = [&](int x, int y) { return pixel(x, y); };
    // Wipes what the bind may have painted, under the GL lock so that no playback paint
    // interleaves. The context is released before the lock, since it can be current in only one
    // thread at a time. The visual is single-buffered, so a flush is enough and no swap is needed.
    mvGrabOpenGL();
    glXMakeCurrent(display(), window, context);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glXMakeCurrent(display(), None, nullptr);
    mvReleaseOpenGL();
    mvSetFrameDisplay(0);
    ASSERT_EQ(mvSetPlayEveryFrame(m, 1), 0);
    ASSERT_EQ(mvPlay(m), 0);
    eventsUntilStop(m);
    EXPECT_EQ(at(4, 4), (std::vector<unsigned char>{0, 0, 0})) << "nothing painted while off";
    ASSERT_EQ(mvShowCurrentFrame(m), 0);
    EXPECT_EQ(mvGetFrameDisplay(), 0);
    // Frame 3 is the last of four, so its red is 3 * 8 + 7 = 31. The pixel is read without
    // waiting: the paint is done when the call returns.
    EXPECT_EQ(at(4, 4), (std::vector<unsigned char>{3 * 8 + 7, 40, 90}));
    // A view larger than the image shows background bands beside it.
    mvSetFrameDisplay(1);
    // The 16-pixel image centred in 32 leaves (32 - 16) / 2 = 8 columns on each side, so x = 2 and
    // x = 29 fall in the bands and x = 12 in the image.
    ASSERT_EQ(mvSetViewSize(m, 32, 8, 0), 0);
    EXPECT_EQ(at(2, 4), (std::vector<unsigned char>{0, 0, 255}));
    EXPECT_EQ(at(12, 4), (std::vector<unsigned char>{3 * 8 + 7, 40, 90}));
    EXPECT_EQ(at(29, 4), (std::vector<unsigned char>{0, 0, 255}));
}

TEST_F(Playback, ResizeSetsTheProjectionAndEveryInstanceRecordsIt)
{
    MVid a = movie(3), b = movie(3);
    bind(a);
    bind(b);
    XResizeWindow(display(), window, 400, 300);
    XSync(display(), False);
    ASSERT_TRUE(waitFor([&] {
        XWindowAttributes wa;
        XGetWindowAttributes(display(), window, &wa);
        return wa.width == 400 && wa.height == 300;
    }));
    // Takes no movie: one call has to update both instances bound to this window.
    ASSERT_EQ(mvResizeOpenGLWindow(display(), window, context), 0);
    for (MVid m : {a, b}) {
        EXPECT_EQ(instance(m)->windowWidth, 400) << instance(m)->windowHeight;
        EXPECT_EQ(instance(m)->windowHeight, 300);
    }
    glXMakeCurrent(display(), window, context);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glXMakeCurrent(display(), None, nullptr);
    // (0, 0) -> (-1, -1) and (400, 300) -> (1, 1).
    EXPECT_NEAR(projection[0] * 0 + projection[12], -1, 1e-6);
    // The matrix is column-major: elements 0 and 5 scale x and y, 12 and 13 shift them. For x the
    // scale is 2 / 400 = 0.005, so 400 maps to 2 - 1 = 1.
    EXPECT_NEAR(projection[5] * 0 + projection[13], -1, 1e-6);
    EXPECT_NEAR(projection[0] * 400 + projection[12], 1, 1e-6);
    EXPECT_NEAR(projection[5] * 300 + projection[13], 1, 1e-6);
    int x = 0, y = 0;
    ASSERT_EQ(mvSetViewOffset(a, 10, 20, 0), 0);
    ASSERT_EQ(mvGetViewOffset(a, &x, &y, 1), 0);
    // With the last argument 1, y is counted from the opposite edge: 300 - 20 - 8 = 272.
    EXPECT_EQ(y, 300 - 20 - H);
    ASSERT_EQ(mvGetViewOffset(a, &x, &y, 0), 0);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST_F(Playback, AWindowGoneEndsThePaintWithAnError)
{
    MVid m = movie(3, 15);
    bind(m);
    Window gone = window;
    XSetWindowAttributes wa{};
    // The replacement gives TearDown a live window to destroy; destroying the old one twice would
    // raise an X error, which ends the process by default.
    window = XCreateWindow(display(), RootWindow(display(), DefaultScreen(display())), 0, 0, 8, 8,
                           0, CopyFromParent, InputOutput, CopyFromParent, 0, &wa);
    XDestroyWindow(display(), gone);
    XSync(display(), False);
    mvClearErrno();
    // The call itself still answers 0; the failed paint is visible only in the error number, which
    // is why that was cleared first.
    EXPECT_EQ(mvShowCurrentFrame(m), 0);
    EXPECT_EQ(mvGetErrno(), MV_GL_ERROR);
    EXPECT_EQ(mvUnbindOpenGLWindow(m), 0);
}

}  // namespace
