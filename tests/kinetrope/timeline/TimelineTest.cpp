// The time ruler on a display: columns and times, presses and drags through
// XTest, following announced times, and the colours it paints.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <Xm/Xm.h>

#include <memory>
#include <string>
#include <vector>

#include "MadeMovies.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/timeline/Timeline.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "movie/api/MVtime.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// These four colours repeat the resource values set in SetUpTestSuite and are compared with raw
// pixel values, so a change has to be made in both places and the display's pixels must be laid
// out as 0xRRGGBB.
constexpr unsigned long kBasicBackground = 0x102030;
constexpr unsigned long kCheckColor = 0xFF0000;
constexpr unsigned long kRadioColor = 0x00FF00;
constexpr unsigned long kFieldBackground = 0xF0F0F0;

// What the ruler announced, as text.
struct RulerLog {
    // Entries stay in order of arrival, so comparing the whole vector also catches a wrong order
    // or an extra announcement.
    std::vector<std::string> seen;
    static void selection(VkCallbackObject*, void* self, void*)
    {
        static_cast<RulerLog*>(self)->seen.push_back("selection");
    }
    static void time(VkCallbackObject*, void* self, void* data)
    {
        auto* t = static_cast<MediaTime_CBStruct*>(data);
        static_cast<RulerLog*>(self)->seen.push_back("time " + std::to_string(t->time) + "/" +
                                                     std::to_string(t->timeScale));
    }
};

