// The sample table: descriptions and the five tables. Every entry count is
// checked against the bytes its atom has left before anything is made.
#include <cstring>
#include <vector>

#include "movie/formats/quicktime/MVqtAtoms.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

namespace {

// A table of `count` entries of `width` bytes, read as one block.
std::vector<unsigned char> readEntries(MVqtReadContext& in, MVqtAtomCursor* a, uint32_t count,
                                       int width)
{
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from wrapping
    // 32 bits: 0x20000001 entries of 8 bytes would multiply to 8. With 20 bytes left and a width
    // of 8 the limit is 2, so a count of 3 fails before the vector is made.
    if (count > uint32_t(__mvQT_AtomLeft(a)) / uint32_t(width)) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    std::vector<unsigned char> bytes(size_t(count) * size_t(width));
    __mvQT_GetBytes(in, a, bytes.data(), int32_t(bytes.size()));
    return bytes;
}

// `word` counts 32-bit words, not bytes, so word 3 reads bytes 12 to 15. The caller keeps it
// inside the block.
uint32_t be32(const std::vector<unsigned char>& bytes, size_t word)
{
    return byteorder::readBE32(&bytes[word * 4]);
}

// Both formats code pictures in blocks of 4 x 4 pixels, so ReadVideoDescAtom brings their
// dimensions up to whole blocks.
bool roundsToFour(uint32_t format)
{
    return format == MV_FOURCC('r', 'p', 'z', 'a') || format == MV_FOURCC('c', 'v', 'i', 'd');
}

void ReadSoundDescAtom(MVqtReadContext& in, MVqtAtomCursor* a, uint32_t format,
                       MVqtSoundDesc* d)
{
    d->_format = format;
    d->_reserved32 = __mvQT_GetLong(in, a, "reserved");
    d->_reserved16 = uint16_t(__mvQT_GetShort(in, a, "reserved"));
    d->_dataRefIndex = uint16_t(__mvQT_GetShort(in, a, "data reference index"));
    d->_version = uint16_t(__mvQT_GetShort(in, a, "version"));
    d->_revision = uint16_t(__mvQT_GetShort(in, a, "revision level"));
    d->_vendor = __mvQT_GetOSType(in, a, "vendor");
    d->_channels = __mvQT_GetShort(in, a, "channels");
    d->_bitsPerSample = __mvQT_GetShort(in, a, "bits per sample");
    d->_compressionId = uint16_t(__mvQT_GetShort(in, a, "compression id"));
    d->_packetSize = uint16_t(__mvQT_GetShort(in, a, "packet size"));
    uint32_t rate = __mvQT_GetLong(in, a, "sample rate");
    // The rate is 16.16 fixed point; adding a half before the cut to an integer rounds it.
    // 0x56EE8BA3 is about 22254.55 and becomes 22255.
    d->_sampleRate = float(uint32_t((double(rate) / 65536.0) + 0.5));
    // Version 1's packet fields and any extension atoms ('chan', 'wave').
    __mvQT_FlushAtom(in, a);
}

// Which list the entries fill depends on _mediaKind, so the kind must be set before this atom is
// reached; with None the entries are dropped and both lists stay as they were.
void ReadDescriptions(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_descriptionFlags = __mvQT_GetLong(in, a, "version and flags");
    uint32_t count = __mvQT_GetLong(in, a, "entry count");
    if (t->_mediaKind == MVqtMediaKind::None) {
        __mvQT_FlushAtom(in, a);
        return;
    }
    // Every entry is an atom of 8 bytes at least.
    if (count > uint32_t(__mvQT_AtomLeft(a)) / 8) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    for (uint32_t i = 0; i < count; ++i) {
        MVqtAtomCursor entry;
        uint32_t format = __mvQT_BeginReadAtom(in, &entry, a);
        if (t->_mediaKind == MVqtMediaKind::Video) {
            // The record is appended first and filled in place, so the pointer from back() is used
            // only until the next entry is appended.
            t->_imageDescs.emplace_back();
            ReadVideoDescAtom(in, &entry, format, &t->_imageDescs.back());
        } else {
            t->_soundDescs.emplace_back();
            ReadSoundDescAtom(in, &entry, format, &t->_soundDescs.back());
        }
        __mvQT_EndReadAtom(&entry);
    }
}

// Each entry is a run: how many samples in a row share one duration. Runs of 3 samples at 100 and
// 2 at 50 give a _totalSamples of 5 and a _shortestDuration of 50.
void ReadSttsAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_sttsFlags = __mvQT_GetLong(in, a, "version and flags");
    uint32_t count = __mvQT_GetLong(in, a, "entry count");
    std::vector<unsigned char> bytes = readEntries(in, a, count, 8);
    // Set even for a count of 0, so an empty table can be told from a missing one.
    t->_hasTimeToSample = true;
    t->_timeToSample.resize(count);
    t->_totalSamples = 0;
    t->_shortestDuration = 0x7fffffff;
    for (uint32_t i = 0; i < count; ++i) {
        MVqtTimeToSample& e = t->_timeToSample[i];
        e._count = int32_t(be32(bytes, 2 * i));
        e._duration = int32_t(be32(bytes, 2 * i + 1));
        // Stored values from 0x80000000 up turn negative in the casts and are refused here, along
        // with a duration of 0. With no negative counts, the duration cursor can only move
        // forward.
        if (e._duration < 1 || e._count < 0) __mvQT_Fail(MV_BAD_FILE_FORMAT);
        t->_totalSamples += e._count;
        if (e._duration < t->_shortestDuration) t->_shortestDuration = e._duration;
    }
}

void ReadStssAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_stssFlags = __mvQT_GetLong(in, a, "version and flags");
    uint32_t count = __mvQT_GetLong(in, a, "entry count");
    std::vector<unsigned char> bytes = readEntries(in, a, count, 4);
    t->_syncSamples.resize(count);
    for (uint32_t i = 0; i < count; ++i) t->_syncSamples[i] = be32(bytes, i);
}

void ReadStscAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_stscFlags = __mvQT_GetLong(in, a, "version and flags");
    uint32_t count = __mvQT_GetLong(in, a, "entry count");
    std::vector<unsigned char> bytes = readEntries(in, a, count, 12);
    t->_sampleToChunk.resize(count);
    // Three words make an entry, so entry 2 starts at word 6. The order of the chunk ranges is
    // tested in __mvQT_ChunkRun, where the chunk offsets are at hand too.
    for (uint32_t i = 0; i < count; ++i)
        t->_sampleToChunk[i] = {be32(bytes, 3 * i), be32(bytes, 3 * i + 1), be32(bytes, 3 * i + 2)};
}

void ReadStszAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_stszFlags = __mvQT_GetLong(in, a, "version and flags");
    t->_constantSampleSize = __mvQT_GetLong(in, a, "sample size");
    t->_sampleSizeCount = __mvQT_GetLong(in, a, "entry count");
    // With one size for all samples there is no list to read, and __mvQT_SampleSize answers from
    // the constant without looking at _sampleSizes.
    if (t->_constantSampleSize != 0) return;
    std::vector<unsigned char> bytes = readEntries(in, a, t->_sampleSizeCount, 4);
    t->_sampleSizes.resize(t->_sampleSizeCount);
    for (uint32_t i = 0; i < t->_sampleSizeCount; ++i) t->_sampleSizes[i] = be32(bytes, i);
}

void ReadStcoAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_stcoFlags = __mvQT_GetLong(in, a, "version and flags");
    uint32_t count = __mvQT_GetLong(in, a, "entry count");
    std::vector<unsigned char> bytes = readEntries(in, a, count, 4);
    t->_chunkOffsets.resize(count);
    // Widening from unsigned keeps offsets of 2 GiB and more positive.
    for (uint32_t i = 0; i < count; ++i) t->_chunkOffsets[i] = int64_t(be32(bytes, i));
}

}  // namespace

void ReadVideoDescAtom(MVqtReadContext& in, MVqtAtomCursor* a, uint32_t format,
                       MVqtImageDesc* d)
{
    d->_format = format;
    d->_reserved32 = __mvQT_GetLong(in, a, "reserved");
    d->_reserved16 = uint16_t(__mvQT_GetShort(in, a, "reserved"));
    d->_dataRefIndex = uint16_t(__mvQT_GetShort(in, a, "data reference index"));
    d->_version = uint16_t(__mvQT_GetShort(in, a, "version"));
    d->_revision = uint16_t(__mvQT_GetShort(in, a, "revision level"));
    d->_vendor = __mvQT_GetOSType(in, a, "vendor");
    d->_temporalQuality = __mvQT_GetLong(in, a, "temporal quality");
    d->_spatialQuality = __mvQT_GetLong(in, a, "spatial quality");
    d->_width = __mvQT_GetShort(in, a, "width");
    d->_height = __mvQT_GetShort(in, a, "height");
    if (roundsToFour(format)) {
        // Adding 3 and clearing the low two bits rounds up to a multiple of 4: 318 becomes 320,
        // and 320 stays. The record holds the rounded size, not the stored one.
        d->_width = int16_t((d->_width + 3) & ~3);
        d->_height = int16_t((d->_height + 3) & ~3);
    }
    d->_hRes = __mvQT_GetLong(in, a, "horizontal resolution");
    d->_vRes = __mvQT_GetLong(in, a, "vertical resolution");
    d->_dataSize = __mvQT_GetLong(in, a, "data size");
    d->_frameCount = uint16_t(__mvQT_GetShort(in, a, "frame count"));
    __mvQT_GetStr31(in, a, d->_compressorName);
    d->_depth = __mvQT_GetShort(in, a, "depth");
    d->_colorTableId = __mvQT_GetShort(in, a, "colour table id");
    __mvQT_FlushAtom(in, a);
}

void ReadStblAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    // The tables may come in any order, since each reader fills its own fields and needs no other
    // table's result.
    while (__mvQT_AtomHasMore(a)) {
        MVqtAtomCursor c;
        uint32_t type = __mvQT_BeginReadAtom(in, &c, a);
        switch (type) {
        case MV_FOURCC('s', 't', 's', 'd'): ReadDescriptions(in, &c, t); break;
        case MV_FOURCC('s', 't', 't', 's'): ReadSttsAtom(in, &c, t); break;
        case MV_FOURCC('s', 't', 's', 's'): ReadStssAtom(in, &c, t); break;
        case MV_FOURCC('s', 't', 's', 'c'): ReadStscAtom(in, &c, t); break;
        case MV_FOURCC('s', 't', 's', 'z'): ReadStszAtom(in, &c, t); break;
        case MV_FOURCC('s', 't', 'c', 'o'): ReadStcoAtom(in, &c, t); break;
        // Known but not used, so it is passed over without being recorded as an unknown type.
        case MV_FOURCC('s', 't', 's', 'h'): __mvQT_FlushAtom(in, &c); break;
        default:
            // Only the first unknown type is kept, and reading goes on. 'co64', for one, ends up
            // here, as 'stco' is the only offset table read.
            if (!t->_unknownTableAtom) t->_unknownTableAtom = type;
            __mvQT_SkipAtom(in, &c);
            break;
        }
        __mvQT_EndReadAtom(&c);
    }
}
