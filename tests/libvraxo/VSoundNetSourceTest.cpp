// Network sources over loopback TCP: what a transmitting source puts on the
// wire, what the receiving source plays, and broken or lost connections.
#include "tests/libvraxo/VraxoTestSupport.h"

#include "platform/trel/trelData.h"
#include "platform/trel/trelTCPSocketClient.h"
#include "platform/trel/trelTCPSocketServer.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class VSoundNetSourceTest : public VraxoTest {
protected:
    // A receiving source on the server end of a link and a sender on the client end.
    void connect(VSoundNetSource& receiver, VSound& sender)
    {
        // Link only hands over its two sockets here. The pointers stored in the sources outlive
        // this local, and each trelData works on the descriptor of its source's socket.
        Link link;
        receiver.trelServerSocket = link.server;
        // A failed ASSERT in a helper leaves only the helper: the calling test would go on with
        // the two sources not fully connected.
        ASSERT_EQ(receiver.setTrelRecvData(new trelData(link.server->getFD())), 0);
        sender.trelClientSocket = link.client;
        ASSERT_EQ(sender.setTrelSendData(new trelData(link.client->getFD())), 0);
    }

    // Static, so that it fits the plain function pointer of userConnectLostHandler. data must
    // point to an int that is still alive when the source calls back.
    static void countCall(void* data) { ++*static_cast<int*>(data); }
};

std::function<Sample(int)> evenRamp()
{
    // Runs from -16000 to 15998 and starts over at i = 16000. Every value is even, so a mix at
    // half weight divides without rounding: i = 8001 gives 2, heard as 1.
    return [](int i) { return static_cast<Sample>(2 * (i % 16000) - 16000); };
}

TEST_F(VSoundNetSourceTest, WireCarriesBigEndianRateAndSamples)
{
    VSound start;  // the server
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    ScriptedSound sender(constant(0));
    sender.setTrelSendData(new trelData(sv[0]));
    // Two stereo frames. 0x0102 shows a swapped byte order, and -2 (0xfffe) shows that the sign
    // survives.
    std::vector<Sample> block = {0x0102, -2, 0x7f00, 0x0003};
    // 2 / 44100 seconds at 44100 are two frames, with two channels four samples, which makes the 8
    // data bytes expected below.
    ASSERT_EQ(sender.sendSamples(2.0f / 44100.0f, 44100, block.data()), 0);
    unsigned char got[16] = {};
    // MSG_WAITALL holds the call until all 16 bytes are there (4 of rate, 4 of size, 8 of
    // samples), even if the sender wrote them in several pieces.
    ASSERT_EQ(recv(sv[1], got, sizeof got, MSG_WAITALL), 16);
    const unsigned char expect[16] = {0x00, 0x00, 0xac, 0x44,   // rate 44100
                                      0x00, 0x00, 0x00, 0x08,   // 8 data bytes (trel framing)
                                      0x01, 0x02, 0xff, 0xfe, 0x7f, 0x00, 0x00, 0x03};
    EXPECT_EQ(std::vector<unsigned char>(got, got + 16), std::vector<unsigned char>(expect, expect + 16));
    close(sv[0]);
    close(sv[1]);
}