class TimelineTest : public ::testing::Test {
protected:
    // Xt widgets fetch their resources when they are created, so the colours must be in the
    // display's database before the first ruler is built.
    static void SetUpTestSuite()
    {
        Display* display = testApp()->display();
        XrmDatabase db = XtDatabase(display);
        XrmPutLineResource(&db, "*basicBackground: #102030");
        XrmPutLineResource(&db, "*checkColor: #FF0000");
        XrmPutLineResource(&db, "*radioColor: #00FF00");
        XrmPutLineResource(&db, "*textFieldBackground: #F0F0F0");
    }
    // A ruler over a movie with 30 frames a second (or only sound) lasting
    // 600 units of scale 600, with the drawing area width pixels wide.
    void open(bool images, int width)
    {
        // Both movies last one second: 30 images at 30 a second, or 8000 audio frames at 8000 a
        // second. At scale 600 that gives the duration of 600 checked below.
        std::string name = images
                               ? makeMovie(temp.file("images.mv"),
                                           {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                       DM_TOP_TO_BOTTOM, 30.0, 30}})
                               : makeMovie(temp.file("sound.mv"), {}, {AudioTrack{8000.0, 8000}});
        ASSERT_FALSE(name.empty());
        document = std::make_unique<Composition>(name.c_str(), 0);
        ASSERT_FALSE(document->isScratchFile());
        // The library's own format keeps a scale of its own: give the movie 600.
        ASSERT_EQ(mvSetMovieTimeScale(document->getMovie(), 600), 0);
        ASSERT_EQ(document->getTimeScale(), 600u);
        ASSERT_EQ(document->getDuration(), 600);
        build(width);
    }
    // Used directly when a test brings its own document. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void build(int width)
    {
        display = testApp()->display();
        shell = XtVaAppCreateShell("ruler", "VkTest", topLevelShellWidgetClass, display, XmNwidth,
                                   width + 40, nullptr);
        ruler = std::make_unique<Timeline>("timeline", shell, document.get());
        ruler->addCallback(Timeline::selectionChangedCallback, &RulerLog::selection, &log);
        ruler->addCallback(Timeline::currentTimeChangedCallback, &RulerLog::time, &log);
        XtRealizeWidget(shell);
        ASSERT_TRUE(runUntil([&] { return ruler->isReady(); }));
        Widget area = ruler->drawingArea();
        Dimension now = 0, shellWidth = 0;
        XtVaGetValues(area, XmNwidth, &now, nullptr);
        XtVaGetValues(shell, XmNwidth, &shellWidth, nullptr);
        // The first shell width was a guess, as the drawing area gets only part of it. The shell
        // changes by what the area lacks: wanted 608 and got 600, it grows by 8.
        XtVaSetValues(shell, XmNwidth, shellWidth + (width - now), nullptr);
        ASSERT_TRUE(runUntil([&] {
            Dimension w = 0;
            XtVaGetValues(area, XmNwidth, &w, nullptr);
            return w == width;
        }));
        ASSERT_TRUE(runIdle());
        // Whatever was announced while the ruler was being built must not count in a test's
        // expectations.
        log.seen.clear();
    }
    void TearDown() override
    {
        // The ruler goes before the shell it was built in. The shell is still null when a test
        // ended before build made one.
        ruler.reset();
        if (shell) XtDestroyWidget(shell);
        runIdle();
    }
    // Pointer actions at a column of the drawing area, through the server.
    void moveTo(int column)
    {
        Position x = 0, y = 0;
        // XTest takes root coordinates, so the column is translated first; screen -1 means the
        // screen the pointer is on.
        XtTranslateCoords(ruler->drawingArea(), static_cast<Position>(column), 5, &x, &y);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    }
    void press(int column, bool shift = false)
    {
        moveTo(column);
        KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
        if (shift) XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        // Shift can go up before the program handles the press, because the server records the
        // modifier state in the button event when it is generated. This way no Shift stays down
        // for later events.
        if (shift) XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
        XFlush(display);
        ASSERT_TRUE(runIdle());
    }
    void drag(int column)
    {
        moveTo(column);
        XFlush(display);
        ASSERT_TRUE(runIdle());
    }
    void release()
    {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        ASSERT_TRUE(runIdle());
    }
    void announce(int64_t time, uint32_t scale)
    {
        // Calls the ruler's callback directly, so the new time is in place on return and no
        // transport is needed. XSync then waits until the server has processed the drawing
        // requests.
        MediaTime_CBStruct t{time, scale, false};
        ruler->newCurrentTime_CB(nullptr, nullptr, &t);
        XSync(display, False);
    }
    std::vector<int64_t> selection()
    {
        // An empty vector stands for no selection, which lets tests compare both situations with
        // one expression.
        MediaSelection* s = document->getGlobalSelection();
        if (!s) return {};
        return {s->GetSelectionStart(), s->GetSelectionDuration(), s->GetSelectionTimeScale()};
    }
    unsigned long pixelAt(int x, int y)
    {
        // XGetImage needs a viewable window and a point inside it, otherwise the server answers
        // with an error.
        XImage* image =
            XGetImage(display, XtWindow(ruler->drawingArea()), x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return p;
    }

    TempDir temp;
    Display* display = nullptr;
    Widget shell = nullptr;
    // Declared before the ruler, which gets a plain pointer to it: members are destroyed in
    // reverse order, so the document outlives the ruler.
    std::unique_ptr<Composition> document;
    std::unique_ptr<Timeline> ruler;
    RulerLog log;
};

TEST_F(TimelineTest, ColumnsAndTimesAtWidth108)
{
    open(true, 108);
    // With 4 columns of margin on either side, 100 of the 108 columns carry time: 4 + 300 * 100 /
    // 600 = 54.
    EXPECT_EQ(ruler->timeToXValue(300, 600, 600, 600), 54);
    EXPECT_EQ(ruler->timeToXValue(0, 600, 600, 600), 4);
    EXPECT_EQ(ruler->timeToXValue(600, 600, 600, 600), 104);
    EXPECT_EQ(ruler->timeToXValue(1, 2, 600, 600), 54) << "another scale";
    EXPECT_EQ(ruler->timeToXValue(300, 600, 0, 600), 4) << "an empty movie has no length to divide";
    for (int x : {0, 1, 2, 3}) EXPECT_EQ(ruler->xValueToTime(x), 0) << x;
    // Columns in the right margin and beyond give the end of the movie, as those in the left
    // margin give 0.
    for (int x : {104, 105, 107, 500}) EXPECT_EQ(ruler->xValueToTime(x), 600) << x;
    EXPECT_EQ(ruler->xValueToTime(54), 300);
}

