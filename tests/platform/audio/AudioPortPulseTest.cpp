// ALSA "default" through the private sound server: writes are paced by the
// device, and the frame-time calls follow it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioPortCompat.h"
#include "platform/audio/AudioSettings.h"
#include "platform/mediaparams/MediaStatus.h"

namespace {

TEST(AudioPortPulse, DefaultDevicePlaysAtItsRate)
{
    std::ifstream file(ORELANE_PULSE_SOCKET_FILE);
    std::string socket;
    ASSERT_TRUE(std::getline(file, socket)) << "no sound server: is the pulse fixture running?";
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    AudioSettings::reset();
    AudioSettings::setDevice("default");
    ALconfig c = ALnewconfig();
    ALsetchannels(c, 2);
    ALsetqueuesize(c, 8000);
    ALport port = ALopenport("pulse-test", "w", c);
    ALfreeconfig(c);
    ASSERT_NE(port, nullptr);
    std::vector<unsigned char> block(4410 * 2 * 2, 0);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(ALwritesamps(port, block.data(), 4410 * 2), 0);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One second of sound, of which the queue and the server's buffer hold
    // some ahead.
    EXPECT_GE(took, 0.4);
    int64_t frame = -1, ust = 0, next = 0;
    ASSERT_EQ(ALgetframenumber(port, &next), 0);
    EXPECT_EQ(next, 44100);
    ASSERT_EQ(ALgetframetime(port, &frame, &ust), 0);
    EXPECT_LE(frame, next);
    ALcloseport(port);
}

}  // namespace
