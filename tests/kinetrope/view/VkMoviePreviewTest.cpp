// The movie view bound through the software engine on a display: times to
// and from the player, timecodes, jog drags, the play range, zoom, a movie
// without images, playback events (also of movies no view shows), and a
// view bound to the board.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <Xm/Xm.h>

#include <memory>
#include <string>
#include <vector>

#include "MadeMovies.h"
#include "ScreenDriver.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "movie/api/MV2preview.h"
#include "movie/api/MVevents.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVtime.h"
#include "movie/internal/MV2player.h"
#include "movie/api/MVerrors.h"
#include "movie/internal/MVeventQueue.h"
#include "platform/board/BoardSwitches.h"
#include "platform/board/VideoLibrary.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// Reaches the mouse handlers as the toolkit would.
class PointerView : public VkMoviePreview {
public:
    using VkMoviePreview::VkMoviePreview;
    void press(int x)
    {
        XEvent e{};
        e.xbutton.type = ButtonPress;
        e.xbutton.button = Button1;
        e.xbutton.x = x;
        mouseDown(&e);
    }
    void dragTo(int x)
    {
        XEvent e{};
        e.xmotion.type = MotionNotify;
        e.xmotion.x = x;
        mouseDrag(&e);
    }
    void release()
    {
        XEvent e{};
        e.xbutton.type = ButtonRelease;
        e.xbutton.button = Button1;
        mouseRelease(&e);
    }
};

void logTime(VkCallbackObject*, void* log, void* data)
{
    static_cast<std::vector<MediaTime_CBStruct>*>(log)->push_back(
        *static_cast<MediaTime_CBStruct*>(data));
}

class VkMoviePreviewTest : public ::testing::Test {
protected:
    // Hardware allowed, as the window makes its view: without the board
    // turned on, the front end picks the software engine (or none).
    void open(std::initializer_list<ImageTrack> images, std::initializer_list<AudioTrack> audio = {})
    {
        std::string name = makeMovie(temp.file("clip.mv"), images, audio);
        ASSERT_FALSE(name.empty());
        document = std::make_unique<Composition>(name.c_str(), 0);
        ASSERT_FALSE(document->isScratchFile());
        shell = XtVaAppCreateShell("view", "VkTest", topLevelShellWidgetClass,
                                   testApp()->display(), XmNallowShellResize, True, nullptr);
        view = std::make_unique<PointerView>("view", shell, document.get(), 1.0, true);
        view->addCallback(VkMoviePreview::currentTimeChangedCallback, &logTime, &times);
        view->show();
        XtRealizeWidget(shell);
        ASSERT_TRUE(runUntil([&] { return view->isBound(); }));
    }
    void TearDown() override
    {
        view.reset();
        if (shell) XtDestroyWidget(shell);
        runIdle();
        BoardSwitches::reset();
    }
    int frameNow() { return mv2GetCurrentFrame(view->player()); }
    void glSize(Dimension* w, Dimension* h)
    {
        XtVaGetValues(view->glWidget(), XmNwidth, w, XmNheight, h, nullptr);
    }

    TempDir temp;
    std::unique_ptr<Composition> document;
    Widget shell = nullptr;
    std::unique_ptr<PointerView> view;
    std::vector<MediaTime_CBStruct> times;
};

ImageTrack frames(int width, int height, double rate, int count)
{
    return ImageTrack{width, height, nullptr, DM_IMAGE_NONINTERLACED, DM_TOP_TO_BOTTOM, rate, count};
}

TEST_F(VkMoviePreviewTest, TransportTimesSeekTheNearestFrameButPlaybackTimesDoNot)
{
    open({frames(64, 48, 30.0, 300)});
    EXPECT_EQ(view->engineKind(), 0);
    EXPECT_TRUE(view->watchesEvents());
    const struct {
        int64_t time;
        uint32_t scale;
        bool fromPlayback;
        int frame;
    } cases[] = {{600, 600, false, 30}, {0, 600, false, 0}, {599, 600, false, 30},
                 {1200, 600, true, 30}, {5000, 2500, false, 60}};
    for (const auto& c : cases) {
        MediaTime_CBStruct t{c.time, c.scale, c.fromPlayback};
        view->newCurrentTime_CB(nullptr, nullptr, &t);
        EXPECT_TRUE(runUntil([&] { return frameNow() == c.frame; }))
            << c.time << "/" << c.scale << " gives " << frameNow();
    }
}

