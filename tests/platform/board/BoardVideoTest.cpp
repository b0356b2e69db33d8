// The video library and the screen drain: paths, controls, and the woven,
// zoomed fields drawn into a window through the drain's own connection.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "platform/board/BoardDecompressor.h"
#include "platform/board/BoardSwitches.h"
#include "platform/board/BoardVideoOutput.h"
#include "platform/board/VideoLibrary.h"
#include "tests/platform/board/BoardTestSupport.h"

namespace {

// The fixture gives each test a mapped X window and a board marked as installed. One test walks
// the video library's devices, paths and controls, and repeats part of it with the board gone. The
// other sends a coded frame through the decompressor's ring, joins a video source to the screen by
// a path, and reads the drawn pixels back from the window. The switches and the video output
// belong to the whole process, so the switches are reset before and after each test.
const uint8_t red[3] = {220, 20, 30};
const uint8_t blue[3] = {10, 40, 200};

// The background pixel is 0, so a spot that nothing has drawn on reads as black. At 300 by 200 the
// window holds the largest area drawn, 128 by 96 from point (20, 10).
class BoardVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset goes first, so that the installed switch set next is the one the test starts
        // with.
        BoardSwitches::reset();
        BoardSwitches::setInstalled(true);
        _display = XOpenDisplay(nullptr);
        ASSERT_NE(_display, nullptr);
        _window = XCreateSimpleWindow(_display, DefaultRootWindow(_display), 0, 0, 300, 200, 0,
                                      0, 0);
        XMapWindow(_display, _window);
        // The drain draws through a connection of its own, so the server must know the window
        // before its id is handed over. XSync returns once the requests so far are processed.
        XSync(_display, False);
    }
    void TearDown() override
    {
        XDestroyWindow(_display, _window);
        XCloseDisplay(_display);
        // One test takes the board out; this keeps that from reaching the next test.
        BoardSwitches::reset();
    }

    //! The window pixel's R, G, B.
    void pixel(int x, int y, uint8_t rgb[3])
    {
        // XGetImage asks the server, so it sees what other connections have drawn. The window must
        // be mapped and the point on the screen, or X raises an error.
        XImage* image = XGetImage(_display, _window, x, y, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        unsigned long p = XGetPixel(image, 0, 0);
        // This takes a visual with eight bits a colour and red highest: 0xDC141E gives 220, 20,
        // 30.
        rgb[0] = uint8_t(p >> 16);
        rgb[1] = uint8_t(p >> 8);
        rgb[2] = uint8_t(p);
        XDestroyImage(image);
    }

    Display* _display = nullptr;
    Window _window = 0;
};

TEST_F(BoardVideoTest, DeviceListAndPathErrorsFollowTheBoard)
{
    VLServer server = vlOpenVideo(nullptr);
    ASSERT_NE(server, nullptr);
    VLDevList list;
    ASSERT_EQ(vlGetDeviceList(server, &list), 0);
    ASSERT_EQ(list.numDevices, 1);
    EXPECT_STREQ(list.devices[0].name, "nbx");
    VLNode device = vlGetNode(server, VL_DEVICE, 0, VL_ANY);
    // The device node stands at both ends, which is enough for reading and setting device
    // controls.
    VLPath path = vlCreatePath(server, list.devices[0].dev, device, device);
    ASSERT_GT(path, 0);
    VLControlValue value;
    ASSERT_EQ(vlGetControl(server, path, device, VL_SYNC, &value), 0);
    EXPECT_EQ(value.intVal, 0x10000000);
    // A value other than the one first read shows that the control keeps what is set.
    value.intVal = 0;
    ASSERT_EQ(vlSetControl(server, path, device, VL_SYNC, &value), 0);
    ASSERT_EQ(vlGetControl(server, path, device, VL_SYNC, &value), 0);
    EXPECT_EQ(value.intVal, 0);
    VLNode screen = vlGetNode(server, VL_DRN, VL_SCREEN, VL_ANY);
    // The screen node is not on this path, so its controls cannot be reached through it.
    EXPECT_EQ(vlGetControl(server, path, screen, VL_ZOOM, &value), -1);
    EXPECT_EQ(vlEndTransfer(server, path), -1);
    EXPECT_EQ(vlDestroyPath(server, path), 0);
    // A destroyed path's number is refused from then on.
    EXPECT_EQ(vlDestroyPath(server, path), -1);
    EXPECT_EQ(vlGetNode(server, 9, 9, 0), -1);

    // The server stays open here: the switch takes effect on the next call, not at the next
    // opening.
    BoardSwitches::setInstalled(false);
    ASSERT_EQ(vlGetDeviceList(server, &list), 0);
    EXPECT_EQ(list.numDevices, 0);
    EXPECT_EQ(vlCreatePath(server, 1, device, device), -1);
    EXPECT_EQ(vlCloseVideo(server), 0);
}

