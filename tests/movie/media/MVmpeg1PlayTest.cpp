// The MPEG-1 image track's playback decode over a scripted video decoder:
// picture types and decode-time estimates come from a table, and every
// decode is logged, so the skip rule, forward play that never goes back
// and reverse play of I pictures only can be checked exactly.
#include <vector>

#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVmpeg1ImageData.h"
#include "platform/cl/ClCodec.h"
#include "platform/cl/ClMpegProbe.h"
#include "platform/cl/ClScheme.h"
#include "tests/movie/support/MovieFixture.h"
#include "tests/support/ExternalTool.h"

namespace {

// Length in frames of the stream the scripted decoder pretends to play. The file that gets opened
// is much shorter, so a length of 30 can only have come from the decoder.
constexpr int kLength = 30;

// An I picture every sixth; the estimates of frames 10 to 13 are too long.
int typeOf(int f)
{
    // Frames 0, 6, 12 and so on give 1, frames 3, 9, 15 give 2 and the rest give 3.
    return f % 6 == 0 ? 1 : f % 3 == 0 ? 2 : 3;
}

int estimateOf(int f)
{
    return f >= 10 && f <= 13 ? 1000 : 20;
}

// The log has to be global because the library creates the decoder through a factory and the tests
// never hold it. Tests clear it before the calls they want to check.
std::vector<int> decodes;

// Ignores the data it is given. The caller sets CL_PARAM_MPEG_FIRST_FRAME to the frame it means,
// and both the queries and the decode answer for that frame. Decoding moves _extent and _end,
// which in turn change what later queries say.
class ScriptedDecoder : public ClCodec {
public:
    explicit ScriptedDecoder(const ClScheme& s) : ClCodec(s, Role::Decompressor) {}
    int readHeader(int, const void*) override
    {
        // Fixed answers, whatever header is passed in; they agree with the 16 x 16, 25 frames a
        // second file that SetUp makes.
        ClCodec::setParam(CL_PARAM_WIDTH, 16);
        ClCodec::setParam(CL_PARAM_HEIGHT, 16);
        ClCodec::setParam(CL_PARAM_MPEG_RATE, clFloatParam(25.0f));
        ClCodec::setParam(CL_PARAM_MPEG_PIXEL_ASPECT, clFloatParam(1.0f));
        ClCodec::setParam(CL_PARAM_BUFFER_SIZE, 1024);
        return 0;
    }
    int getParam(int param, int* value) override
    {
        // The parameter named param hides the base class's function of that name, hence the
        // explicit this.
        int target = this->param(CL_PARAM_MPEG_FIRST_FRAME, 0);
        switch (param) {
        case CL_PARAM_MPEG_WANTED:
            *value = 0;
            return 0;
        case CL_PARAM_FRAME_TYPE:
            *value = target < _extent ? typeOf(target) : 0;
            return 0;
        case CL_PARAM_MPEG_ESTIMATE:
            *value = estimateOf(target);
            return 0;
        case CL_PARAM_MPEG_DONE:
            *value = !_end;
            return 0;
        case CL_PARAM_MPEG_END:
            *value = _end;
            return 0;
        case CL_PARAM_FRAME_COUNT:
            *value = _extent;
            return 0;
        default:
            return ClCodec::getParam(param, value);
        }
    }
    int decompress(int, int, const void*, void* destination) override
    {
        int target = param(CL_PARAM_MPEG_FIRST_FRAME, 0);
        // Worked out anew on each call, so decoding an earlier frame after the end clears the
        // flag. At the end nothing is logged and the destination is left untouched.
        _end = target >= kLength;
        if (_end) {
            _extent = kLength;
            return 0;
        }
        decodes.push_back(target);
        // The frame number is left in the picture's first bytes, so the destination needs room for
        // an int.
        static_cast<int*>(destination)[0] = target;
        // Going back to an earlier frame must not shrink what is already known.
        if (target + 1 > _extent) _extent = target + 1;
        return 0;
    }

private:
    // One more than the highest frame decoded so far.
    int _extent = 0;
    bool _end = false;
};

std::unique_ptr<ClCodec> scripted(const ClScheme& s)
{
    return std::make_unique<ScriptedDecoder>(s);
}

struct Mpeg1Play : MovieFixture {
    void SetUp() override
    {
        MovieFixture::SetUp();
        // A static is initialised once in the process, so the scheme is registered by the first
        // test only and later tests see the kept result.
        static bool added = clAddScheme({"MPEG-1 Video", CL_SCHEME_MPEG1_VIDEO, CL_CLASS_VIDEO,
                                         nullptr, scripted, nullptr, 64}) == 0;
        ASSERT_TRUE(added);
        path = temp.file("video.m1v");
        // Five real frames, enough for the file to be opened as MPEG-1 video.
        ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=16x16:rate=25:duration=0.2",
                               "-c:v", "mpeg1video", "-f", "mpeg1video", path}));
        decodes.clear();
    }
    MVtrack* open(int mode)
    {
        // The mode is added to the open flags. The fixture keeps the movie and TearDown closes it.
        EXPECT_EQ(mvOpenFile(path.c_str(), O_RDONLY | mode, &movie), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        MVid image = 0;
        EXPECT_EQ(mvFindTrackByMedium(movie, DM_IMAGE, &image), DM_SUCCESS);
        return reinterpret_cast<MVtrack*>(image);
    }
    void TearDown() override
    {
        if (movie) mvClose(movie);
        MovieFixture::TearDown();
    }
    std::string path;
    MVid movie = 0;
};