TEST_F(VSoundNetSourceTest, RecordsCarryTheServersBlockWhateverTheFilesChannels)
{
    // A file's frame k holds 100 * k + channel on each of its channels.
    for (int channels : {1, 2, 6}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        // k wraps at 300 so that the largest value, 100 * 299 + 5 = 29905 on the sixth channel,
        // still fits a 16-bit sample.
        std::vector<Sample> samples;
        for (int k = 0; k < 8820; ++k)
            for (int c = 0; c < channels; ++c) samples.push_back(static_cast<Sample>(100 * (k % 300) + c));
        std::string f = path("c" + std::to_string(channels) + ".wav");
        writeWav(f, 44100, channels, samples);
        int sv[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
        {
            // The file source is gone before anything is read. Its record of 35288 bytes (rate,
            // size and 35280 bytes of samples) waits in the socket, so it has to fit there without
            // a reader.
            VSoundFile file;
            ASSERT_EQ(file.loadFile(f.c_str()), 8820);
            file.setTrelSendData(new trelData(sv[0]));
            file.startTransmitting();
            CaptureStderr();
            runCycles(1);
            GetCapturedStderr();
            file.stopTransmitting();
        }
        trelData in(sv[1]);
        // The reader has to know the header length before getHeader. After that the calls follow
        // the order on the wire: header, size, data.
        in.setHeaderSize(4);
        unsigned char header[4];
        int size = 0;
        ASSERT_EQ(in.getHeader(header), 0);
        ASSERT_EQ(in.getSize(&size), 0);
        ASSERT_EQ(size, 2 * 2 * 8820) << "a record is the server's stereo block";
        std::vector<unsigned char> data(static_cast<size_t>(size));
        ASSERT_EQ(in.getData(data.data(), size), 0);
        for (int k = 0; k < 8820; ++k)
            for (int c = 0; c < 2; ++c) {
                // A mono file repeats its only channel on the right: c = 1 gives from = 0. With
                // six channels c is taken as it is, so channels 2 to 5 do not reach the wire.
                int from = c < channels ? c : channels - 1;
                // A stereo frame takes 4 bytes: the right sample of frame 10 starts at byte 42.
                ASSERT_EQ(static_cast<Sample>(byteorder::readBE16(&data[static_cast<size_t>(4 * k + 2 * c)])),
                          100 * (k % 300) + from)
                    << "frame " << k << " channel " << c;
            }
        close(sv[0]);
        close(sv[1]);
    }
}

TEST_F(VSoundNetSourceTest, StereoSenderArrivesUnchangedThroughTheServer)
{
    VSoundNetSource receiver;
    ScriptedSound sender(evenRamp());
    connect(receiver, sender);
    receiver.startPlaying();
    sender.startTransmitting();  // the head: sent before the receiver reads
    runCycles(2);
    std::vector<Sample> out = MemoryAudio::output();
    // The script restarts with every block, so the expected value goes by i % 17640: sample 17640,
    // the first of the second cycle, is -16000 / 2 = -8000 again.
    ASSERT_EQ(out.size(), 2u * 2 * 8820);
    // Two listed sources: the received block is mixed at half weight.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], evenRamp()(static_cast<int>(i % (2 * 8820))) / 2) << i;
    sender.stopTransmitting();
    receiver.stopPlaying();
}

TEST_F(VSoundNetSourceTest, BlocksArriveSampleForSampleAndShortOnesEndInSilence)
{
    VSoundNetSource receiver;
    ScriptedSound stereo(evenRamp(), 2);
    connect(receiver, stereo);
    // got starts out filled with 1, so a sample the receiver leaves unwritten does not pass for
    // silence.
    std::vector<Sample> block(2 * 8820), got(2 * 8820, 1);
    // From i = 8967 on the value exceeds 32767 and wraps in the cast. That does not matter, as the
    // samples are only compared for equality.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<Sample>(i * 7 - 30000);
    stereo.sendSamples(0.2f, 44100, block.data());
    ASSERT_EQ(receiver.getSamples(0.2f, 44100, 2, got.data()), 0);
    EXPECT_EQ(got, block);
    // A record of half a block: the rest must not be stale.
    trelData raw(stereo.trelClientSocket->getFD());
    raw.setHeaderSize(4);
    unsigned char header[4];
    byteorder::writeBE32(header, 44100);
    // 2 * 8820 bytes are 8820 samples, or 4410 stereo frames: half of the 17640 samples the
    // receiver is asked for.
    std::vector<unsigned char> half(2 * 8820);
    for (int i = 0; i < 8820; ++i) byteorder::writeBE16(&half[2 * i], static_cast<uint16_t>(block[i]));
    ASSERT_EQ(raw.sendData(header, half.data(), static_cast<int>(half.size())), 0);
    // got still holds the whole first block here, so a tail that is not cleared would show up as
    // old samples.
    ASSERT_EQ(receiver.getSamples(0.2f, 44100, 2, got.data()), 0);
    for (int i = 0; i < 8820; ++i) ASSERT_EQ(got[i], block[i]) << i;
    for (int i = 8820; i < 2 * 8820; ++i) ASSERT_EQ(got[i], 0) << i;
}

TEST_F(VSoundNetSourceTest, SlowerSenderIsResampled)
{
    VSoundNetSource receiver;
    ScriptedSound sender(constant(0));
    connect(receiver, sender);
    std::vector<Sample> block(2 * 4410);
    // On each channel neighbouring frames differ by 8, so the halfway values are whole numbers:
    // left frames 0 and 1 are 0 and 8, with 4 between them. From i = 8192 on the samples wrap,
    // which the expectation shares because it is computed from the same block.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<Sample>(i % 2 ? -4 * i : 4 * i);
    sender.sendSamples(0.2f, 22050, block.data());
    std::vector<Sample> got(2 * 8820);
    ASSERT_EQ(receiver.getSamples(0.2f, 44100, 2, got.data()), 0);
    // The receiver was never told this rate by the test; it comes with the record's header.
    EXPECT_EQ(receiver.getSampleRate(), 22050);
    // Output frame 0 lies on the join with the previous record (none yet: the
    // first frame held); from output frame 1 on, every record frame plays
    // once as it is and once halfway to the next.
    EXPECT_EQ(got[0], block[0]);
    EXPECT_EQ(got[1], block[1]);
    for (int j = 1; j < 8820; ++j) {
        // Output frames 1 and 2 both belong to record frame 0, plain and then halfway to frame 1;
        // output frame 3 is record frame 1. The last one, j = 8819, is record frame 4409 played
        // plain.
        int k = (j - 1) / 2;
        for (int c = 0; c < 2; ++c) {
            // Record frame 4409 has no successor, so b falls back to a and the index stays inside
            // the block.
            float a = block[2 * k + c], b = k + 1 < 4410 ? block[2 * (k + 1) + c] : a;
            Sample e = (j - 1) % 2 ? static_cast<Sample>(static_cast<int>(a + (b - a) * 0.5f)) : static_cast<Sample>(a);
            ASSERT_EQ(got[2 * j + c], e) << j;
        }
    }
}

TEST_F(VSoundNetSourceTest, LostConnectionStopsAndCallsTheHandler)
{
    auto* receiver = new VSoundNetSource;
    int calls = 0;
    {
        ScriptedSound sender(constant(0));
        connect(*receiver, sender);
    }  // the sender and its socket go away
    receiver->userConnectLostHandler = countCall;
    receiver->userConnectLostData = &calls;
    receiver->startPlaying();
    CaptureStderr();
    runCycles(1);
    std::string err = GetCapturedStderr();
    // The text fixes the order: the source leaves the server's list first, then the handler runs,
    // and the removal tried after it finds no target. A handler can therefore count on a source
    // that is already off the list.
    EXPECT_NE(err.find("NetSource - Lost connection(1).  Stopping sound\n"
                       "Sound removed from server (len = 0)\n"
                       "Calling user connection handler\n"
                       "removeSound - remove non-head (Before loop)\n"
                       "VraxoServer::removeSound- Unable to find target\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(receiver->isPlaying());
    delete receiver;
}

TEST_F(VSoundNetSourceTest, HandlerMayDestroyTheSource)
{
    auto* receiver = new VSoundNetSource;
    {
        ScriptedSound sender(constant(0));
        connect(*receiver, sender);
    }
    // A lambda without captures converts to the handler's function pointer, so the source has to
    // reach it through userConnectLostData.
    receiver->userConnectLostHandler = [](void* self) { delete static_cast<VSoundNetSource*>(self); };
    receiver->userConnectLostData = receiver;
    receiver->startPlaying();
    // The first cycle finds the lost connection and destroys the source inside the handler; the
    // second shows that the server no longer visits it. The receiver pointer dangles from here on.
    runCycles(2);  // ASan reports any later use
    EXPECT_EQ(VSound::server->getNumSound(), 0);
}

TEST_F(VSoundNetSourceTest, MalformedRecordsCountAsALostConnection)
{
    // The record larger than the block has 35282 bytes. That is an even number, so the rule
    // against odd byte counts is not what refuses it.
    struct Case {
        const char* what;
        int rate, bytes;
    } cases[] = {
        {"rate too low", 1000, 400},
        {"rate too high", 400000, 400},
        {"odd byte count", 44100, 401},
        {"larger than the block", 44100, 2 * 2 * 8820 + 2},
        {"larger than the buffer", 22050, VSoundNetSource::netBufferBytes + 2},
    };
    for (const Case& c : cases) {
        VSoundNetSource receiver;
        ScriptedSound sender(constant(0));
        connect(receiver, sender);
        trelData raw(sender.trelClientSocket->getFD());
        raw.setHeaderSize(4);
        unsigned char header[4];
        byteorder::writeBE32(header, static_cast<uint32_t>(c.rate));
        std::vector<unsigned char> data(static_cast<size_t>(c.bytes), 0x11);
        // Sent from a thread: a large record fills the socket buffers.
        std::thread send([&] { raw.sendData(header, data.data(), c.bytes); });
        std::vector<Sample> got(2 * 8820, 5);
        CaptureStderr();
        EXPECT_EQ(receiver.getSamples(0.2f, 44100, 2, got.data()), 1) << c.what;
        std::string err = GetCapturedStderr();
        EXPECT_NE(err.find("NetSource - Lost connection.  Stopping sound\n"), std::string::npos) << c.what;
        // The receiver gives up without taking the rest of the record, so the sending thread may
        // still be stuck in its send. Shutting down both ends wakes it, and without that the join
        // could wait forever. The thread uses header, data and raw by reference and must be joined
        // before they go out of scope.
        shutdown(sender.trelClientSocket->getFD(), SHUT_RDWR);
        shutdown(receiver.trelServerSocket->getFD(), SHUT_RDWR);
        send.join();
    }
}

TEST_F(VSoundNetSourceTest, WithoutADataObjectEveryBlockReportsTheEnd)
{
    VSoundNetSource receiver;
    int calls = 0;
    receiver.userConnectLostHandler = countCall;
    receiver.userConnectLostData = &calls;
    std::vector<Sample> got(2 * 8820);
    // The blocks are asked for directly, without the server, so nothing takes the source off a
    // list in between. The end is not remembered: each call reports it and runs the handler again.
    for (int i = 0; i < 3; ++i) {
        CaptureStderr();
        EXPECT_EQ(receiver.getSamples(0.2f, 44100, 2, got.data()), 1);
        EXPECT_EQ(GetCapturedStderr(), "Calling user connection handler\n");
    }
    EXPECT_EQ(calls, 3);
}

TEST_F(VSoundNetSourceTest, ConnectionIsFixedWhilePlayingAndTheBufferIsKept)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    VSoundNetSource receiver;
    CaptureStderr();
    EXPECT_EQ(receiver.setTrelRecvData(new trelData(sv[0])), 0);
    EXPECT_EQ(GetCapturedStderr(), "bufferSize:192000\nTotal Time = 1.000000 seconds\n");
    CaptureStderr();
    // The messages about the buffer come only with the first data object. An empty text here means
    // that the second one took over the existing buffer.
    EXPECT_EQ(receiver.setTrelRecvData(new trelData(sv[0])), 0);
    EXPECT_EQ(GetCapturedStderr(), "");
    receiver.startPlaying();
    // A refused data object stays with the caller, which is why it is deleted below; the two
    // accepted ones are left to the receiver. All three wrap sv[0], which the test closes itself.
    trelData* other = new trelData(sv[0]);
    CaptureStderr();
    EXPECT_EQ(receiver.setTrelRecvData(other), -2);
    EXPECT_EQ(GetCapturedStderr(), "can't change connection while playing!\n");
    delete other;
    receiver.stopPlaying();
    close(sv[0]);
    close(sv[1]);
}

TEST_F(VSoundNetSourceTest, LiveSourcesRefusePitchShifts)
{
    VSoundNetSource net;
    VSoundInput input;
    for (VSound* s : std::initializer_list<VSound*>{&net, &input}) {
        CaptureStderr();
        EXPECT_EQ(s->setPitchShift(1.5f), -1);
        EXPECT_EQ(GetCapturedStderr(), "PitchShift not supported on live input objects\n");
        EXPECT_EQ(s->getPitchShift(), 1.0f);
        CaptureStderr();
        // A shift of 1.0 changes nothing, so even a live source accepts it without a message.
        EXPECT_EQ(s->setPitchShift(1.0f), 0);
        EXPECT_EQ(GetCapturedStderr(), "");
    }
}

TEST_F(VSoundNetSourceTest, StoppingTheServerWakesABlockedRead)
{
    // The mode has to be set before the first source is made, because constructing a source starts
    // the server.
    VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
    VSoundNetSource receiver;
    ScriptedSound sender(constant(0));
    connect(receiver, sender);
    receiver.startPlaying();
    // Nothing is sent: the server thread waits inside the network read.
    EXPECT_LT(timedShutdownOfBlockedServer(), std::chrono::seconds(1));
}

// A sender on a socket with small buffers that nobody reads: a record of
// one block (35280 bytes) is larger than the free send space.
struct SmallBufferCase {
    const char* what;
    // Results go out through pointers because ASSERT needs a function that returns void. cleanUp
    // may run only when neither the sound nor the server uses the descriptors any more.
    std::function<void(int* sender, int* peer, std::function<void()>* cleanUp)> open;
};

const SmallBufferCase smallBufferCases[] = {
    {"local socket",
     [](int* sender, int* peer, std::function<void()>* cleanUp) {
         // The clean-up captures sv by copy, since this array is gone when open returns.
         int sv[2];
         ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
         shrinkSocketBuffer(sv[0], SO_SNDBUF);
         *sender = sv[0];
         *peer = sv[1];
         *cleanUp = [sv] {
             close(sv[0]);
             close(sv[1]);
         };
     }},
    {"TCP",
     [](int* sender, int* peer, std::function<void()>* cleanUp) {
         auto* link = new Link;
         shrinkSocketBuffer(link->client->getFD(), SO_SNDBUF);
         // On TCP, bytes nobody reads also collect in the peer's receive buffer, so both buffers
         // must be small for a single block to get stuck.
         shrinkSocketBuffer(link->server->getFD(), SO_RCVBUF);
         *sender = link->client->getFD();
         *peer = link->server->getFD();
         *cleanUp = [link] {
             delete link->client;
             delete link->server;
             delete link;
         };
     }},
};

TEST_F(VSoundNetSourceTest, StoppingTheServerWakesASendLargerThanTheSocketBuffers)
{
    for (const SmallBufferCase& c : smallBufferCases) {
        SCOPED_TRACE(c.what);
        VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
        MemoryAudio::setRealTimePace(true);
        int fd = -1, peer = -1;
        std::function<void()> cleanUp;
        c.open(&fd, &peer, &cleanUp);
        CaptureStderr();
        {
            ScriptedSound sender(constant(1));
            sender.setTrelSendData(new trelData(fd));
            sender.startTransmitting();
            // Nobody reads: the first record fills the socket and the server
            // thread waits inside the send.
            ASSERT_TRUE(eventually([&] { return !writableNow(fd) && serverThreadSleeps(); }));
            // The stop runs on a thread of its own, so that this one can time it and then drain
            // the socket.
            auto stopped = std::async(std::launch::async, VraxoServer::shutdownServer);
            bool returned = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            // Not an ASSERT: leaving here would destroy the future, and the future of std::async
            // waits in its destructor for a stop that may never end.
            EXPECT_TRUE(returned) << "the stop hangs in a send";
            // Reading lets a hanging send finish, so that the test can end.
            char sink[65536];
            // MSG_DONTWAIT keeps an empty socket from blocking the loop, which looks every 10 ms
            // whether the stop is through.
            while (stopped.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                recv(peer, sink, sizeof sink, MSG_DONTWAIT);
            stopped.get();
        }
        GetCapturedStderr();
        // The sound went out of scope above, so nothing sends on the descriptors when they are
        // closed.
        cleanUp();
        MemoryAudio::clear();
    }
}

// A receiver whose server thread waits inside the network read for a record
// that does not come; the sender stays connected.
class BlockedReceiverTest : public VSoundNetSourceTest {
protected:
    void SetUp() override
    {
        VSoundNetSourceTest::SetUp();
        VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
        MemoryAudio::setRealTimePace(true);
        // Both sources are on the heap so that a test can choose when one of them dies.
        _sender = new ScriptedSound(constant(1000));
        _receiver = new Watched<VSoundNetSource>;
        connect(*_receiver, *_sender);
        // The capture lasts until TearDown. GoogleTest allows one stderr capture at a time, so
        // tests of this fixture must not start their own.
        CaptureStderr();
        _receiver->startPlaying();
        ASSERT_TRUE(eventually([&] { return _receiver->serverWaitsInside(); }));
    }

    void TearDown() override
    {
        // May be null when the test has destroyed the receiver itself, which delete permits. The
        // server is stopped before the capture ends, so its last messages are still caught.
        delete _receiver;
        delete _sender;
        VraxoServer::shutdownServer();
        GetCapturedStderr();
        VSoundNetSourceTest::TearDown();
    }

    ScriptedSound* _sender = nullptr;
    Watched<VSoundNetSource>* _receiver = nullptr;
};

TEST_F(BlockedReceiverTest, NewConnectionAfterAStopWaitsUntilTheReadIsLeft)
{
    _receiver->stopPlaying();
    // The old data object is the one the read waits in: it may only go once
    // the read has been given up.
    ScriptedSound next(constant(1000));
    // connect overwrites this pointer, so the old socket is kept here for deletion. It is closed
    // only after connect: any earlier, its descriptor number could go to the new link while the
    // old read still waits on it.
    trelTCPSocketServer* oldSocket = _receiver->trelServerSocket;
    connect(*_receiver, next);
    delete oldSocket;
    _receiver->startPlaying();
    next.startTransmitting();
    // The new connection plays: 1000 from next, received, over two sources.
    ASSERT_TRUE(eventually([] {
        std::vector<Sample> out = MemoryAudio::output();
        return std::find(out.begin(), out.end(), 500) != out.end();
    }));
    next.stopTransmitting();
    _receiver->stopPlaying();
}

TEST_F(BlockedReceiverTest, DestroyingTheSourceGivesUpTheRead)
{
    auto destroyed = std::async(std::launch::async, [this] {
        delete _receiver;
        _receiver = nullptr;
    });
    bool returned = destroyed.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the destructor waits for a record";
    // Ending the stream from the sender's side releases a read that hangs, so a failure is
    // reported and the test still ends.
    if (!returned) shutdown(_sender->trelClientSocket->getFD(), SHUT_RDWR);  // ends the read
    // Waits for the other thread, so TearDown is sure to see _receiver as null.
    destroyed.get();
}

}  // namespace