// A time relayed in a scale above 2^31 moves the picture and the document
// alike.
TEST_F(VkMoviePreviewTest, ATimeInAScaleAbove2To31MovesTheDocument)
{
    open({frames(64, 48, 30.0, 300)});
    const uint32_t big = 3000000000u;
    MediaTime_CBStruct t{2 * int64_t(big), big, false};  // 2 s
    view->newCurrentTime_CB(nullptr, nullptr, &t);
    EXPECT_TRUE(runUntil([&] { return frameNow() == 60; })) << frameNow();
    EXPECT_EQ(document->getCurrentTime(), 2 * int64_t(document->getTimeScale()));
}

TEST_F(VkMoviePreviewTest, AFrameAnEarlierSeekShowedIsNotAnnouncedAfterANewerSeek)
{
    open({frames(64, 48, 25.0, 100)});
    ASSERT_TRUE(runIdle());
    times.clear();
    // Steps asked faster than frames show: the first step's frame arrives
    // after the second was asked for; announced, it would take the transport
    // back a step.
    ASSERT_EQ(__mvEV_SendEventFor(document->getMovie(), 1, 0, MV_EVENT_MASK_FRAME), 0);
    MediaTime_CBStruct second{200, 2500, false};
    view->newCurrentTime_CB(nullptr, nullptr, &second);
    ASSERT_TRUE(runUntil([&] { return !times.empty() && times.back().time == 200; }));
    ASSERT_TRUE(runIdle());
    for (const MediaTime_CBStruct& t : times) EXPECT_EQ(t.time, 200) << "announced after the newer seek";
    EXPECT_EQ(frameNow(), 2);
}

TEST_F(VkMoviePreviewTest, JogDragsAnnounceFramesAndTurnTheWheel)
{
    open({frames(64, 48, 30.0, 300)});
    MediaTime_CBStruct at40{4000, 3000, false};
    view->newCurrentTime_CB(nullptr, nullptr, &at40);
    ASSERT_TRUE(runUntil([&] { return frameNow() == 40; }));
    const struct {
        int dx;
        int frame;
        int cursor;
    } drags[] = {{9, 42, 4}, {-3, 39, 7}, {-1000, 0, 4}, {2000, 300, 0}};
    for (const auto& d : drags) {
        view->press(100);
        times.clear();
        view->dragTo(100 + d.dx);
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.back().time, d.frame * 100) << d.dx;
        EXPECT_EQ(times.back().timeScale, 3000u);
        EXPECT_FALSE(times.back().fromPlayback);
        EXPECT_EQ(view->shownCursor(), view->cursors().jog[d.cursor]) << d.dx;
        view->release();
        EXPECT_EQ(view->shownCursor(), view->cursors().idle);
        EXPECT_FALSE(view->isPlaying());
    }
}

TEST_F(VkMoviePreviewTest, PlaySelectionOnlyRanges)
{
    open({frames(64, 48, 30.0, 300)});
    document->setGlobalSelection(new MediaSelection(20, 10, 30));
    view->setPlaySelectionOnly(true);
    EXPECT_EQ(mv2GetStartFrame(view->player()), 20);
    EXPECT_EQ(mv2GetEndFrame(view->player()), 30);
    view->setPlaySelectionOnly(false);
    EXPECT_EQ(mv2GetStartFrame(view->player()), 0);
    EXPECT_EQ(mv2GetEndFrame(view->player()), 299);
}

