// The board's codec: who may open it, its coder, its ring and the output
// thread's counting, stamping and fault switches.
#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/board/BoardDecompressor.h"
#include "platform/board/BoardFieldDecoder.h"
#include "platform/board/BoardSwitches.h"
#include "platform/board/BoardVideoOutput.h"
#include "platform/cl/ClJpegDecoder.h"
#include "platform/mediaparams/MediaStatus.h"
#include "tests/platform/board/BoardTestSupport.h"

namespace {

// The colours differ clearly in red and blue, so swapped fields or swapped channels cannot pass
// for a match.
const uint8_t red[3] = {220, 20, 30};
const uint8_t blue[3] = {10, 40, 200};

// The switches are shared by the whole process, so they are reset on both sides of each test;
// otherwise a stall or decode error left on would reach the next one. Each test starts with the
// board installed.
class BoardCodecTest : public ::testing::Test {
protected:
    void SetUp() override { BoardSwitches::reset(); BoardSwitches::setInstalled(true); }
    void TearDown() override { BoardSwitches::reset(); }
};

TEST_F(BoardCodecTest, OpeningFollowsTheBoardSettingAndAdmitsOneDecompressor)
{
    BoardDecompressor* first = nullptr;
    BoardDecompressor* second = nullptr;
    // A refused scheme must not occupy the single place, as the open right after it has to
    // succeed.
    EXPECT_EQ(BoardDecompressor::open(0x8002, &first), BOARD_FAILED);
    ASSERT_EQ(BoardDecompressor::open(BOARD_SCHEME_JPEG, &first), 0);
    EXPECT_EQ(BoardDecompressor::open(BOARD_SCHEME_JPEG, &second), BOARD_IN_USE);
    EXPECT_EQ(second, nullptr);
    // Closing gives the place back, which lets the second open through.
    first->close();
    ASSERT_EQ(BoardDecompressor::open(BOARD_SCHEME_JPEG, &second), 0);
    second->close();

    BoardSwitches::setInstalled(false);
    BoardCompressor* coder = nullptr;
    EXPECT_EQ(BoardDecompressor::open(BOARD_SCHEME_JPEG, &first), BOARD_NOT_INSTALLED);
    EXPECT_EQ(BoardCompressor::open(BOARD_SCHEME_JPEG, &coder), BOARD_NOT_INSTALLED);
}

TEST_F(BoardCodecTest, CoderMakesTwoBaselineFieldImagesThatDecodeToTheirColours)
{
    std::vector<unsigned char> coded = boardtest::codedFrame(64, 24, red, blue);
    ASSERT_FALSE(coded.empty());
    // The two field images lie end to end in one buffer, so the length of the first is what
    // locates the second.
    int firstLength = clJpegImageLength(coded.data(), int(coded.size()));
    ASSERT_GT(firstLength, 0);
    int secondLength =
        clJpegImageLength(coded.data() + firstLength, int(coded.size()) - firstLength);
    // The lengths must add up to the whole buffer: no padding between the images or after them.
    EXPECT_EQ(firstLength + secondLength, int(coded.size()));

    BoardFieldDecoder decoder;
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    const unsigned char* images[] = {coded.data(), coded.data() + firstLength};
    const uint8_t* colours[] = {red, blue};
    // One decoder and one pixel buffer serve both fields, so nothing of the first may linger in
    // the second. The tolerance of 4 allows for JPEG loss.
    for (int field = 0; field < 2; ++field) {
        ASSERT_TRUE(decoder.decode(images[field], std::size_t(field ? secondLength : firstLength),
                                   pixels, &width, &height));
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 24);
        // B, G, R, X in memory.
        EXPECT_NEAR(pixels[2], colours[field][0], 4);
        EXPECT_NEAR(pixels[1], colours[field][1], 4);
        EXPECT_NEAR(pixels[0], colours[field][2], 4);
    }
    // A start marker and a frame header whose length of 3 covers its own two bytes and one more,
    // too short to hold the image size.
    unsigned char junk[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x03, 0x01};
    EXPECT_FALSE(decoder.decode(junk, sizeof junk, pixels, &width, &height));
}

