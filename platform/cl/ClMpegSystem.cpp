// Units of an MPEG-1 system stream, every length checked against the bytes.
#include "platform/cl/ClMpegSystem.h"

#include <cstdio>

namespace {

// Reads an MPEG-1 system stream one unit at a time. clMpegReadUnit turns a file offset into an
// index in the bytes held, checks the start code and the lengths, and gives the offsets of the
// payload and of the next unit, which clMpegWalk follows from byte 0. No state is kept between
// calls, so a reader that gets 0 can ask again for the same offset with more bytes.
constexpr std::size_t kPackSize = 12;

int bad(std::string* error, const char* what, int64_t at)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s at byte %lld", what, static_cast<long long>(at));
    *error = text;
    return -1;
}

// Skips the stuffing, buffer size and time stamps before a packet's data;
// the bytes they take, or -1.
int packetHeaderSize(const unsigned char* p, std::size_t size)
{
    std::size_t i = 0;
    while (i < size && p[i] == 0xff && i < 16) ++i;
    // This step may pass the end of the packet, so the size is tested again before p[i] is read.
    if (i < size && (p[i] & 0xc0) == 0x40) i += 2;
    if (i >= size) return -1;
    if ((p[i] & 0xf0) == 0x20) i += 5;
    else if ((p[i] & 0xf0) == 0x30) i += 10;
    else if (p[i] == 0x0f) i += 1;
    else return -1;
    // A time stamp cut short gives -1 here, which keeps the caller's payload size from wrapping
    // below zero. The bytes ff ff 0f give 3.
    return i <= size ? int(i) : -1;
}

bool hasHeaderFields(int streamId)
{
    return streamId != 0xbe && streamId != 0xbf;
}

}  // namespace

int clMpegReadUnit(const unsigned char* bytes, std::size_t size, int64_t base, int64_t at,
                   ClMpegUnit* unit, std::string* error)
{
    if (at < base) return bad(error, "Bad stream position", at);
    // Only valid after the test above: an offset before the base would wrap to a huge index.
    std::size_t i = std::size_t(at - base);
    if (i + 4 > size) return 0;
    const unsigned char* p = bytes + i;
    if (p[0] != 0 || p[1] != 0 || p[2] != 1) return bad(error, "No MPEG-1 start code", at);
    unit->start = at;
    unit->streamId = p[3];
    if (p[3] == CL_MPEG_END) {
        unit->kind = ClMpegUnit::End;
        unit->next = at + 4;
        return 1;
    }
    if (p[3] == CL_MPEG_PACK) {
        if (i + kPackSize > size) return 0;
        if ((p[4] & 0xf0) != 0x20) return bad(error, "Not an MPEG-1 pack header", at);
        unit->kind = ClMpegUnit::Header;
        unit->next = at + int64_t(kPackSize);
        return 1;
    }
    if (p[3] < CL_MPEG_SYSTEM) return bad(error, "Unexpected MPEG-1 start code", at);
    if (i + 6 > size) return 0;
    // High byte first: 01 02 is 258, so the next unit starts 264 bytes after this one.
    std::size_t length = (std::size_t(p[4]) << 8) | p[5];
    if (i + 6 + length > size) return 0;
    unit->next = at + 6 + int64_t(length);
    if (p[3] == CL_MPEG_SYSTEM) {
        unit->kind = ClMpegUnit::Header;
        return 1;
    }
    unit->kind = ClMpegUnit::Packet;
    int skip = 0;
    if (hasHeaderFields(p[3])) {
        skip = packetHeaderSize(p + 6, length);
        if (skip < 0) return bad(error, "Bad MPEG-1 packet header", at);
    }
    unit->payload = at + 6 + skip;
    unit->payloadSize = length - std::size_t(skip);
    return 1;
}

bool clMpegWalk(const unsigned char* bytes, std::size_t size, std::string* error,
                const std::function<void(const ClMpegUnit&)>& visit)
{
    int64_t at = 0;
    ClMpegUnit unit;
    while (true) {
        std::size_t i = std::size_t(at);
        // Four zeros are no start code and would be reported as bad bytes, so padding is
        // recognised before the unit is read.
        if (i + 4 <= size && bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 0 &&
            bytes[i + 3] == 0)
            return true;
        int got = clMpegReadUnit(bytes, size, 0, at, &unit, error);
        if (got < 0) return false;
        if (got == 0 || unit.kind == ClMpegUnit::End) return true;
        visit(unit);
        at = unit.next;
    }
}
