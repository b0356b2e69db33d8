// Byte-exact QuickTime files for reader tests: atoms built from their
// fields, and a small movie of one video and one sound track whose every
// atom a test can replace.
#ifndef TESTS_MOVIE_FORMATS_QUICKTIME_QTBYTES_H
#define TESTS_MOVIE_FORMATS_QUICKTIME_QTBYTES_H

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<unsigned char>;

//! Fields appended big-endian.
class Fields {
public:
    Fields& u8(uint32_t v)
    {
        _b.push_back(uint8_t(v));
        return *this;
    }
    Fields& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Fields& u24(uint32_t v) { return u8(v >> 16).u16(v); }
    Fields& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    Fields& code(const char* c) { return raw(c, 4); }
    Fields& raw(const void* p, size_t n)
    {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        _b.insert(_b.end(), c, c + n);
        return *this;
    }
    Fields& add(const Bytes& b) { return raw(b.data(), b.size()); }
    Fields& pstring(const std::string& s) { return u8(uint32_t(s.size())).raw(s.data(), s.size()); }
    Fields& zeros(size_t n)
    {
        _b.insert(_b.end(), n, 0);
        return *this;
    }
    //! The identity matrix.
    Fields& identity() { return u32(0x10000).u32(0).u32(0).u32(0).u32(0x10000).u32(0).u32(0).u32(0).u32(0x40000000); }
    operator const Bytes&() const { return _b; }
    const Bytes& bytes() const { return _b; }

private:
    Bytes _b;
};

//! An atom of `type` holding `content`.
inline Bytes atom(const char* type, const Bytes& content = {})
{
    return Fields().u32(uint32_t(8 + content.size())).code(type).add(content);
}

//! Atoms back to back.
inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes mvhd(uint32_t scale, uint32_t duration, uint16_t volume = 0x100, uint32_t rate = 0x10000)
{
    return atom("mvhd", Fields().u32(0).u32(0).u32(0).u32(scale).u32(duration).u32(rate).u16(volume)
                            .zeros(10).identity().zeros(24).u32(3));
}

inline Bytes tkhd(uint32_t flags, uint32_t id, uint32_t duration, uint16_t volume, uint32_t width,
                  uint32_t height)
{
    return atom("tkhd", Fields().u32(flags).u32(0).u32(0).u32(id).u32(0).u32(duration).zeros(8)
                            .u16(0).u16(0).u16(volume).u16(0).identity().u32(width << 16)
                            .u32(height << 16));
}

inline Bytes mdhd(uint32_t scale, uint32_t duration)
{
    return atom("mdhd", Fields().u32(0).u32(0).u32(0).u32(scale).u32(duration).u16(0).u16(0));
}

inline Bytes hdlr(const char* type, const char* subtype)
{
    return atom("hdlr", Fields().u32(0).code(type).code(subtype).code("appl").u32(0).u32(0)
                            .pstring("handler"));
}

//! 'dinf' whose one entry is `entry` (an 'alis' or 'url ' atom).
inline Bytes dinf(const Bytes& entry)
{
    return atom("dinf", atom("dref", cat({Fields().u32(0).u32(1), entry})));
}

inline Bytes selfAlias()
{
    return atom("alis", Fields().u32(1));
}

inline Bytes imageDesc(const char* format, int width, int height, int depth,
                       const char* vendor = "appl", uint16_t version = 0, uint16_t flags = 0)
{
    Fields f;
    char name[32] = {};
    f.u32(0).u16(flags).u16(1).u16(version).u16(0).code(vendor).u32(512).u32(1024)
        .u16(uint32_t(width)).u16(uint32_t(height)).u32(0x480000).u32(0x480000).u32(0).u16(1)
        .raw(name, 32).u16(uint32_t(depth)).u16(0xffff);
    return atom(format, f);
}

//! A version-0 sound description, with `extra` after its fields.
inline Bytes soundDesc(const char* format, int channels, int bits, uint32_t rate16_16,
                       const Bytes& extra = {}, uint16_t version = 0)
{
    return atom(format, Fields().u32(0).u16(0).u16(1).u16(version).u16(0).code("appl")
                            .u16(uint32_t(channels)).u16(uint32_t(bits)).u16(0).u16(0)
                            .u32(rate16_16).add(extra));
}

inline Bytes stsd(const Bytes& entries, uint32_t count = 1)
{
    return atom("stsd", cat({Fields().u32(0).u32(count), entries}));
}

//! A table atom: version and flags, the count of `rows`, the rows' words.
inline Bytes table(const char* type, std::initializer_list<std::vector<uint32_t>> rows)
{
    Fields f;
    f.u32(0).u32(uint32_t(rows.size()));
    for (const auto& r : rows)
        for (uint32_t w : r) f.u32(w);
    return atom(type, f);
}

inline Bytes stsz(uint32_t constant, std::vector<uint32_t> sizes, uint32_t count = 0)
{
    Fields f;
    f.u32(0).u32(constant).u32(constant ? count : uint32_t(sizes.size()));
    for (uint32_t s : sizes) f.u32(s);
    return atom("stsz", f);
}

inline Bytes elst(std::initializer_list<std::vector<uint32_t>> edits)
{
    return atom("edts", table("elst", edits));
}

inline uint32_t be32(const Bytes& b, size_t at)
{
    return at + 4 <= b.size() ? (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) |
                                    (uint32_t(b[at + 2]) << 8) | b[at + 3]
                              : 0;
}

