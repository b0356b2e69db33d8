// Record streams over loopback TCP: framing, order of calls, limits and
// the ways a connection ends.
#include "platform/base/ByteOrder.h"
#include "platform/trel/trelData.h"
#include "platform/trel/trelTCPSocketClient.h"
#include "platform/trel/trelTCPSocketServer.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

struct Loopback {
    // Port 0 lets the system pick a free port, which getPort then reports to the client, so tests
    // running side by side do not collide.
    trelTCPSocketServer server{0, "127.0.0.1"};
    trelTCPSocketClient* client;
    // The client can connect before the accept because a listening socket queues connections, so
    // one thread sets up both ends. The checks are EXPECT ones since gtest's ASSERT macros cannot
    // be used in a constructor.
    Loopback()
    {
        client = new trelTCPSocketClient("127.0.0.1", server.getPort());
        EXPECT_TRUE(client->isConnected());
        EXPECT_EQ(server.acceptConnection(5000), 0);
    }
    // Deleting null does nothing, which lets a test close the client early and set the pointer to
    // null.
    ~Loopback() { delete client; }
};

TEST(TrelDataTest, RecordsArriveWholeAndInOrder)
{
    Loopback link;
    trelData out(link.client->getFD()), in(link.server.getFD());
    // The header's length is not sent on the wire, so both ends have to be given the same one.
    out.setHeaderSize(4);
    in.setHeaderSize(4);
    for (int r = 0; r < 3; ++r) {
        unsigned char header[4];
        byteorder::writeBE32(header, 1000u + r);
        // The sizes are 0, 100 and 200 bytes, each filled with its record's number, so the first
        // record also covers empty data.
        std::vector<unsigned char> data(static_cast<size_t>(100 * r), static_cast<unsigned char>(r));
        ASSERT_EQ(out.sendData(header, data.data(), static_cast<int>(data.size())), TREL_OK);
    }
    for (int r = 0; r < 3; ++r) {
        unsigned char header[4];
        int size = -1;
        ASSERT_EQ(in.getHeader(header), TREL_OK);
        ASSERT_EQ(in.getSize(&size), TREL_OK);
        EXPECT_EQ(byteorder::readBE32(header), 1000u + r);
        EXPECT_EQ(size, 100 * r);
        // The buffer is larger than any of the records and filled with 0xee, a value none of them
        // holds. Finding it still at data[size] shows that the read stopped at the record's end.
        std::vector<unsigned char> data(400, 0xee);
        ASSERT_EQ(in.getData(data.data(), 400), TREL_OK);
        for (int i = 0; i < size; ++i) ASSERT_EQ(data[i], r);
        EXPECT_EQ(data[size], 0xee);
    }
}

TEST(TrelDataTest, FramingIsHeaderThenBigEndianSizeThenData)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    trelData out(sv[0]);
    out.setHeaderSize(2);
    const unsigned char header[2] = {0xab, 0xcd}, data[3] = {1, 2, 3};
    ASSERT_EQ(out.sendData(header, data, 3), TREL_OK);
    unsigned char got[9];
    // The other end is read as raw bytes, without a trelData, so a mistake made alike in sending
    // and receiving cannot hide. The count is 2 for the header, 4 for the size and 3 for the data.
    ASSERT_EQ(recv(sv[1], got, 9, MSG_WAITALL), 9);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 9),
              (std::vector<unsigned char>{0xab, 0xcd, 0, 0, 0, 3, 1, 2, 3}));
    close(sv[0]);
    close(sv[1]);
}

