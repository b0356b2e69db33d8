// A record stream over a connected TCP socket: each record is a fixed-size
// header, then the byte count of its data (32-bit big-endian), then the data.
// Reading a record is getHeader, getSize, getData in that order. Every call
// answers 0 or a TREL_ERR_ code; after an error other than a refused
// argument the stream counts as broken and every later call fails, except
// when a wait gave up before any byte of the record moved: the stream is
// still whole then.
#ifndef PLATFORM_TREL_TRELDATA_H
#define PLATFORM_TREL_TRELDATA_H

#include <cstdint>

enum {
    TREL_OK = 0,
    TREL_ERR_CLOSED = 1,     //!< the peer closed the connection
    TREL_ERR_IO = 2,         //!< a socket call failed
    TREL_ERR_ABORTED = 3,    //!< the abort descriptor fired
    TREL_ERR_TOOBIG = 4,     //!< the record's data do not fit the destination
    TREL_ERR_SEQUENCE = 5,   //!< calls out of order (data before header)
    TREL_ERR_BADRECORD = 6,  //!< a size beyond the record limit
    TREL_ERR_BADARG = 7,     //!< a refused argument; the stream is unchanged
    TREL_ERR_BUSY = 8,       //!< the send timed out before any byte went out; the record is dropped
    TREL_ERR_TIMEOUT = 9,    //!< the send timed out part way through the record
};

class trelData {
public:
    //! Largest data part of a record, in bytes.
    static const int maxRecordBytes = 16 * 1024 * 1024;

    //! A stream on a connected socket descriptor, which stays the caller's.
    explicit trelData(int fd);
    ~trelData() = default;
    trelData(const trelData&) = delete;
    trelData& operator=(const trelData&) = delete;

    //! Nonzero: errors are also printed to standard error.
    void setPrintReturnErr(int on);
    //! Header bytes of every record (0 to 64).
    int setHeaderSize(int bytes);
    //! Blocked calls give up with TREL_ERR_ABORTED once fd is readable (-1: never).
    void setAbortFD(int fd);
    //! Each sendData gives up after ms milliseconds (-1: never): TREL_ERR_BUSY
    //! when nothing of the record could go out, else TREL_ERR_TIMEOUT.
    void setSendTimeout(int ms);

    //! Sends one record: the header, then nbytes of data.
    int sendData(const void* header, const void* data, int nbytes);
    //! Waits for the next record and reads its header into dest.
    int getHeader(void* dest);
    //! The data size of the record whose header was read.
    int getSize(int* dest);
    //! Reads the record's data into dest, which holds capacity bytes.
    int getData(void* dest, int capacity);

private:
    int fail(int code, const char* what);
    //! A wait that gave up: the stream stays whole while nothing of the
    //! record has moved (a send timeout then reports TREL_ERR_BUSY).
    int gaveUp(int code, const char* what);
    //! Waits until the socket is ready for `events`, the abort descriptor
    //! fires or the deadline (ms on the monotonic clock, -1: none) passes:
    //! TREL_OK, TREL_ERR_ABORTED, TREL_ERR_TIMEOUT or a failure.
    int waitReady(short events, long long deadlineMs);
    int readFully(void* dest, int bytes);
    int writeFully(const void* src, int bytes, long long deadlineMs);

    int _fd;
    int _abortFd = -1;
    int _headerSize = 0;
    bool _print = false;
    bool _broken = false;
    bool _partway = false;  //!< bytes of the current record have moved
    int _sendTimeoutMs = -1;
    int _state = 0;   //!< 0 before a header, 1 header read, 2 size taken
    int _size = 0;    //!< data bytes of the current record
};

#endif
