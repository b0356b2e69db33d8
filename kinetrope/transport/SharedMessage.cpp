/*
 * Builds and reads messages directly in their wire bytes: the builders write big-endian fields at
 * fixed offsets and keep size in step with the length field, and the accessors decode those
 * offsets anew on each call. The accessors check neither type nor size, so a caller must look at
 * type() before it reads a payload.
 */
#include "kinetrope/transport/SharedMessage.h"

#include "platform/base/ByteOrder.h"

using namespace byteorder;

uint16_t SharedMessage::magic() const { return readBE16(bytes); }
uint16_t SharedMessage::length() const { return readBE16(bytes + 2); }
uint16_t SharedMessage::type() const { return readBE16(bytes + 4); }
uint16_t SharedMessage::value() const { return readBE16(bytes + 6); }

SharedMessage SharedMessage::simple(uint16_t type, uint16_t value)
{
    SharedMessage m;
    writeBE16(m.bytes, kMagic);
    writeBE16(m.bytes + 2, 0);
    writeBE16(m.bytes + 4, type);
    writeBE16(m.bytes + 6, value);
    m.size = kHeaderSize;
    return m;
}

SharedMessage SharedMessage::time(uint16_t type, int64_t time, uint32_t scale)
{
    // simple() leaves length 0 and size 8, so both are replaced here: an 8-byte time and a 4-byte
    // scale make 12, and size becomes 20.
    SharedMessage m = simple(type, 0);
    writeBE16(m.bytes + 2, 12);
    writeBE64(m.bytes + 8, static_cast<uint64_t>(time));
    writeBE32(m.bytes + 16, scale);
    m.size = kHeaderSize + 12;
    return m;
}

SharedMessage SharedMessage::selection(int64_t start, int64_t duration, int32_t scale)
{
    SharedMessage m = simple(SHARED_SELECTION, 0);
    writeBE16(m.bytes + 2, 20);
    writeBE64(m.bytes + 8, static_cast<uint64_t>(start));
    writeBE64(m.bytes + 16, static_cast<uint64_t>(duration));
    writeBE32(m.bytes + 24, static_cast<uint32_t>(scale));
    // 8 + 20 = 28 bytes fills the array exactly.
    m.size = kMaxSize;
    return m;
}

int64_t SharedMessage::payloadTime() const { return static_cast<int64_t>(readBE64(bytes + 8)); }
uint32_t SharedMessage::payloadTimeScale() const { return readBE32(bytes + 16); }
int64_t SharedMessage::selectionStart() const { return static_cast<int64_t>(readBE64(bytes + 8)); }
int64_t SharedMessage::selectionDuration() const
{
    return static_cast<int64_t>(readBE64(bytes + 16));
}
int32_t SharedMessage::selectionTimeScale() const
{
    return static_cast<int32_t>(readBE32(bytes + 24));
}

std::size_t sharedPayloadLength(uint16_t type)
{
    switch (type) {
    case SHARED_SELECTION:
        return 20;
    case SHARED_SEEK:
    case SHARED_STOP:
        return 12;
    // Unknown types also give 0, so callers must check the type's range themselves.
    default:
        return 0;
    }
}