TEST_F(VkMoviePreviewTest, ZoomWithinItsBoundsResizesThePicture)
{
    open({frames(320, 240, 25.0, 10)});
    Dimension w = 0, h = 0;
    glSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    view->setZoom(5.0);
    EXPECT_EQ(view->getZoom(), 1.0);
    view->setZoom(2.0);
    EXPECT_TRUE(runUntil([&] {
        glSize(&w, &h);
        return w == 640 && h == 480;
    })) << w << " x " << h;
    EXPECT_EQ(view->getZoom(), 2.0);
}

void red(int, unsigned char rgb[3])
{
    rgb[0] = 0xFF;
    rgb[1] = rgb[2] = 0;
}

bool isRed(uint32_t c) { return (c >> 16) >= 0xC0 && ((c >> 8) & 0xFF) <= 0x40 && (c & 0xFF) <= 0x40; }

// Whether the red picture shows whole, width x height, centred in a view of
// viewWidth x viewHeight (to a pixel, either way).
bool showsCentred(const PixelBox& b, int width, int height, int viewWidth, int viewHeight)
{
    return b.width == width && b.height == height && b.count == long(width) * height &&
           std::abs(2 * b.x + width - viewWidth) <= 1 && std::abs(2 * b.y + height - viewHeight) <= 1;
}

// At 100% the movie shows pixel for pixel, centred in a view that the
// 160 x 120 minimum (or a window wider than the view asks) makes larger; at
// 200% it shows twice its size in a view twice as large.
TEST_F(VkMoviePreviewTest, ThePictureShowsAtItsZoomCentredInTheView)
{
    const struct {
        int width, height;
        double zoom;
        int viewWidth;  //!< the width a wider window gives the view, 0 for none
        int pictureWidth, pictureHeight, expectViewWidth, expectViewHeight;
    } cases[] = {
        {64, 48, 1.0, 0, 64, 48, 160, 120},
        {161, 97, 1.0, 192, 161, 97, 192, 120},
        {64, 48, 2.0, 0, 128, 96, 320, 240},
    };
    ScreenDriver screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ImageTrack track = frames(c.width, c.height, 25.0, 2);
        track.colourOf = red;
        open({track});
        if (c.zoom != 1.0) view->setZoom(c.zoom);
        if (c.viewWidth) XtVaSetValues(view->baseWidget(), XmNwidth, c.viewWidth, nullptr);
        PixelBox seen;
        ScreenImage image;
        EXPECT_TRUE(runUntil([&] {
            image = screen.grab(XtWindow(view->baseWidget()));
            seen = boxOfPixels(image, isRed);
            return image.width == c.expectViewWidth && image.height == c.expectViewHeight &&
                   showsCentred(seen, c.pictureWidth, c.pictureHeight, image.width, image.height);
        }, 10000)) << seen.width << " x " << seen.height << " at " << seen.x << ", " << seen.y << " ("
                   << seen.count << " red) in " << image.width << " x " << image.height;
        TearDown();
        shell = nullptr;
        document.reset();
    }
}