TEST_F(BoardCodecTest, RingTellsFreeAndValidSpaceInTwoPartsAndTakesWholeImages)
{
    std::vector<unsigned char> coded = boardtest::codedFrame(32, 16, red, blue);
    int first = clJpegImageLength(coded.data(), int(coded.size()));
    // The image is 30 bytes shorter than the ring. Once 60 bytes have gone through, the image has
    // size - 60 bytes up to the ring's end, and its last 30 wrap to the start.
    BoardRing ring(std::size_t(first) + 30);
    BoardRing::Span part, wrap;
    // Garbage before the image is dropped; the image is then written so
    // that it wraps.
    ASSERT_EQ(ring.queryFree(60, &part, &wrap), 0);
    ASSERT_EQ(ring.advanceHead(60), 0);
    std::vector<unsigned char> image;
    // Taking an image fails but still drops the 60 bytes that hold none. The ring is empty
    // afterwards, yet its position stays at 60 and does not return to the start, as the split of
    // the free space below shows.
    EXPECT_FALSE(ring.takeImage(image));
    EXPECT_EQ(ring.filled(), 0u);
    ring.queryValid(&part, &wrap);
    EXPECT_EQ(part.bytes + wrap.bytes, 0u);

    // The size asked for is only a minimum: the two parts together report all the free space, here
    // the whole ring.
    ASSERT_EQ(ring.queryFree(std::size_t(first), &part, &wrap), 0);
    EXPECT_EQ(part.bytes, ring.size() - 60);
    EXPECT_EQ(wrap.bytes, 60u);
    std::size_t head = std::min(part.bytes, std::size_t(first));
    std::memcpy(part.data, coded.data(), head);
    std::memcpy(wrap.data, coded.data() + head, std::size_t(first) - head);
    ASSERT_EQ(ring.advanceHead(std::size_t(first)), 0);
    ring.queryValid(&part, &wrap);
    EXPECT_EQ(part.bytes, ring.size() - 60);
    EXPECT_EQ(wrap.bytes, std::size_t(first) - part.bytes);
    ASSERT_TRUE(ring.takeImage(image));
    EXPECT_EQ(image, std::vector<unsigned char>(coded.begin(), coded.begin() + first));

    // More than the ring can hold is refused at once; waiting for that much room would never end.
    EXPECT_EQ(ring.advanceHead(ring.size() + 1), -1);
    EXPECT_EQ(ring.queryFree(ring.size() + 1, &part, &wrap), -1);
}

TEST_F(BoardCodecTest, WaitForRoomEndsWhenSpaceIsTakenOrTheAbortDescriptorFires)
{
    std::vector<unsigned char> coded = boardtest::codedFrame(32, 16, red, blue);
    // The ring is exactly as large as one coded frame, so it is full after the copy and any
    // request for room has to wait.
    BoardRing ring(coded.size());
    BoardRing::Span part, wrap;
    ASSERT_EQ(ring.queryFree(coded.size(), &part, &wrap), 0);
    std::memcpy(part.data, coded.data(), coded.size());
    ASSERT_EQ(ring.advanceHead(coded.size()), 0);

    // Polls until it has taken one image, which is what frees the room the main thread waits for.
    std::thread taker([&] {
        std::vector<unsigned char> image;
        boardtest::waitFor([&] { return ring.takeImage(image); });
    });
    EXPECT_EQ(ring.queryFree(10, &part, &wrap), 0);
    taker.join();

    // Marks all the free space reported by the last query as filled. Nobody takes images any more,
    // so only the abort descriptor can end the next wait.
    ASSERT_EQ(ring.advanceHead(part.bytes + wrap.bytes), 0);
    // An eventfd stays readable once written, so the wait ends whether the write comes before it
    // or during it.
    int abort = eventfd(0, EFD_CLOEXEC);
    std::thread aborter([&] {
        uint64_t one = 1;
        EXPECT_EQ(write(abort, &one, sizeof one), ssize_t(sizeof one));
    });
    EXPECT_EQ(ring.queryFree(10, &part, &wrap, abort), -1);
    // The thread is joined before the close so that it cannot write to a closed descriptor.
    aborter.join();
    close(abort);
}

// Feeds `frames` coded frames into a started decompressor's ring.
void feed(BoardRing* ring, const std::vector<unsigned char>& coded, int frames)
{
    for (int i = 0; i < frames; ++i) {
        BoardRing::Span part, wrap;
        ASSERT_EQ(ring->queryFree(coded.size(), &part, &wrap), 0);
        // A frame may run over the ring's end: what fits goes to the first part and the rest to
        // the wrapped one. If it all fits, the second copy has length zero.
        std::size_t head = std::min(part.bytes, coded.size());
        std::memcpy(part.data, coded.data(), head);
        std::memcpy(wrap.data, coded.data() + head, coded.size() - head);
        // The head moves only once the bytes are in place, because the output thread may take them
        // as soon as they count as filled.
        ASSERT_EQ(ring->advanceHead(coded.size()), 0);
    }
}

