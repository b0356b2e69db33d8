// The pictures read are libavcodec's converted by libswscale to X, B, G,
// R bottom row first (bilinear, same size), to the byte: streams of sizes
// the fast conversion covers, with and without ragged tails, and of odd
// sizes left to libswscale, whose every pixel is written.
#include <cstring>

#include "tests/movie/formats/mpeg1/Mpeg1Fixture.h"
#include "tests/movie/support/AvReference.h"

namespace {

using Mpeg1Pixels = Mpeg1Fixture;

constexpr unsigned char kFill = 0x5A;

// Every picture of `path` through libavcodec and sws_scale as the reader
// converts them, each into a frame first filled with kFill: an odd width's
// last column, which sws_scale leaves as it was, repeats the one before.
std::vector<Bytes> scalerFrames(const std::string& path)
{
    std::vector<Bytes> frames;
    SwsContext* scaler = nullptr;
    avDecodeEach(path, AVMEDIA_TYPE_VIDEO, nullptr, [&](AVFrame* picture) {
        const int w = picture->width;
        Bytes frame(std::size_t(w) * picture->height * 4, kFill);
        avToXbgr(scaler, picture, frame.data(), true);
        for (int row = 0; (w & 1) && row < picture->height; ++row) {
            unsigned char* end = frame.data() + (std::size_t(row) * w + w - 1) * 4;
            std::memcpy(end, end - 4, 4);
        }
        frames.push_back(frame);
    });
    sws_freeContext(scaler);
    return frames;
}

TEST_F(Mpeg1Pixels, FramesReadInOrderAreTheScalersToTheByte)
{
    const struct {
        int width, height;
    } sizes[] = {{160, 120}, {352, 240}, {200, 90}, {162, 98}, {161, 121}, {176, 119}};
    for (const auto& s : sizes) {
        std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(size);
        std::string path = temp.file("pixels" + size + ".mpg");
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25:duration=1",
                               "-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-q:v", "3", "-f",
                               "mpeg1video", path}));
        std::vector<Bytes> reference = scalerFrames(path);
        ASSERT_GT(reference.size(), 20u);
        MVid movie = 0, image = 0;
        ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY | MV_MPEG1_NO_PRESCAN, &movie), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        ASSERT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        std::size_t n = 0;
        for (;; ++n) {
            Bytes frame(std::size_t(s.width) * s.height * 4, kFill);
            if (mvReadFrames(image, int(n), 1, uint32_t(frame.size()), frame.data()) != DM_SUCCESS)
                break;
            ASSERT_LT(n, reference.size());
            ASSERT_TRUE(frame == reference[n]) << "frame " << n;
            // Every pixel is written: the X byte of each is 0xFF.
            for (std::size_t at = 0; at < frame.size(); at += 4)
                ASSERT_EQ(frame[at], 0xFF) << "frame " << n << " pixel " << at / 4;
        }
        EXPECT_EQ(n, reference.size());
        mvClose(movie);
    }
}

}  // namespace