TEST_F(BoardVideoTest, ScreenDrainDrawsWovenFieldsZoomedAndCutAtTheOrigin)
{
    std::vector<unsigned char> coded = boardtest::codedFrame(64, 24, red, blue);
    ASSERT_FALSE(coded.empty());
    BoardDecompressor* board = nullptr;
    ASSERT_EQ(BoardDecompressor::open(BOARD_SCHEME_JPEG, &board), 0);
    // Four pairs of parameter number and value, hence the count of 8; the sizes are those of one
    // field, 64 by 24.
    int params[] = {21, 64, 22, 24, 0, 64, 1, 24};
    ASSERT_EQ(board->setParams(params, 8), 0);
    BoardRing* ring = board->createRing(0x100000, 1);
    ASSERT_EQ(board->startContinuous(), 0);
    BoardRing::Span part, wrap;
    // The ring is new and far larger than the frame, so the whole frame goes into the first span
    // and the wrapped one stays unused.
    ASSERT_EQ(ring->queryFree(coded.size(), &part, &wrap), 0);
    std::memcpy(part.data, coded.data(), coded.size());
    // The head moves only after the copy, so the decoder does not read bytes that are not there
    // yet.
    ASSERT_EQ(ring->advanceHead(coded.size()), 0);
    // One coded frame holds two images, one per field, and the weaving needs both.
    BoardDecompressor::ImageInfo info;
    ASSERT_TRUE(boardtest::waitFor(
        [&] { return board->nextImageInfo(&info) == 0 && info.imageCount == 2; }));

    VLServer server = vlOpenVideo(nullptr);
    VLNode source = vlGetNode(server, VL_SRC, VL_VIDEO, 1);
    VLNode screen = vlGetNode(server, VL_DRN, VL_SCREEN, VL_ANY);
    VLPath path = vlCreatePath(server, 1, source, screen);
    ASSERT_GT(path, 0);
    VLControlValue value;
    ASSERT_EQ(vlGetControl(server, path, screen, VL_SIZE, &value), 0);
    // The size starts as the whole woven picture: two fields of 24 lines make 48.
    EXPECT_EQ(value.xyVal.x, 64);
    EXPECT_EQ(value.xyVal.y, 48);

    // Window point (20, 10) in root coordinates is where the area starts.
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(_display, _window, DefaultRootWindow(_display), 20, 10, &rootX,
                          &rootY, &child);
    value.intVal = int(_window);
    ASSERT_EQ(vlSetControl(server, path, screen, VL_WINDOW, &value), 0);
    value.xyVal.x = rootX;
    value.xyVal.y = rootY;
    ASSERT_EQ(vlSetControl(server, path, screen, VL_ORIGIN, &value), 0);

    // Lines alternate between the fields: red on even lines, blue on odd.
    struct Case {
        int numerator, denominator;
        int width, height;        // drawn area
        int y;                    // a row inside it
        const uint8_t* expected;  // colour there
    } cases[] = {
        {1, 1, 64, 48, 0, red},   {1, 1, 64, 48, 1, blue},  {2, 1, 128, 96, 1, red},
        {2, 1, 128, 96, 2, blue}, {1, 2, 32, 24, 5, red},   {4, 1, 100, 20, 5, blue},
    };
    ASSERT_EQ(vlBeginTransfer(server, path), 0);
    for (const Case& c : cases) {
        value.fractVal.numerator = c.numerator;
        value.fractVal.denominator = c.denominator;
        ASSERT_EQ(vlSetControl(server, path, screen, VL_ZOOM, &value), 0);
        value.xyVal.x = c.width;
        value.xyVal.y = c.height;
        ASSERT_EQ(vlSetControl(server, path, screen, VL_SIZE, &value), 0);
        // Clear the window, then wait until a drawing begun after the
        // settings has ended (the drain redraws at every frame time).
        XClearWindow(_display, _window);
        // Without this the clearing could still be queued and wipe out a drawing counted below.
        XSync(_display, False);
        // With 7 drawn, the wait ends at 9: drawing 8 may have begun under the old settings, but 9
        // began after them.
        uint64_t drawn = BoardVideoOutput::instance().framesDrawn();
        ASSERT_TRUE(boardtest::waitFor(
            [&] { return BoardVideoOutput::instance().framesDrawn() > drawn + 1; }));
        uint8_t rgb[3];
        pixel(20 + c.width / 2, 10 + c.y, rgb);
        // The margin of 6 allows for JPEG loss and colour rounding.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(rgb[k], c.expected[k], 6) << c.numerator << "/" << c.denominator;
        // At 4/1 the full picture would be 256 by 192, so black beside an area of 100 by 20 shows
        // that the size cuts it.
        pixel(20 + c.width, 10 + c.y, rgb);  // just right of the area: untouched
        EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
        pixel(20 + c.width / 2, 10 + c.height, rgb);  // just below
        EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    }
    EXPECT_EQ(vlEndTransfer(server, path), 0);
    EXPECT_EQ(vlCloseVideo(server), 0);
    board->close();
}

}  // namespace
