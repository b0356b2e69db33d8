// The stand-in's container: "SOMF", a count of media objects, then each
// object's kind, description, tables and samples, all big-endian.
#include "platform/omfi/OmfStandInFile.h"

#include <cstdio>
#include <cstring>

#include "platform/base/ByteOrder.h"

namespace {

// Read and written as one big-endian word, so an empty file, whose first read yields 0, fails the
// comparison too.
constexpr uint32_t magic = 0x534F4D46;  // "SOMF"

// Collects the whole container in memory, so saving needs a single write once every object has
// been encoded.
struct Out {
    std::vector<unsigned char> bytes;
    void u32(uint32_t v)
    {
        unsigned char b[4];
        byteorder::writeBE32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void raw(const unsigned char* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
};

// Cursor over a buffer it only borrows. at never passes the end, so bytes.size() - at cannot wrap.
// A failed read clears ok for good and later reads give 0 or false without moving, which lets
// callers read a run of fields and test once.
struct In {
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
    bool ok = true;
    uint32_t u32()
    {
        if (!ok || bytes.size() - at < 4) return ok = false, 0;
        uint32_t v = byteorder::readBE32(bytes.data() + at);
        at += 4;
        return v;
    }
    int32_t i32() { return int32_t(u32()); }
    bool raw(unsigned char* p, size_t n)
    {
        if (!ok || bytes.size() - at < n) return ok = false;
        std::memcpy(p, bytes.data() + at, n);
        at += n;
        return true;
    }
};

// The layout has no field tags, so the order here must match loadMedia exactly. offsets and
// audio.numSamples are not stored; loading takes the latter from the sample count.
void saveMedia(Out& o, const OmfMedia& m)
{
    o.u32(uint32_t(m.kind));
    const OMFmediaDesc& d = m.desc;
    // Each field takes a full 32-bit word, the narrower ones widened with their sign; loadMedia
    // narrows them back.
    for (int32_t v : {d.pixelFormat, d.frameLayout, int32_t(d.width), int32_t(d.height),
                      d.editRate.numerator, d.editRate.denominator, int32_t(d.bitsPerPixel),
                      d.compression, d.resolutionId})
        o.u32(uint32_t(v));
    o.raw(m.luminance, 64);
    o.raw(m.chrominance, 64);
    for (int32_t v : {m.audio.sampleRate, m.audio.sampleWidth, m.audio.channels}) o.u32(uint32_t(v));
    o.u32(uint32_t(m.samples.size()));
    for (const auto& s : m.samples) {
        o.u32(uint32_t(s.size()));
        o.raw(s.data(), s.size());
    }
}

bool loadMedia(In& in, OmfMedia& m)
{
    m.kind = in.i32();
    OMFmediaDesc& d = m.desc;
    d.pixelFormat = in.i32();
    d.frameLayout = in.i32();
    d.width = int16_t(in.i32());
    d.height = int16_t(in.i32());
    d.editRate.numerator = in.i32();
    d.editRate.denominator = in.i32();
    d.bitsPerPixel = int16_t(in.i32());
    d.compression = in.i32();
    d.resolutionId = in.i32();
    in.raw(m.luminance, 64);
    in.raw(m.chrominance, 64);
    m.audio.sampleRate = in.i32();
    m.audio.sampleWidth = in.i32();
    m.audio.channels = in.i32();
    uint32_t count = in.u32();
    // Each sample needs at least its four-byte size, so a 4000-byte container can hold no more
    // than 1000. Testing this before the resize keeps a damaged count from causing a huge
    // allocation.
    if (!in.ok || count > in.bytes.size() / 4) return false;
    m.samples.resize(count);
    for (auto& s : m.samples) {
        uint32_t size = in.u32();
        // Compared with the bytes still unread, again before memory is reserved for them.
        if (!in.ok || size > in.bytes.size() - in.at) return false;
        s.resize(size);
        in.raw(s.data(), size);
    }
    m.audio.numSamples = int32_t(count);
    return in.ok;
}

}  // namespace

// media is left alone until the header has passed; after that a failure leaves it partly filled,
// so its contents count only when the result is true.
bool omfStandInLoad(const std::string& name, std::vector<OmfMedia>& media)
{
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    In in{bytes};
    if (in.u32() != magic) return false;
    uint32_t count = in.u32();
    if (!in.ok || count > 4096) return false;
    media.assign(count, OmfMedia());
    for (OmfMedia& m : media)
        if (!loadMedia(in, m)) return false;
    return true;
}

bool omfStandInSave(const std::string& name, const std::vector<OmfMedia>& media)
{
    Out o;
    o.u32(magic);
    o.u32(uint32_t(media.size()));
    for (const OmfMedia& m : media) saveMedia(o, m);
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    // The close comes first in the return expression, so the file is closed even after a short
    // write, and an error while flushing buffered data still gives false.
    bool written = std::fwrite(o.bytes.data(), 1, o.bytes.size(), f) == o.bytes.size();
    return std::fclose(f) == 0 && written;
}