TEST_F(TimelineTest, TimesSnapToFramesOnlyWithImages)
{
    // At width 608 a column is one unit: column 33 is raw time 29, 35 is 31.
    struct {
        // A frame lasts 600 / 30 = 20 units and the nearest one wins: 29 goes down to 20 and 31 up
        // to 40. With sound alone the raw times stay.
        bool images;
        int64_t at33, at35;
    } cases[] = {{true, 20, 40}, {false, 29, 31}};
    for (const auto& c : cases) {
        open(c.images, 608);
        EXPECT_EQ(ruler->xValueToTime(33), c.at33);
        EXPECT_EQ(ruler->xValueToTime(35), c.at35);
        // Taken down by hand so that the next case builds a new ruler. The shell is set to null
        // because the fixture's own TearDown runs once more at the end and must not destroy it
        // again.
        TearDown();
        shell = nullptr;
    }
}

TEST_F(TimelineTest, PressesMoveTheTimeAndSelect)
{
    open(true, 608);  // column = time + 4
    struct {
        const char* what;
        std::vector<int64_t> before;  // start, duration (empty: none)
        int64_t currentTime;          // announced before the press
        int64_t at;
        bool shift;
        // Shift keeps the far edge of the old selection 200 to 300: a press at 100 gives 100 to
        // 300, one at 400 gives 200 to 400. Without a selection the current time is the other
        // edge, so 50 and 80 give a duration of 30.
        std::vector<int64_t> after;  // start, duration, scale
        // The time is announced only when the press changes it; on the marker's column just the
        // selection is.
        std::vector<std::string> announced;
    } cases[] = {
        {"plain press clears", {200, 100}, 0, 100, false, {}, {"selection", "time 100/600"}},
        {"shift before the selection",
         {200, 100},
         0,
         100,
         true,
         {100, 200, 600},
         {"selection", "time 100/600"}},
        {"shift after the selection",
         {200, 100},
         0,
         400,
         true,
         {200, 200, 600},
         {"selection", "time 400/600"}},
        {"shift without a selection",
         {},
         50,
         80,
         true,
         {50, 30, 600},
         {"selection", "time 80/600"}},
        {"press on the marker's column", {200, 100}, 100, 100, false, {}, {"selection"}},
    };
    for (const auto& c : cases) {
        document->setGlobalSelection(
            c.before.empty() ? nullptr : new MediaSelection(c.before[0], c.before[1], 600));
        // A track selection is put in place for each case so that its removal by the press can be
        // seen.
        document->setTrackSelection(0, new MediaSelection(1, 2, 600));
        announce(c.currentTime, 600);
        ASSERT_TRUE(runIdle());
        // The preparation above may announce too; only what the press and release cause is
        // compared.
        log.seen.clear();
        press(static_cast<int>(c.at) + 4, c.shift);
        release();
        EXPECT_EQ(selection(), c.after) << c.what;
        EXPECT_EQ(document->getTrackSelection(0), nullptr) << c.what;
        EXPECT_EQ(log.seen, c.announced) << c.what;
    }
}

