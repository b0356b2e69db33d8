// Small AVI files for reader tests: RIFF chunks built from their fields, and
// a movie of a video and an audio stream whose parts a test can change.
#ifndef TESTS_MOVIE_FORMATS_AVI_AVIBYTES_H
#define TESTS_MOVIE_FORMATS_AVI_AVIBYTES_H

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

//! Fields appended little-endian.
class LeFields {
public:
    LeFields& u8(uint32_t v)
    {
        _b.push_back(uint8_t(v));
        return *this;
    }
    LeFields& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    LeFields& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    LeFields& code(const char* c)
    {
        _b.insert(_b.end(), c, c + 4);
        return *this;
    }
    LeFields& add(const Bytes& b)
    {
        _b.insert(_b.end(), b.begin(), b.end());
        return *this;
    }
    LeFields& zeros(size_t n)
    {
        _b.insert(_b.end(), n, 0);
        return *this;
    }
    const Bytes& bytes() const { return _b; }

private:
    Bytes _b;
};

//! A chunk: id, size of `data`, `data`, and a pad byte after odd data.
inline Bytes chunk(const char* id, const Bytes& data)
{
    LeFields f;
    f.code(id).u32(uint32_t(data.size())).add(data);
    if (data.size() & 1) f.u8(0);
    return f.bytes();
}

inline Bytes list(const char* type, const Bytes& body)
{
    LeFields f;
    f.code("LIST").u32(uint32_t(body.size() + 4)).code(type).add(body);
    return f.bytes();
}

inline Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct AviIndexEntry {
    std::string id;
    uint32_t flags;
    uint32_t offset;  //!< from the 'movi' type code to the chunk's header
    uint32_t size;
};

//! A movie whose parts tests change before calling bytes().
struct AviMovie {
    uint32_t width = 8, height = 4;
    uint32_t rate = 10, scale = 1;
    const char* compression = "none";
    uint16_t formatTag = 1, channels = 1, bits = 8;
    uint32_t sampleRate = 8000;
    std::vector<std::string> streams = {"vids", "auds"};
    Bytes movi;  //!< the chunks of the 'movi' list
    std::vector<AviIndexEntry> index;
    bool withIndex = true;
    Bytes beforeIndex, afterIndex;

    Bytes mainHeader() const
    {
        LeFields f;
        f.u32(100000).u32(0).u32(0).u32(0x10).u32(0).u32(0).u32(uint32_t(streams.size()));
        f.u32(0).u32(width).u32(height).zeros(16);
        return chunk("avih", f.bytes());
    }

    Bytes streamList(const std::string& type) const
    {
        LeFields h;
        h.code(type.c_str()).code(type == "vids" ? compression : "\0\0\0\0").u32(0).u16(0).u16(0);
        if (type == "vids")
            h.u32(0).u32(scale).u32(rate).u32(0).u32(0).u32(0).u32(0).u32(0);
        else
            h.u32(0).u32(1).u32(sampleRate).u32(0).u32(0).u32(0).u32(0).u32(channels * bits / 8);
        h.zeros(8);  // the frame rectangle
        LeFields format;
        if (type == "vids")
            format.u32(40).u32(width).u32(height).u16(1).u16(24).code(compression).zeros(20);
        else
            format.u16(formatTag).u16(channels).u32(sampleRate).u32(sampleRate * channels * bits / 8)
                .u16(channels * bits / 8).u16(bits);
        return list("strl", join({chunk("strh", h.bytes()), chunk("strf", format.bytes())}));
    }

    Bytes indexChunk() const
    {
        LeFields f;
        for (const AviIndexEntry& e : index) f.code(e.id.c_str()).u32(e.flags).u32(e.offset).u32(e.size);
        return chunk("idx1", f.bytes());
    }

    Bytes bytes() const
    {
        Bytes headers = mainHeader();
        for (const std::string& s : streams) headers = join({headers, streamList(s)});
        Bytes body = join({list("hdrl", headers), beforeIndex, list("movi", movi)});
        if (withIndex) body = join({body, indexChunk()});
        body = join({body, afterIndex});
        LeFields f;
        f.code("RIFF").u32(uint32_t(body.size() + 4)).code("AVI ").add(body);
        return f.bytes();
    }

    //! Appends a data chunk to 'movi' and its index entry.
    void addData(const char* id, const Bytes& data, uint32_t flags = 0x10)
    {
        index.push_back({id, flags, uint32_t(movi.size() + 4), uint32_t(data.size())});
        movi = join({movi, chunk(id, data)});
    }
};

#endif
