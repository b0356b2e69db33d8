// Shared set-up of the libvraxo tests: a server without a thread (the test
// runs its cycles), the in-memory audio device, fresh panel rates, a
// scratch folder, and small sources and files made on the spot.
#ifndef TESTS_LIBVRAXO_VRAXOTESTSUPPORT_H
#define TESTS_LIBVRAXO_VRAXOTESTSUPPORT_H

#include "libvraxo/Vraxo.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/MemoryAudio.h"
#include "platform/base/ByteOrder.h"
#include "platform/trel/trelTCPSocketClient.h"
#include "platform/trel/trelTCPSocketServer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class VraxoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioSettings::reset();
        AudioSettings::setDevice("memory");
        MemoryAudio::clear();
        VraxoServer::setStartMode(VraxoServer::StartMode::Manual);
        char tmpl[] = "/tmp/vraxo-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        _dir = tmpl;
    }

    void TearDown() override
    {
        VraxoServer::shutdownServer();
        VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
        MemoryAudio::clear();
        AudioSettings::reset();
        std::string cmd = "rm -rf '" + _dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << _dir;
    }

    //! A path inside the test's scratch folder.
    std::string path(const std::string& name) const { return _dir + "/" + name; }

    //! Runs n cycles of the process's server; each must write.
    void runCycles(int n)
    {
        ASSERT_NE(VSound::server, nullptr);
        for (int i = 0; i < n; ++i) ASSERT_EQ(VSound::server->runCycle(), 0);
    }

    std::string _dir;
};

//! Writes a 16-bit PCM WAV file.
inline void writeWav(const std::string& file, int rate, int channels, const std::vector<Sample>& samples)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto le32 = [&](uint32_t v) {
        unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto le16 = [&](uint16_t v) {
        unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    le32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    le32(16);
    le16(1);
    le16(static_cast<uint16_t>(channels));
    le32(static_cast<uint32_t>(rate));
    le32(static_cast<uint32_t>(rate * channels * 2));
    le16(static_cast<uint16_t>(channels * 2));
    le16(16);
    std::fwrite("data", 1, 4, f);
    le32(dataBytes);
    for (Sample s : samples) le16(static_cast<uint16_t>(s));
    std::fclose(f);
}

//! A source that fills every block with a function of the sample index, and
//! answers a given result.
class ScriptedSound : public VSound {
public:
    explicit ScriptedSound(std::function<Sample(int)> value, int channels = 2, int result = 0)
        : _value(std::move(value)), _result(result)
    {
        nChannels = channels;
    }
    ~ScriptedSound() override { detachFromServer(); }

    int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* buf) override
    {
        int n = static_cast<int>(nSeconds * static_cast<float>(serverRate)) * serverChannels;
        for (int i = 0; i < n; ++i) buf[i] = _value(i);
        ++calls;
        int result = _result;  // onCall may delete this source
        if (onCall) onCall();
        return result;
    }

    std::function<void()> onCall;  //!< runs inside getSamples (the server's thread)
    std::atomic<int> calls{0};  //!< read by the test while the server thread counts
    std::function<Sample(int)> _value;
    int _result;
};

//! Waits until done holds, up to a generous deadline; whether it did.
inline bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

//! True while the server thread sleeps in the kernel (a blocking wait).
inline bool serverThreadSleeps()
{
    std::string file = "/proc/self/task/" + std::to_string(VraxoServer::serverPID) + "/stat";
    std::FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return false;
    char line[512] = {};
    bool ok = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // "tid (name) S ...": the state follows the name's closing parenthesis.
    const char* close = ok ? std::strrchr(line, ')') : nullptr;
    return close && close[1] == ' ' && close[2] == 'S';
}

//! True when fd is readable now.
inline bool readableNow(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

//! Shuts the process's server down once the server thread blocks; how long
//! the shutdown took (its messages are dropped).
inline std::chrono::steady_clock::duration timedShutdownOfBlockedServer()
{
    EXPECT_TRUE(eventually(serverThreadSleeps));
    auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    VraxoServer::shutdownServer();
    ::testing::internal::GetCapturedStderr();
    return std::chrono::steady_clock::now() - start;
}

//! True when fd can take data now.
inline bool writableNow(int fd)
{
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1;
}

//! Makes a socket buffer (SO_SNDBUF or SO_RCVBUF) as small as the system allows.
inline void shrinkSocketBuffer(int fd, int option)
{
    int bytes = 4096;
    ASSERT_EQ(setsockopt(fd, SOL_SOCKET, option, &bytes, sizeof bytes), 0);
}

//! A listening socket, a client connected to it and the accepted end
//! (owned by whoever takes them).
struct Link {
    trelTCPSocketServer* server = new trelTCPSocketServer(0, "127.0.0.1");
    trelTCPSocketClient* client = nullptr;
    Link()
    {
        EXPECT_TRUE(server->isListening());
        client = new trelTCPSocketClient("127.0.0.1", server->getPort());
        EXPECT_TRUE(client->isConnected());
        EXPECT_EQ(server->acceptConnection(5000), 0);
    }
};

//! A source of class T that notes when the server first calls it.
template <class T>
class Watched : public T {
public:
    using T::T;
    ~Watched() override { this->detachFromServer(); }
    int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* buf) override
    {
        entered = true;
        return T::getSamples(nSeconds, serverRate, serverChannels, buf);
    }
    //! True once the server thread is inside the source and sleeps there.
    bool serverWaitsInside() const { return entered && serverThreadSleeps(); }

    std::atomic<bool> entered{false};
};

//! A constant source.
inline std::function<Sample(int)> constant(Sample v)
{
    return [v](int) { return v; };
}

#endif
