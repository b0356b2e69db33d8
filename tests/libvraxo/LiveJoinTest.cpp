// Live sources (network, audio input, CD) whose rate differs from the
// server's: the join of two records is as smooth as the inside of one.
#include "tests/libvraxo/VraxoTestSupport.h"
#include "tests/platform/cdaudio/CDImage.h"

#include "platform/cdaudio/CDAudioSettings.h"
#include "platform/trel/trelData.h"

#include <sys/socket.h>

#include <cmath>
#include <cstdlib>

namespace {

class LiveJoinTest : public VraxoTest {
public:
    //! The test's scratch folder.
    const std::string& scratch() const { return _dir; }
};

// A 1234.5 Hz sine of amplitude 20000 at 22050 frames/s, stereo, going on
// from frame `first`.
std::vector<Sample> sineBlock(long first, int frames)
{
    const double pi = 3.14159265358979323846;
    std::vector<Sample> s;
    for (long n = first; n < first + frames; ++n) {
        Sample v = static_cast<Sample>(std::lround(20000.0 * std::sin(2 * pi * 1234.5 * static_cast<double>(n) / 22050)));
        s.push_back(v);
        s.push_back(v);
    }
    return s;
}

// Largest second difference of the left channel at the two frames beside
// each block join, and everywhere else after the start.
struct Smoothness {
    int edge = 0, inside = 0;
};

Smoothness secondDifferences(const std::vector<Sample>& out, int blockFrames)
{
    Smoothness s;
    long frames = static_cast<long>(out.size() / 2);
    // The first record has no join before it: its first frame is held.
    for (long k = 2; k + 1 < frames; ++k) {
        int d = std::abs(out[2 * (k - 1)] - 2 * out[2 * k] + out[2 * (k + 1)]);
        long inBlock = k % blockFrames;
        int& worst = (inBlock == 0 || inBlock == blockFrames - 1) ? s.edge : s.inside;
        worst = std::max(worst, d);
    }
    return s;
}

// Plays `blocks` blocks of a source at the server rate; the blocks in a row.
using Player = std::function<void(LiveJoinTest& test, int blocks, int serverRate, std::vector<Sample>* out)>;

void appendBlock(VSound& source, int serverRate, std::vector<Sample>* out)
{
    std::vector<Sample> block(static_cast<size_t>(2 * static_cast<int>(0.2f * static_cast<float>(serverRate))));
    ASSERT_EQ(source.getSamples(0.2f, serverRate, 2, block.data()), 0);
    out->insert(out->end(), block.begin(), block.end());
}

void playNetwork(LiveJoinTest&, int blocks, int serverRate, std::vector<Sample>* out)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    VSoundNetSource receiver;
    ScriptedSound sender(constant(0));
    ASSERT_EQ(receiver.setTrelRecvData(new trelData(sv[0])), 0);
    ASSERT_EQ(sender.setTrelSendData(new trelData(sv[1])), 0);
    for (int b = 0; b < blocks; ++b) {
        std::vector<Sample> record = sineBlock(4410L * b, 4410);
        ASSERT_EQ(sender.sendSamples(0.2f, 22050, record.data()), 0);
        appendBlock(receiver, serverRate, out);
    }
    close(sv[0]);
    close(sv[1]);
}

void playInput(LiveJoinTest&, int blocks, int serverRate, std::vector<Sample>* out)
{
    AudioSettings::setParam(AL_INPUT_RATE, 22050);
    VSoundInput in;
    ASSERT_EQ(in.openPort("mic"), 0);
    for (int b = 0; b < blocks; ++b) {
        MemoryAudio::feedInput(sineBlock(4410L * b, 4410));
        appendBlock(in, serverRate, out);
    }
}

// The image's left channel is a ramp that wraps every 30000 frames: three
// blocks stay below the wrap.
void playCD(LiveJoinTest& test, int blocks, int serverRate, std::vector<Sample>* out)
{
    CDAudioSettings::setDefaultDevice(CDImage::write(test.scratch(), {150}));
    VSoundCD cd;
    ASSERT_EQ(cd.openCD(), 0);
    for (int b = 0; b < blocks; ++b) appendBlock(cd, serverRate, out);
}

TEST_F(LiveJoinTest, ResampledRecordsJoinAsSmoothlyAsTheyRunInside)
{
    struct Case {
        const char* what;
        Player play;
        int blocks, serverRate;
    } cases[] = {
        {"network at 22050 on 44100", playNetwork, 10, 44100},
        {"network at 22050 on 48000", playNetwork, 10, 48000},
        {"input at 22050 on 44100", playInput, 10, 44100},
        {"CD on 48000", playCD, 3, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sample> out;
        testing::internal::CaptureStderr();
        c.play(*this, c.blocks, c.serverRate, &out);
        testing::internal::GetCapturedStderr();
        MemoryAudio::clear();
        ASSERT_FALSE(HasFatalFailure());
        int blockFrames = static_cast<int>(0.2f * static_cast<float>(c.serverRate));
        ASSERT_EQ(out.size(), static_cast<size_t>(2 * blockFrames * c.blocks));
        Smoothness s = secondDifferences(out, blockFrames);
        EXPECT_LE(s.edge, s.inside + 2) << "at the joins " << s.edge << ", inside " << s.inside;
    }
}

}  // namespace