inline uint32_t be16(const Bytes& b, size_t at)
{
    return at + 2 <= b.size() ? (uint32_t(b[at]) << 8) | b[at + 1] : 0;
}

//! Where an atom's content lies: [begin, end); empty when not found.
struct Span {
    size_t begin = 0;
    size_t end = 0;
    bool found() const { return end > 0; }
};

//! The content of the `nth` atom of `type` among the atoms in `in`.
inline Span child(const Bytes& b, Span in, const char* type, int nth = 0)
{
    for (size_t at = in.begin; at + 8 <= in.end;) {
        uint32_t size = be32(b, at);
        if (size < 8 || at + size > in.end) break;
        if (std::memcmp(&b[at + 4], type, 4) == 0 && nth-- == 0) return {at + 8, at + size};
        at += size;
    }
    return {};
}

//! Descends through `types` from the top level of `b`, taking the first
//! of each but `trak`, of which the `track`th.
inline Span path(const Bytes& b, std::initializer_list<const char*> types, int track = 0)
{
    Span s{0, b.size()};
    for (const char* t : types) {
        s = child(b, s, t, std::strcmp(t, "trak") == 0 ? track : 0);
        if (!s.found()) return s;
    }
    return s;
}

//! A small movie: `frames` video samples of `frameBytes` bytes (byte i of
//! frame f is f * 16 + i) in time scale 600, 20 units each, then audio of
//! 8-bit mono samples; every atom may be replaced before `file()` lays
//! out 'mdat' first and 'moov' after it.
struct QtMovie {
    int frames = 3;
    int frameBytes = 8;
    int soundBytes = 6;
    Bytes header = mvhd(600, 60);
    // Video track.
    Bytes vTkhd = tkhd(1, 1, 60, 0, 4, 2);
    Bytes vEdts;
    Bytes vMdhd = mdhd(600, 60);
    Bytes vDinf = dinf(selfAlias());
    Bytes vStsd = stsd(imageDesc("raw ", 1, 2, 32));
    Bytes vStts = table("stts", {{3, 20}});
    Bytes vStss;
    Bytes vStsc = table("stsc", {{1, 1, 1}});
    Bytes vStsz = stsz(8, {}, 3);
    Bytes vExtraStbl;
    Bytes vExtraTrak;
    // Sound track: raw 8-bit mono at 8000 Hz, in chunks of 2 frames.
    bool sound = true;
    Bytes sTkhd = tkhd(1, 2, 60, 0x100, 0, 0);
    Bytes sMdhd = mdhd(8000, 6);
    Bytes sStsd = stsd(soundDesc("raw ", 1, 8, 8000u << 16));
    Bytes sStts = table("stts", {{6, 1}});
    Bytes sStsc = table("stsc", {{1, 2, 1}});
    Bytes sStsz = stsz(1, {}, 6);
    Bytes moovExtra;
    Bytes leading;  //!< atoms before 'mdat'

    //! The media data: the frames, then the sound bytes 0x80 + i.
    Bytes media() const
    {
        Bytes b;
        for (int f = 0; f < frames; ++f)
            for (int i = 0; i < frameBytes; ++i) b.push_back(uint8_t(f * 16 + i));
        for (int i = 0; i < soundBytes; ++i) b.push_back(uint8_t(0x80 + i));
        return b;
    }

    Bytes videoTrak(uint32_t dataStart) const
    {
        Fields offsets;
        offsets.u32(0).u32(uint32_t(frames));
        for (int f = 0; f < frames; ++f) offsets.u32(dataStart + uint32_t(f * frameBytes));
        Bytes stbl = atom("stbl", cat({vStsd, vStts, vStss, vStsc, vStsz, atom("stco", offsets),
                                       vExtraStbl}));
        Bytes minf = atom("minf", cat({atom("vmhd", Fields().u32(1).u16(0x40).zeros(6)),
                                       hdlr("dhlr", "alis"), vDinf, stbl}));
        return atom("trak", cat({vTkhd, vEdts, atom("mdia", cat({vMdhd, hdlr("mhlr", "vide"), minf})),
                                 vExtraTrak}));
    }

    Bytes soundTrak(uint32_t soundStart) const
    {
        Fields offsets;
        offsets.u32(0).u32(3);
        for (int c = 0; c < 3; ++c) offsets.u32(soundStart + uint32_t(2 * c));
        Bytes stbl = atom("stbl", cat({sStsd, sStts, sStsc, sStsz, atom("stco", offsets)}));
        Bytes minf = atom("minf", cat({atom("smhd", Fields().u32(0).u32(0)), hdlr("dhlr", "alis"),
                                       dinf(selfAlias()), stbl}));
        return atom("trak", cat({sTkhd, atom("mdia", cat({sMdhd, hdlr("mhlr", "soun"), minf}))}));
    }

    //! The 'moov' atom, its data at `dataStart` in the file.
    Bytes moov(uint32_t dataStart) const
    {
        Bytes tracks = videoTrak(dataStart);
        if (sound) tracks = cat({tracks, soundTrak(dataStart + uint32_t(frames * frameBytes))});
        return atom("moov", cat({header, tracks, moovExtra}));
    }

    //! `leading`, 'mdat', 'moov'.
    Bytes file() const
    {
        uint32_t dataStart = uint32_t(leading.size() + 8);
        return cat({leading, atom("mdat", media()), moov(dataStart)});
    }
};

#endif
