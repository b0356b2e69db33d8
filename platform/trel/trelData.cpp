/*
 * Frames records on a stream socket and moves them with non-blocking calls, waiting in poll() so
 * that an abort descriptor or a send deadline can end the wait. sendData() and the three reading
 * calls go through writeFully() and readFully(), which loop over waitReady() until the whole piece
 * has moved. Two flags decide what an error costs: _partway tells whether bytes of the record have
 * moved, and _broken makes later reads and sends fail. _state keeps the reading calls in order.
 */
#include "platform/trel/trelData.h"

#include "platform/base/ByteOrder.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

trelData::trelData(int fd) : _fd(fd) {}

void trelData::setPrintReturnErr(int on)
{
    _print = on != 0;
}

// Sending and reading share this size, so the peer has to use the same one or the size field is
// read from the wrong place.
int trelData::setHeaderSize(int bytes)
{
    if (bytes < 0 || bytes > 64) return fail(TREL_ERR_BADARG, "header size out of range");
    _headerSize = bytes;
    return TREL_OK;
}

void trelData::setAbortFD(int fd)
{
    _abortFd = fd;
}

void trelData::setSendTimeout(int ms)
{
    _sendTimeoutMs = ms;
}

namespace {

// The steady clock keeps deadlines unaffected by changes to the system time.
long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int trelData::fail(int code, const char* what)
{
    // Calls out of order break the stream as well; only a refused argument leaves it usable.
    if (code != TREL_ERR_BADARG) _broken = true;
    if (_print) std::fprintf(stderr, "trel: %s (error %d)\n", what, code);
    return code;
}

int trelData::gaveUp(int code, const char* what)
{
    if (_partway) return fail(code, what);
    if (code == TREL_ERR_TIMEOUT) return TREL_ERR_BUSY;  // the caller tells of dropped records
    if (_print) std::fprintf(stderr, "trel: %s (error %d)\n", what, code);
    return code;
}

int trelData::waitReady(short events, long long deadlineMs)
{
    for (;;) {
        int timeout = -1;
        if (deadlineMs >= 0) {
            // Worked out again on each turn, so a signal that interrupts poll() does not lengthen
            // the wait. A deadline already passed still gets one poll with timeout 0.
            long long left = deadlineMs - nowMs();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd fds[2] = {{_fd, events, 0}, {_abortFd, POLLIN, 0}};
        int r = ::poll(fds, _abortFd >= 0 ? 2 : 1, timeout);
        if (r < 0) {
            if (errno == EINTR) continue;
            return fail(TREL_ERR_IO, "poll failed");
        }
        // Tested before the socket, so an abort wins even when data is ready too.
        if (_abortFd >= 0 && (fds[1].revents & POLLIN)) return TREL_ERR_ABORTED;
        if (r == 0) return TREL_ERR_TIMEOUT;
        return TREL_OK;
    }
}

int trelData::readFully(void* dest, int bytes)
{
    char* p = static_cast<char*>(dest);
    int done = 0;
    // With bytes 0 the loop is skipped, so recv() is never asked for nothing and its 0 can only
    // mean that the peer closed.
    while (done < bytes) {
        int err = waitReady(POLLIN, -1);
        if (err == TREL_ERR_ABORTED) return gaveUp(err, "read aborted");
        if (err) return err;
        ssize_t n = ::recv(_fd, p + done, static_cast<size_t>(bytes - done), MSG_DONTWAIT);
        if (n == 0) return fail(TREL_ERR_CLOSED, "connection closed by peer");
        if (n < 0) {
            // Readiness may be gone by the time of the call; the loop then goes back to waiting.
            if (errno == EINTR || errno == EAGAIN) continue;
            return fail(TREL_ERR_IO, "receive failed");
        }
        done += static_cast<int>(n);
        _partway = true;
    }
    return TREL_OK;
}

int trelData::writeFully(const void* src, int bytes, long long deadlineMs)
{
    const char* p = static_cast<const char*>(src);
    int done = 0;
    while (done < bytes) {
        int err = waitReady(POLLOUT, deadlineMs);
        if (err == TREL_ERR_ABORTED) return gaveUp(err, "send aborted");
        if (err == TREL_ERR_TIMEOUT) return gaveUp(err, "send timed out");
        if (err) return err;
        // Never blocks: a record larger than the free send space goes out in
        // pieces, and the abort descriptor is watched between them.
        ssize_t n = ::send(_fd, p + done, static_cast<size_t>(bytes - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return fail(errno == EPIPE || errno == ECONNRESET ? TREL_ERR_CLOSED : TREL_ERR_IO,
                        "send failed");
        }
        done += static_cast<int>(n);
        _partway = true;
    }
    return TREL_OK;
}

int trelData::sendData(const void* header, const void* data, int nbytes)
{
    if (_broken) return fail(TREL_ERR_CLOSED, "connection is broken");
    if (nbytes < 0 || nbytes > maxRecordBytes || (nbytes > 0 && !data) || (_headerSize > 0 && !header))
        return fail(TREL_ERR_BADARG, "bad record to send");
    unsigned char size[4];
    byteorder::writeBE32(size, static_cast<uint32_t>(nbytes));
    // One deadline covers all three writes: a timeout of 200 ms started at 5000 ends at 5200,
    // however the time is split between them.
    long long deadline = _sendTimeoutMs >= 0 ? nowMs() + _sendTimeoutMs : -1;
    _partway = false;
    int err;
    if ((err = writeFully(header, _headerSize, deadline)) != TREL_OK) return err;
    // With an 8-byte header and 1000 bytes of data, 8 + 4 + 1000 = 1012 bytes go out.
    if ((err = writeFully(size, 4, deadline)) != TREL_OK) return err;
    err = writeFully(data, nbytes, deadline);
    _partway = false;
    return err;
}

int trelData::getHeader(void* dest)
{
    if (_broken) return fail(TREL_ERR_CLOSED, "connection is broken");
    if (_state != 0) return fail(TREL_ERR_SEQUENCE, "header asked in the middle of a record");
    if (!dest && _headerSize > 0) return fail(TREL_ERR_BADARG, "no header destination");
    // Not cleared again after the size is read: an abort in a getData() that follows directly
    // counts as part way, even before the first data byte.
    _partway = false;
    int err;
    if ((err = readFully(dest, _headerSize)) != TREL_OK) return err;
    unsigned char size[4];
    if ((err = readFully(size, 4)) != TREL_OK) return err;
    uint32_t n = byteorder::readBE32(size);
    // Compared while still unsigned, since a huge value could turn negative as an int and pass the
    // check.
    if (n > static_cast<uint32_t>(maxRecordBytes)) return fail(TREL_ERR_BADRECORD, "record size beyond the limit");
    _size = static_cast<int>(n);
    _state = 1;
    return TREL_OK;
}

int trelData::getSize(int* dest)
{
    if (_broken) return fail(TREL_ERR_CLOSED, "connection is broken");
    if (_state != 1) return fail(TREL_ERR_SEQUENCE, "size asked before a header");
    if (!dest) return fail(TREL_ERR_BADARG, "no size destination");
    *dest = _size;
    _state = 2;
    return TREL_OK;
}

int trelData::getData(void* dest, int capacity)
{
    if (_broken) return fail(TREL_ERR_CLOSED, "connection is broken");
    // State 1 is accepted as well as 2, so getSize() may be skipped by a caller whose capacity is
    // large enough.
    if (_state == 0) return fail(TREL_ERR_SEQUENCE, "data asked before a header");
    // Nothing has been read yet, so the data would still sit in the stream and be taken for the
    // next header; fail() therefore ends its use. An empty record may have a null destination.
    if (_size > capacity || (!dest && _size > 0)) return fail(TREL_ERR_TOOBIG, "record larger than its destination");
    int err = readFully(dest, _size);
    if (err != TREL_OK) return err;
    _state = 0;
    return TREL_OK;
}