TEST_F(BoardCodecTest, OutputCountsStampsAndPacesFieldsByTiming)
{
    // Periods are nanoseconds per field: NTSC has 60000 / 1001 fields a second, about 16683333 ns
    // each, and PAL has 50, or 20000000 ns.
    struct Case {
        int timing;
        double period;
    } cases[] = {{BoardVideoOutput::NTSC, 1e9 * 1001 / 60000}, {BoardVideoOutput::PAL, 2e7}};
    std::vector<unsigned char> coded = boardtest::codedFrame(64, 24, red, blue);
    for (const Case& c : cases) {
        BoardVideoOutput::instance().setTiming(c.timing);
        BoardDecompressor* board = nullptr;
        ASSERT_EQ(BoardDecompressor::open(BOARD_SCHEME_JPEG, &board), 0);
        int params[] = {21, 64, 22, 24, 0, 64, 1, 24};
        ASSERT_EQ(board->setParams(params, 8), 0);
        BoardRing* ring = board->createRing(0x100000, 1);
        ASSERT_NE(ring, nullptr);
        BoardDecompressor::ImageInfo info;
        EXPECT_EQ(board->nextImageInfo(&info), BOARD_NEXT_NOT_READY);
        ASSERT_EQ(board->startContinuous(), 0);
        // Starting alone makes no image; with an empty ring the answer is the same as before the
        // start.
        EXPECT_EQ(board->nextImageInfo(&info), BOARD_NEXT_NOT_READY);

        // The count is of field images, and one coded frame holds two.
        feed(ring, coded, 1);
        ASSERT_TRUE(boardtest::waitFor(
            [&] { return board->nextImageInfo(&info) == 0 && info.imageCount == 2; }));
        // Five more frames bring ten images, from 2 to 12, so the difference of the stamps divided
        // by 10 is the mean field period. The check allows 5 percent less than nominal, about
        // 15849167 ns for NTSC.
        int64_t secondStamp = info.ust;
        feed(ring, coded, 5);
        ASSERT_TRUE(boardtest::waitFor(
            [&] { return board->nextImageInfo(&info) == 0 && info.imageCount == 12; }));
        // The output keeps to its field rate on the clock: on average it
        // never runs ahead (it may fall behind on a loaded machine).
        EXPECT_GT(double(info.ust - secondStamp) / 10, 0.95 * c.period) << "timing " << c.timing;

        // Nothing more in the ring: the count stands still while the
        // output keeps its pace.
        int64_t now = 0;
        // Six field periods pass on the clock, long enough for several more images to be counted
        // if the count followed time and not the images taken.
        dmGetUST(&now);
        ASSERT_TRUE(boardtest::waitFor([&] {
            int64_t t = 0;
            dmGetUST(&t);
            return t - now > int64_t(6 * c.period);
        }));
        ASSERT_EQ(board->nextImageInfo(&info), 0);
        EXPECT_EQ(info.imageCount, 12u);
        // Only one decompressor may be open, so this one has to go before the next row opens its
        // own.
        board->close();
    }
    // The output is a single shared instance that outlives the test, so the timing is put back for
    // those that follow.
    BoardVideoOutput::instance().setTiming(BoardVideoOutput::NTSC);
}

TEST_F(BoardCodecTest, FaultSwitchesReportBadFieldsAndHoldTheOutput)
{
    std::vector<unsigned char> coded = boardtest::codedFrame(64, 24, red, blue);
    BoardDecompressor* board = nullptr;
    ASSERT_EQ(BoardDecompressor::open(BOARD_SCHEME_JPEG, &board), 0);
    int params[] = {21, 64, 22, 24, 0, 64, 1, 24};
    ASSERT_EQ(board->setParams(params, 8), 0);
    BoardRing* ring = board->createRing(0x100000, 1);
    ASSERT_EQ(board->startContinuous(), 0);

    // A stalled output takes nothing; switched back on, it goes on.
    BoardSwitches::setOutputStall(true);
    feed(ring, coded, 1);
    BoardDecompressor::ImageInfo info;
    int64_t start = 0;
    dmGetUST(&start);
    // Lets 100 ms go by, several field periods, in which an output that was not stalled would have
    // taken the frame.
    ASSERT_TRUE(boardtest::waitFor([&] {
        int64_t t = 0;
        dmGetUST(&t);
        return t - start > 100000000;
    }));
    EXPECT_EQ(board->nextImageInfo(&info), BOARD_NEXT_NOT_READY);
    // The whole frame is still in the ring, so a stall delays images and does not lose them.
    EXPECT_EQ(ring->filled(), coded.size());
    BoardSwitches::setOutputStall(false);
    ASSERT_TRUE(boardtest::waitFor(
        [&] { return board->nextImageInfo(&info) == 0 && info.imageCount == 2; }));

    // Each failing field is answered once with bad data; the count goes on.
    BoardSwitches::setDecodeError(true);
    // Both fields of this frame fail to decode, yet they still raise the count from 2 to 4.
    feed(ring, coded, 1);
    // Bad answers are counted while polling, and any still queued after the good answer are
    // drained by the loop below. The total is thus two in whichever order the answers arrive.
    int bad = 0;
    ASSERT_TRUE(boardtest::waitFor([&] {
        int r = board->nextImageInfo(&info);
        bad += r == BOARD_BAD_DATA;
        return r == 0 && info.imageCount == 4;
    }));
    while (board->nextImageInfo(&info) == BOARD_BAD_DATA) ++bad;
    EXPECT_EQ(bad, 2);
    BoardSwitches::setDecodeError(false);

    // A pause holds the output for its length.
    ASSERT_EQ(board->nextImageInfo(&info), 0);
    // This is the stamp of image 4, the last before the pause.
    int64_t before = info.ust;
    BoardSwitches::pauseOutput(300);
    feed(ring, coded, 1);
    // Image 5 is the first field after the pause, so its distance from image 4 spans the pause.
    // The bound of 280 ms leaves 20 ms of slack below the 300 asked for.
    ASSERT_TRUE(boardtest::waitFor(
        [&] { return board->nextImageInfo(&info) == 0 && info.imageCount == 5; }));
    EXPECT_GT(info.ust - before, 280000000);
    board->close();
}

}  // namespace