TEST_F(Mpeg1Play, ForwardPlaySkipsToAFrameItCanReachAndNeverGoesBack)
{
    MVtrack* t = open(0);
    ASSERT_EQ(dmParamsGetInt(__mvT_GetParams(t), MV_SCANNED_LENGTH), kLength);
    struct Step {
        int asked;
        int shown;
    };
    // 10 to 13 take too long: 14 fits its share of (14 - 10 + 5) budgets.
    const Step steps[] = {{5, 5}, {10, 14}, {3, 15}, {15, 16}, {20, 20}};
    int end = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.asked);
        decodes.clear();
        ASSERT_EQ(__mvIT_MPEG1_ReadPlayFrame(t, s.asked, &end, true, false, 1.0), 0);
        // Checked first, since back() on an empty vector is undefined.
        ASSERT_FALSE(decodes.empty());
        EXPECT_EQ(decodes.back(), s.shown);
        EXPECT_EQ(__mvIT_MPEG1_Data(t)->_lastDecoded, s.shown);
        EXPECT_EQ(end, 0);
    }
    // Playing every frame shows the frame asked for.
    ASSERT_EQ(__mvIT_MPEG1_ReadPlayFrame(t, 11, &end, true, true, 1.0), 0);
    EXPECT_EQ(decodes.back(), 11);
}

TEST_F(Mpeg1Play, ReversePlayShowsIPicturesAndFrameZeroOnce)
{
    MVtrack* t = open(0);
    int end = 0;
    // Opening has already scanned the stream, so the log is emptied of whatever that decoded.
    decodes.clear();
    ASSERT_EQ(__mvIT_MPEG1_ReadPlayFrame(t, 16, &end, true, false, -1.0), 0);
    EXPECT_EQ(decodes, std::vector<int>{12});
    ASSERT_EQ(__mvIT_MPEG1_ReadPlayFrame(t, 5, &end, true, false, -1.0), 0);
    ASSERT_EQ(__mvIT_MPEG1_ReadPlayFrame(t, 1, &end, true, false, -1.0), 0);
    EXPECT_EQ(decodes, (std::vector<int>{12, 0}));
    EXPECT_EQ(end, 0);
}

TEST_F(Mpeg1Play, DrawingBeforeTheLengthIsKnownRendersNothing)
{
    MVtrack* t = open(MV_MPEG1_NO_PRESCAN);
    // Without the scan at opening the length is unknown and reads as -1.
    EXPECT_EQ(dmParamsGetInt(__mvT_GetParams(t), MV_TRACK_LENGTH), -1);
    EXPECT_NE(__mvT_RenderToGL(t, 0, 25), 0);
    EXPECT_EQ(mvGetErrno(), MV_NO_DATA_RENDERED);
    EXPECT_TRUE(decodes.empty());
    // The end of the stream during play fixes the length.
    int end = 0;
    // Frame 40 lies beyond the 30 the decoder has, so it reports the end, and both length settings
    // take its frame count.
    ASSERT_EQ(__mvIT_MPEG1_ReadPlayFrame(t, 40, &end, true, false, 1.0), 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(dmParamsGetInt(__mvT_GetParams(t), MV_TRACK_LENGTH), kLength);
    EXPECT_EQ(dmParamsGetInt(__mvT_GetParams(t), MV_SCANNED_LENGTH), kLength);
}

}  // namespace