TEST(TrelDataTest, OversizeRecordsBreakTheStream)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    trelData out(sv[0]), in(sv[1]);
    // Larger than the destination.
    const unsigned char data[8] = {};
    ASSERT_EQ(out.sendData(nullptr, data, 8), TREL_OK);
    int size;
    ASSERT_EQ(in.getHeader(nullptr), TREL_OK);
    ASSERT_EQ(in.getSize(&size), TREL_OK);
    unsigned char small[4];
    // The record holds 8 bytes and the destination 4. Its data is still unread in the socket, so a
    // further header read would start in the middle of a record.
    EXPECT_EQ(in.getData(small, 4), TREL_ERR_TOOBIG);
    EXPECT_EQ(in.getHeader(nullptr), TREL_ERR_CLOSED);  // broken from now on
    close(sv[0]);
    close(sv[1]);
    // A size beyond the library's limit, forged on the wire.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    unsigned char forged[4];
    // The largest positive 32-bit int, so the refusal cannot come from a check for negative sizes.
    // No data follows it, and with no header set getHeader already meets these four bytes: the
    // size alone must be enough to refuse.
    byteorder::writeBE32(forged, 0x7fffffff);
    ASSERT_EQ(write(sv[0], forged, 4), 4);
    trelData fresh(sv[1]);
    EXPECT_EQ(fresh.getHeader(nullptr), TREL_ERR_BADRECORD);
    close(sv[0]);
    close(sv[1]);
}

TEST(TrelDataTest, CallsOutOfOrderAreRefused)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    trelData in(sv[1]);
    int size;
    unsigned char buf[4];
    EXPECT_EQ(in.getSize(&size), TREL_ERR_SEQUENCE);
    // Each wrong call gets a fresh object, so that an error left by the one before cannot be what
    // is reported.
    trelData in2(sv[1]);
    EXPECT_EQ(in2.getData(buf, 4), TREL_ERR_SEQUENCE);
    trelData in3(sv[1]);
    EXPECT_EQ(in3.setHeaderSize(65), TREL_ERR_BADARG);
    EXPECT_EQ(in3.sendData(nullptr, nullptr, -1), TREL_ERR_BADARG);
    close(sv[0]);
    close(sv[1]);
}

TEST(TrelDataTest, PeerCloseAndAbortEndAWait)
{
    Loopback link;
    trelData in(link.server.getFD());
    int abortFd = eventfd(0, EFD_CLOEXEC);
    in.setAbortFD(abortFd);
    std::thread trigger([&] {
        // The pause gives getHeader time to be waiting already when the abort comes. An eventfd
        // takes writes of 8 bytes and turns readable once its count is above zero.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        uint64_t one = 1;
        EXPECT_EQ(write(abortFd, &one, 8), 8);
    });
    EXPECT_EQ(in.getHeader(nullptr), TREL_ERR_ABORTED);
    trigger.join();
    close(abortFd);

    // A new reader on the same socket, without an abort descriptor, so that the wait can end
    // through the peer's closing.
    trelData in2(link.server.getFD());
    delete link.client;
    // Keeps the destructor of Loopback from deleting the client a second time.
    link.client = nullptr;
    EXPECT_EQ(in2.getHeader(nullptr), TREL_ERR_CLOSED);
}

TEST(TrelDataTest, SocketsReportWhatFailed)
{
    trelTCPSocketServer bad(0, "not an address");
    EXPECT_FALSE(bad.isListening());
    EXPECT_EQ(bad.acceptConnection(0), -1);
    trelTCPSocketServer idle(0, "127.0.0.1");
    EXPECT_EQ(idle.acceptConnection(10), -1);  // nobody connects
    // Relies on nothing listening on port 1 of the loopback address.
    trelTCPSocketClient refused("127.0.0.1", 1);
    EXPECT_FALSE(refused.isConnected());
}

}  // namespace