TEST_F(TimelineTest, DragsSelectFromTheAnchor)
{
    open(true, 608);
    press(104);  // anchor 100
    log.seen.clear();
    drag(204);
    // Column 204 is time 200, and the frame starting there is included: the selection runs from
    // 100 to 220, a duration of 120.
    EXPECT_EQ(selection(), (std::vector<int64_t>{100, 120, 600})) << "one frame past the pointer";
    EXPECT_EQ(ruler->currentTime(), 220);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"selection", "time 220/600"}));
    drag(44);
    // To the left of the anchor no frame is added: column 44 is time 40, and 40 to 100 lasts 60.
    EXPECT_EQ(selection(), (std::vector<int64_t>{40, 60, 600}));
    EXPECT_EQ(ruler->currentTime(), 40);
    log.seen.clear();
    drag(104);  // back at the anchor
    EXPECT_EQ(selection(), std::vector<int64_t>{});
    // The selection vanishes at the anchor, and this step announces no time.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"selection"}));
    // While dragging, announced times do not move the marker.
    int marker = ruler->markerX();
    announce(500, 600);
    EXPECT_EQ(ruler->markerX(), marker);
    release();
    announce(500, 600);
    EXPECT_EQ(ruler->markerX(), 504);
}

TEST_F(TimelineTest, FollowsTimesRepaintingOnlyWhatChanged)
{
    open(true, 608);
    document->setGlobalSelection(new MediaSelection(200, 100, 600));
    // The selection was set on the document directly, so the ruler is told through its callback
    // before colours are read.
    ruler->newSelection_CB(nullptr, nullptr, nullptr);
    announce(400, 600);
    ASSERT_EQ(ruler->markerX(), 404);
    EXPECT_EQ(pixelAt(1, 5), kBasicBackground);
    EXPECT_EQ(pixelAt(50, 5), kFieldBackground);
    // Column 250 is time 246, inside the selection from 200 to 300; column 1 above lies in the
    // margin and column 50 in the unselected field.
    EXPECT_EQ(pixelAt(250, 5), kRadioColor);
    EXPECT_EQ(pixelAt(404, 5), kCheckColor);
    // A spot painted behind the ruler's back shows what it repaints.
    GC gc = XCreateGC(display, XtWindow(ruler->drawingArea()), 0, nullptr);
    XSetForeground(display, gc, 0xFF00FF);
    XFillRectangle(display, XtWindow(ruler->drawingArea()), gc, 10, 2, 1, 1);
    XFillRectangle(display, XtWindow(ruler->drawingArea()), gc, 450, 2, 1, 1);
    XFreeGC(display, gc);
    // 801/1200 is 400.5 units of scale 600, which still falls in column 404. The time and its
    // scale are kept exactly as announced.
    announce(801, 1200);  // the same column: stored, nothing painted
    EXPECT_EQ(ruler->currentTime(), 801);
    EXPECT_EQ(ruler->currentTimeScale(), 1200u);
    EXPECT_EQ(pixelAt(10, 2), 0xFF00FFu);
    EXPECT_EQ(pixelAt(450, 2), 0xFF00FFu);
    announce(500, 600);  // columns 404 to 504 repainted, nothing else
    // Column 450 lies between the old and new marker, so its spot is painted over, while the one
    // at column 10 lies outside and survives.
    EXPECT_EQ(pixelAt(450, 2), kFieldBackground);
    EXPECT_EQ(pixelAt(404, 5), kFieldBackground);
    EXPECT_EQ(pixelAt(504, 5), kCheckColor);
    EXPECT_EQ(pixelAt(10, 2), 0xFF00FFu);
}

TEST_F(TimelineTest, EmptyMovieKeepsEverythingAtTheStart)
{
    // A composition made without a file is a scratch file with nothing in it, so open with its
    // checks on a loaded movie is bypassed and build is called directly.
    document = std::make_unique<Composition>();
    ASSERT_TRUE(document->isScratchFile());
    build(108);
    EXPECT_EQ(ruler->xValueToTime(54), 0);
    announce(300, 600);
    EXPECT_EQ(ruler->markerX(), 4);
    // Column 60 also maps to time 0 here, so the press has nothing to select.
    press(60);
    release();
    EXPECT_EQ(selection(), std::vector<int64_t>{});
}

}  // namespace
