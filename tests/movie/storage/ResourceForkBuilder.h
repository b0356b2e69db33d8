// Builds Macintosh resource files and AppleSingle/AppleDouble containers
// byte by byte from the published layouts, independently of the library.
#ifndef TESTS_MOVIE_STORAGE_RESOURCEFORKBUILDER_H
#define TESTS_MOVIE_STORAGE_RESOURCEFORKBUILDER_H

#include <cstdint>
#include <string>
#include <vector>

// Test helpers that assemble resource forks and AppleSingle/AppleDouble files in memory as
// big-endian bytes, so that malformed or unusual input can be made by patching the result.
// buildResourceFile sizes the whole file first and then fills it by absolute offset, while
// buildContainer reserves only its header and entry table and appends the contents. Both store
// numbers through put16 and put32, which write into bytes that must already exist; get16 and get32
// read them back. The caller keeps values within their fields, since wider ones lose their high
// bits.
struct TestResource {
    uint32_t type;
    int16_t id;
    bool named;
    std::string name;
    std::vector<unsigned char> data;
    unsigned char reserved = 0;  // each of the 4 reserved bytes
};

// Keeps just the low 16 bits of x, so a count of zero stored as count - 1 becomes 0xFFFF.
inline void put16(std::vector<unsigned char>& v, size_t at, uint32_t x)
{
    v[at] = static_cast<unsigned char>(x >> 8);
    v[at + 1] = static_cast<unsigned char>(x);
}

inline void put32(std::vector<unsigned char>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (24 - 8 * i));
}

// The casts come before the shifts because a plain byte promotes to int, where a set top bit
// shifted by 24 would not fit.
inline uint32_t get32(const std::vector<unsigned char>& v, size_t at)
{
    return (uint32_t(v[at]) << 24) | (uint32_t(v[at + 1]) << 16) | (uint32_t(v[at + 2]) << 8) |
           v[at + 3];
}

inline uint32_t get16(const std::vector<unsigned char>& v, size_t at)
{
    return (uint32_t(v[at]) << 8) | v[at + 1];
}

// The array reference accepts exactly four characters plus the terminator. Going through uint8_t
// stops characters above 0x7F from sign-extending over their neighbours; "TEXT" gives 0x54455854.
constexpr uint32_t fourcc(const char (&c)[5])
{
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) |
           (uint32_t(uint8_t(c[2])) << 8) | uint32_t(uint8_t(c[3]));
}