namespace {

// A local socket pair whose sending end has as small a buffer as the
// system allows, and whose peer reads only when the test says so.
struct SmallPipe {
    int fd[2] = {-1, -1};
    SmallPipe()
    {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
        int bytes = 4096;
        EXPECT_EQ(setsockopt(fd[0], SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes), 0);
    }
    ~SmallPipe()
    {
        close(fd[0]);
        close(fd[1]);
    }
};

// Runs send, which must give up by itself; past a generous deadline the
// peer's end is shut so that a hanging send returns.
int sendWithDeadline(SmallPipe& pipe, const std::function<int()>& send)
{
    // The async policy forces a thread of its own; a deferred task would run inside get() and
    // wait_for could not time it.
    auto result = std::async(std::launch::async, send);
    bool returned = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the send waits for a peer that does not read";
    // Shutting the peer's end makes a blocked send fail, so the get() below returns and the run
    // goes on with the failure recorded.
    if (!returned) shutdown(pipe.fd[1], SHUT_RDWR);
    return result.get();
}

TEST(TrelDataTest, SendThatCannotStartInTimeDropsTheRecordAndKeepsTheStream)
{
    // Records of no header and no data are one 4-byte write each: one goes
    // out whole or not at all.
    SmallPipe pipe;
    trelData out(pipe.fd[0]), in(pipe.fd[1]);
    out.setSendTimeout(20);
    int sent = 0;
    int err = sendWithDeadline(pipe, [&] {
        // Counts the records accepted and keeps the first error. The upper bound ends the loop
        // even if the pipe never fills.
        int e = TREL_OK;
        while (sent < 100000 && (e = out.sendData(nullptr, nullptr, 0)) == TREL_OK) ++sent;
        return e;
    });
    ASSERT_EQ(err, TREL_ERR_BUSY);
    ASSERT_GT(sent, 0);
    // Exactly the accepted records must come out, each well framed. Stray bytes of the dropped one
    // would upset the framing of the 3-byte record sent afterwards.
    for (int r = 0; r < sent; ++r) {
        int size = -1;
        ASSERT_EQ(in.getHeader(nullptr), TREL_OK) << r;
        ASSERT_EQ(in.getSize(&size), TREL_OK) << r;
        ASSERT_EQ(size, 0);
        ASSERT_EQ(in.getData(nullptr, 0), TREL_OK) << r;
    }
    // Read, the peer takes records again on the same stream.
    unsigned char data[3] = {1, 2, 3}, got[3] = {};
    ASSERT_EQ(out.sendData(nullptr, data, 3), TREL_OK);
    int size = 0;
    ASSERT_EQ(in.getHeader(nullptr), TREL_OK);
    ASSERT_EQ(in.getSize(&size), TREL_OK);
    ASSERT_EQ(in.getData(got, 3), TREL_OK);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 3), std::vector<unsigned char>(data, data + 3));
}

TEST(TrelDataTest, SendCutOffPartWayBreaksTheStream)
{
    SmallPipe pipe;
    trelData out(pipe.fd[0]);
    out.setSendTimeout(20);
    // 1 MiB is far more than the small send buffer holds and nobody reads, so the send stops part
    // way through. The peer would take the bytes of a next record for the rest of this one, hence
    // even a single byte is refused afterwards.
    std::vector<unsigned char> big(1 << 20, 7);
    EXPECT_EQ(sendWithDeadline(pipe, [&] { return out.sendData(nullptr, big.data(), static_cast<int>(big.size())); }),
              TREL_ERR_TIMEOUT);
    EXPECT_EQ(out.sendData(nullptr, big.data(), 1), TREL_ERR_CLOSED);
}

TEST(TrelDataTest, ReadAbortedBeforeARecordKeepsTheStream)
{
    SmallPipe pipe;
    trelData out(pipe.fd[1]), in(pipe.fd[0]);
    int abortFd = eventfd(0, EFD_CLOEXEC);
    uint64_t one = 1;
    // The abort is raised before the read begins, so no second thread is needed and no byte of a
    // record has been taken.
    ASSERT_EQ(write(abortFd, &one, 8), 8);
    in.setAbortFD(abortFd);
    EXPECT_EQ(in.getHeader(nullptr), TREL_ERR_ABORTED);
    // Detached before the descriptor is closed, or the next read would watch a number that is no
    // longer valid.
    in.setAbortFD(-1);
    close(abortFd);
    unsigned char data[2] = {9, 8}, got[2] = {};
    ASSERT_EQ(out.sendData(nullptr, data, 2), TREL_OK);
    int size = 0;
    ASSERT_EQ(in.getHeader(nullptr), TREL_OK);
    ASSERT_EQ(in.getSize(&size), TREL_OK);
    ASSERT_EQ(in.getData(got, 2), TREL_OK);
    EXPECT_EQ(got[0], 9);
    EXPECT_EQ(got[1], 8);
}

}  // namespace
