// Big- and little-endian reads and writes, for buffers and for stdio streams. Every file
// and wire format of the system goes through these; structs are never cast
// onto file bytes.
#ifndef PLATFORM_BASE_BYTEORDER_H
#define PLATFORM_BASE_BYTEORDER_H

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace byteorder {

// Assembles the value from single bytes, so the pointer needs no alignment and the host's byte
// order does not matter: 12 34 reads as 0x1234.
inline uint16_t readBE16(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

inline uint32_t readBE32(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    // Each byte is widened to uint32_t before shifting; as a promoted int, a first byte of 0x80 or
    // more would be shifted into the sign bit.
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

inline uint64_t readBE64(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    // The first four bytes are the high half, widened before the shift because a 32-bit value
    // cannot be shifted by 32.
    return (uint64_t(readBE32(b)) << 32) | readBE32(b + 4);
}

inline float readBEFloat(const void* p)
{
    uint32_t bits = readBE32(p);
    float f;
    // Copies the bit pattern rather than converting the number: 3F 80 00 00 gives 1.0f. Reading
    // through a cast pointer would break the aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline double readBEDouble(const void* p)
{
    uint64_t bits = readBE64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline uint16_t readLE16(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t readLE32(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline void writeBE16(void* p, uint16_t v)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v >> 8);
    // The cast keeps only the low eight bits, so 0x1234 is stored as 12 34.
    b[1] = static_cast<unsigned char>(v);
}

inline void writeBE32(void* p, uint32_t v)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

inline void writeBE64(void* p, uint64_t v)
{
    unsigned char* b = static_cast<unsigned char*>(p);
    writeBE32(b, static_cast<uint32_t>(v >> 32));
    // Narrowing drops the high half, which has already gone into the first four bytes.
    writeBE32(b + 4, static_cast<uint32_t>(v));
}

inline void writeBEFloat(void* p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    writeBE32(p, bits);
}

inline void writeBEDouble(void* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    writeBE64(p, bits);
}

// Stream forms: each returns false when the stream ended or failed, leaving
// the value untouched.

inline bool readBE16(std::FILE* f, uint16_t& v)
{
    unsigned char b[2];
    // Reads into a local buffer so that v is set only from a complete value; a short read may
    // still have consumed a byte from the stream.
    if (std::fread(b, 1, 2, f) != 2) return false;
    v = readBE16(b);
    return true;
}

inline bool readBE32(std::FILE* f, uint32_t& v)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) return false;
    v = readBE32(b);
    return true;
}

inline bool readBE64(std::FILE* f, uint64_t& v)
{
    unsigned char b[8];
    if (std::fread(b, 1, 8, f) != 8) return false;
    v = readBE64(b);
    return true;
}

inline bool writeBE16(std::FILE* f, uint16_t v)
{
    unsigned char b[2];
    writeBE16(b, v);
    // True means stdio took both bytes; they may still sit in its buffer, so a disk error can show
    // up only at a later flush or close.
    return std::fwrite(b, 1, 2, f) == 2;
}

inline bool writeBE32(std::FILE* f, uint32_t v)
{
    unsigned char b[4];
    writeBE32(b, v);
    return std::fwrite(b, 1, 4, f) == 4;
}

inline bool writeBE64(std::FILE* f, uint64_t v)
{
    unsigned char b[8];
    writeBE64(b, v);
    return std::fwrite(b, 1, 8, f) == 8;
}

}  // namespace byteorder

#endif
