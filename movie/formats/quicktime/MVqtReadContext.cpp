// Reading primitives of one read: big-endian numbers at the position.
#include "movie/formats/quicktime/MVqtReadContext.h"

#include <cstdio>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

// Supplies the storage reads and the failure path that the atom readers build on. Multi-byte
// numbers are gathered into a local byte array and assembled highest byte first, whatever the
// machine's own order. A short read or a failed seek throws MVqtFailure, so callers use results
// without testing them.
void __mvQT_Fail(int code, const char* detail)
{
    __mvSetError(code, "%s", detail);
    throw MVqtFailure{};
}

MVcodeText __mvQT_CodeText(uint32_t code)
{
    MVcodeText t{};
    for (int i = 0; i < 4; ++i) {
        unsigned char b = uint8_t(code >> (24 - 8 * i));
        t.text[i] = b >= 0x20 && b < 0x7f ? char(b) : '?';
    }
    return t;
}

void __mvQT_FailWithErrno()
{
    throw MVqtFailure{};
}

void MVqtReadContext::read(void* buffer, int count)
{
    // A count of zero or less succeeds without touching the storage or the buffer. Any read
    // failure becomes a format error, whereas seeks keep the storage's own error.
    if (count > 0 && __mvS_Read(_storage, buffer, count) != 0) __mvQT_Fail(MV_BAD_FILE_FORMAT);
}

uint8_t MVqtReadContext::read8()
{
    uint8_t b;
    read(&b, 1);
    return b;
}

int16_t MVqtReadContext::read16()
{
    unsigned char b[2];
    read(b, 2);
    return int16_t(byteorder::readBE16(b));
}

uint32_t MVqtReadContext::read24()
{
    unsigned char b[3];
    read(b, 3);
    return (uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | b[2];
}

uint32_t MVqtReadContext::read32()
{
    unsigned char b[4];
    read(b, 4);
    return byteorder::readBE32(b);
}

int64_t MVqtReadContext::position()
{
    int64_t at = 0;
    if (__mvS_Seek(_storage, 0, SEEK_CUR, &at) != 0) __mvQT_FailWithErrno();
    return at;
}

void MVqtReadContext::seekBy(int64_t delta)
{
    if (__mvS_Seek(_storage, delta, SEEK_CUR, nullptr) != 0) __mvQT_FailWithErrno();
}

bool MVqtReadContext::atEndOfFile()
{
    int64_t at = position();
    int64_t end = 0;
    // Measuring moves the position to the end, so the second seek must put it back for the next
    // read.
    if (__mvS_Seek(_storage, 0, SEEK_END, &end) != 0 ||
        __mvS_Seek(_storage, at, SEEK_SET, nullptr) != 0)
        __mvQT_FailWithErrno();
    return at >= end;
}