// Resources are laid out grouped by type, types in order of first
// appearance, references in the order given.
inline std::vector<unsigned char> buildResourceFile(const std::vector<TestResource>& resources)
{
    std::vector<uint32_t> types;
    for (const TestResource& r : resources) {
        bool seen = false;
        for (uint32_t t : types) seen = seen || t == r.type;
        if (!seen) types.push_back(r.type);
    }
    // These pointers refer into the caller's vector, which stays unchanged for the whole call.
    // Interleaved types A, B, A come out as A, A, B.
    std::vector<const TestResource*> ordered;
    for (uint32_t t : types)
        for (const TestResource& r : resources)
            if (r.type == t) ordered.push_back(&r);

    size_t dataLength = 0, nameLength = 0;
    for (const TestResource* r : ordered) {
        // Each data block has a 4-byte length in front, and each name a single length byte, so a
        // name can have at most 255 characters.
        dataLength += 4 + r->data.size();
        if (r->named) nameLength += 1 + r->name.size();
    }
    // Offset of the name list within the map: 30 bytes up to the first type entry, 8 per type and
    // 12 per reference. One type with two resources gives 30 + 8 + 24 = 62.
    const size_t nameList = 30 + 8 * types.size() + 12 * ordered.size();
    const size_t mapLength = nameList + nameLength;
    std::vector<unsigned char> file(256 + dataLength + mapLength, 0);
    put32(file, 0, 256);
    put32(file, 4, static_cast<uint32_t>(256 + dataLength));
    put32(file, 8, static_cast<uint32_t>(dataLength));
    put32(file, 12, static_cast<uint32_t>(mapLength));
    const size_t map = 256 + dataLength;
    // The map begins with a copy of the file header, so this must follow the four writes that fill
    // the header.
    for (int i = 0; i < 16; ++i) file[map + i] = file[i];
    put16(file, map + 24, 28);
    put16(file, map + 26, static_cast<uint32_t>(nameList));
    // Stored as count minus one; with no resources at all the field wraps to 0xFFFF.
    put16(file, map + 28, static_cast<uint32_t>(types.size() - 1));
    // Running positions: data counts from byte 256, name from the name list, and ref from the
    // start of the map.
    size_t data = 0, name = 0, ref = 30 + 8 * types.size();
    for (size_t t = 0; t < types.size(); ++t) {
        size_t count = 0;
        for (const TestResource* r : ordered) count += r->type == types[t];
        put32(file, map + 30 + 8 * t, types[t]);
        put16(file, map + 30 + 8 * t + 4, static_cast<uint32_t>(count - 1));
        // Reference offsets count from the type list at map + 28, not from the map. With one type
        // the first reference is at 38, so 10 is stored.
        put16(file, map + 30 + 8 * t + 6, static_cast<uint32_t>(ref - 28));
        for (const TestResource* r : ordered) {
            if (r->type != types[t]) continue;
            put16(file, map + ref, static_cast<uint16_t>(r->id));
            if (r->named) {
                put16(file, map + ref + 2, static_cast<uint32_t>(name));
                file[map + nameList + name] = static_cast<unsigned char>(r->name.size());
                for (size_t i = 0; i < r->name.size(); ++i)
                    file[map + nameList + name + 1 + i] = static_cast<unsigned char>(r->name[i]);
                name += 1 + r->name.size();
            } else {
                // 0xFFFF marks a resource without a name, which differs from a named one whose
                // name is empty.
                put16(file, map + ref + 2, 0xFFFF);
            }
            // The data offset has only three bytes, so offsets must stay below 2^24; the byte
            // before it, at ref + 4, keeps its zero.
            file[map + ref + 5] = static_cast<unsigned char>(data >> 16);
            file[map + ref + 6] = static_cast<unsigned char>(data >> 8);
            file[map + ref + 7] = static_cast<unsigned char>(data);
            for (int i = 0; i < 4; ++i) file[map + ref + 8 + i] = r->reserved;
            put32(file, 256 + data, static_cast<uint32_t>(r->data.size()));
            for (size_t i = 0; i < r->data.size(); ++i) file[256 + data + 4 + i] = r->data[i];
            data += 4 + r->data.size();
            ref += 12;
        }
    }
    return file;
}

struct TestAsdEntry {
    uint32_t id;
    std::vector<unsigned char> bytes;
};

// magic 0x00051600 AppleSingle, 0x00051607 AppleDouble.
inline std::vector<unsigned char> buildContainer(uint32_t magic,
                                                 const std::vector<TestAsdEntry>& entries)
{
    // The 26 bytes are magic, version, 16 bytes of filler and the entry count; a 12-byte
    // descriptor per entry follows.
    std::vector<unsigned char> file(26 + 12 * entries.size(), 0);
    put32(file, 0, magic);
    put32(file, 4, 0x00010000);
    const char filler[] = "Macintosh       ";
    for (int i = 0; i < 16; ++i) file[8 + i] = static_cast<unsigned char>(filler[i]);
    put16(file, 24, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        put32(file, 26 + 12 * i, entries[i].id);
        // The current size is where this entry's bytes will land, so it must be read before the
        // insert. Two entries, the first of 3 bytes, get offsets 50 and 53.
        put32(file, 26 + 12 * i + 4, static_cast<uint32_t>(file.size()));
        put32(file, 26 + 12 * i + 8, static_cast<uint32_t>(entries[i].bytes.size()));
        file.insert(file.end(), entries[i].bytes.begin(), entries[i].bytes.end());
    }
    return file;
}

inline std::vector<unsigned char> bytesOf(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

#endif