TEST_F(VkMoviePreviewTest, SoundOnlyMovieBindsWithoutAnEventInput)
{
    open({}, {AudioTrack{8000.0, 8000}});
    EXPECT_EQ(view->engineKind(), 2);
    EXPECT_FALSE(view->watchesEvents());
    Dimension w = 0, h = 0;
    glSize(&w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
}

TEST_F(VkMoviePreviewTest, TimecodesMoveToTheirTimeInTheMovie)
{
    open({frames(64, 48, 30.0, 300)});  // 10 s
    const int64_t scale = document->getTimeScale();
    const int64_t end = document->getDuration() - 1;
    const struct {
        DMtimecode timecode;
        bool moves;
        int64_t time;
        int frame;
    } cases[] = {
        {{0, 0, 1, 15, DM_TC_30_ND}, true, 3 * scale / 2, 45},  // 1.5 s
        {{0, 0, 0, 0, DM_TC_30_ND}, true, 0, 0},
        {{0, 1, 0, 0, DM_TC_30_ND}, true, end, 299},            // past the end: its last unit
        {{0, 0, 1, 30, DM_TC_30_ND}, false, 0, 0},              // no such frame number
        {{0, 0, 1, 0, 0x999}, false, 0, 0},                      // no such timecode type
    };
    for (const auto& c : cases) {
        times.clear();
        view->gotoTimecode(c.timecode);
        if (!c.moves) {
            EXPECT_TRUE(times.empty()) << c.timecode.second << ":" << c.timecode.frame;
            continue;
        }
        ASSERT_EQ(times.size(), 1u);
        EXPECT_EQ(times[0].time, c.time);
        EXPECT_EQ(times[0].timeScale, uint32_t(scale));
        EXPECT_FALSE(times[0].fromPlayback);
        EXPECT_TRUE(runUntil([&] { return frameNow() == c.frame; })) << frameNow();
    }
}

TEST_F(VkMoviePreviewTest, PlaybackEventsAnnounceTimesThatAreNotFedBack)
{
    open({frames(64, 48, 25.0, 100)});
    std::vector<MediaTime_CBStruct> stops;
    view->addCallback(VkMoviePreview::stopPlayingCallback, &logTime, &stops);
    // A movie no view shows (its view is gone): its event ahead of ours is
    // dropped, not left to block the queue.
    std::string otherName = makeMovie(temp.file("other.mv"), {frames(64, 48, 25.0, 10)});
    Composition other(otherName.c_str(), 0);
    ASSERT_EQ(__mvEV_SendEventFor(other.getMovie(), 3, 0, MV_EVENT_MASK_STOP), 0);
    ASSERT_EQ(__mvEV_SendEventFor(document->getMovie(), 50, 0, MV_EVENT_MASK_FRAME), 0);
    ASSERT_TRUE(runUntil([&] { return !times.empty() && times.back().time == 5000; }));
    const MediaTime_CBStruct shown = times.back();
    EXPECT_EQ(shown.timeScale, 2500u);
    EXPECT_TRUE(shown.fromPlayback);
    EXPECT_EQ(mvConvertTime(document->getCurrentTime(), int32_t(document->getTimeScale()), 2500),
              5000);
    EXPECT_TRUE(stops.empty());

    // Fed back, the playback time moves nothing.
    int before = frameNow();
    view->newCurrentTime_CB(nullptr, nullptr, const_cast<MediaTime_CBStruct*>(&shown));
    runIdle();
    EXPECT_EQ(frameNow(), before);

    // A stop announces its frame, as a time not from playback.
    ASSERT_EQ(__mvEV_SendEventFor(document->getMovie(), 62, 0, MV_EVENT_MASK_STOP), 0);
    ASSERT_TRUE(runUntil([&] { return !stops.empty(); }));
    EXPECT_EQ(stops[0].time, 6200);
    EXPECT_EQ(stops[0].timeScale, 2500u);
    EXPECT_FALSE(stops[0].fromPlayback);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(mvPendingEvents(), 0);
}

TEST_F(VkMoviePreviewTest, AFrameThatCannotBeReadIsToldOnceAndSynchronizationErrorsEachTime)
{
    open({frames(64, 48, 25.0, 100)});
    VkErrorDialog* dialog = getTheErrorDialog();
    dialog->unpost();
    MVid movie = document->getMovie();
    // The picture keeps an older frame: the user is told which one is missing.
    ASSERT_EQ(__mvEV_SendEventFor(movie, 12, MV_FRAME_OUT_OF_RANGE, MV_EVENT_MASK_ERROR), 0);
    ASSERT_TRUE(runUntil([&] { return dialog->isPosted(); }));
    EXPECT_EQ(std::string(dialog->lastMessage()),
              std::string("Frame Error: frame 12 of the movie cannot be read.\n\n") +
                  mvGetErrorStr(MV_FRAME_OUT_OF_RANGE));
    dialog->unpost();
    // Once a play: the next unreadable frame, then a frame, posts nothing.
    ASSERT_EQ(__mvEV_SendEventFor(movie, 13, MV_FRAME_OUT_OF_RANGE, MV_EVENT_MASK_ERROR), 0);
    ASSERT_EQ(__mvEV_SendEventFor(movie, 7, 0, MV_EVENT_MASK_FRAME), 0);
    ASSERT_TRUE(runUntil([&] { return !times.empty() && times.back().time == 700; }));
    EXPECT_FALSE(dialog->isPosted());

    ASSERT_EQ(__mvEV_SendEventFor(movie, 7, 69, MV_EVENT_MASK_ERROR), 0);
    ASSERT_TRUE(runUntil([&] { return dialog->isPosted(); }));
    EXPECT_STREQ(dialog->lastMessage(),
                 "Frame Error: 'Play Every Frame' is specified\t\tand one was dropped or repeated");
    dialog->unpost();
}

TEST_F(VkMoviePreviewTest, HidingABoardBoundViewPlaysInSoftwareUntilShown)
{
    BoardSwitches::setInstalled(true);
    open({ImageTrack{64, 48, "JPEG", DM_IMAGE_INTERLACED_EVEN, DM_TOP_TO_BOTTOM, 30.0, 10}});
    ASSERT_EQ(view->engineKind(), 1);
    MediaTime_CBStruct at4{400, 3000, false};
    view->newCurrentTime_CB(nullptr, nullptr, &at4);
    ASSERT_TRUE(runUntil([&] { return frameNow() == 4; }));

    view->hide();
    EXPECT_EQ(view->engineKind(), 0);
    EXPECT_TRUE(view->isBound());
    EXPECT_TRUE(view->watchesEvents());
    EXPECT_TRUE(runUntil([&] { return frameNow() == 4; })) << frameNow();
    EXPECT_EQ(mvGetFrameDisplay(), 0);
    EXPECT_EQ(__mvGetEnableVideo(document->getMovie()), 0);
    EXPECT_FALSE(XtIsManaged(view->baseWidget()));

    view->show();
    EXPECT_EQ(view->engineKind(), 1);
    EXPECT_TRUE(view->isBound());
    EXPECT_TRUE(runUntil([&] { return frameNow() == 4; })) << frameNow();
    EXPECT_EQ(mvGetFrameDisplay(), 1);
    EXPECT_EQ(__mvGetEnableVideo(document->getMovie()), 1);
    EXPECT_TRUE(XtIsManaged(view->baseWidget()));

    // With the board gone, a hidden view stays in software when shown.
    view->hide();
    BoardSwitches::setInstalled(false);
    view->show();
    EXPECT_EQ(view->engineKind(), 0);
    EXPECT_TRUE(runUntil([&] { return frameNow() == 4; })) << frameNow();
}

// The board's picture follows the window when it moves, also after the view
// was hidden and shown again (which binds the movie anew).
TEST_F(VkMoviePreviewTest, BoardPictureFollowsTheMovedWindowAfterHideAndShow)
{
    BoardSwitches::setInstalled(true);
    open({ImageTrack{64, 48, "JPEG", DM_IMAGE_INTERLACED_EVEN, DM_TOP_TO_BOTTOM, 30.0, 10}});
    view->hide();
    view->show();
    ASSERT_EQ(view->engineKind(), 1);
    Display* display = XtDisplay(shell);
    auto origin = [&] {
        const MV2video& v = view->player()->video;
        VLControlValue value{};
        vlGetControl(v.server, v.dataPath, v.screenDrain, VL_ORIGIN, &value);
        return std::make_pair(value.xyVal.x, value.xyVal.y);
    };
    auto areaOnScreen = [&] {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, XtWindow(view->glWidget()), DefaultRootWindow(display), 0, 0,
                              &x, &y, &child);
        return std::make_pair(x, y);
    };
    // The picture sits centred in the area: a fixed offset from its corner.
    auto offset = [&] {
        return std::make_pair(origin().first - areaOnScreen().first,
                              origin().second - areaOnScreen().second);
    };
    const auto placed = offset();
    for (int step : {40, 90}) {
        XMoveWindow(display, XtWindow(shell), step, step + 10);
        XSync(display, False);
        EXPECT_TRUE(runUntil([&] { return offset() == placed; }))
            << "board at " << origin().first << "," << origin().second << ", area at "
            << areaOnScreen().first << "," << areaOnScreen().second;
    }
}

}  // namespace
