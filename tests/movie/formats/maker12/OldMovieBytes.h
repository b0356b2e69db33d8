// Files of the maker's versions 1 and 2 built byte by byte: the fixed
// header, one record per frame, then each frame's sound and image.
#ifndef TESTS_MOVIE_FORMATS_MAKER12_OLDMOVIEBYTES_H
#define TESTS_MOVIE_FORMATS_MAKER12_OLDMOVIEBYTES_H

#include <cstdint>
#include <vector>

#include "platform/base/ByteOrder.h"

using Bytes = std::vector<unsigned char>;

// Describes an old movie as plain fields and turns them into file bytes on request. Tests set the
// fields, wrong values included, and bytes() writes them big-endian without checking them. The
// header and records are laid out first at their full size, then each frame's sound and image are
// appended while its record is filled in. Header bytes that no field covers stay 0.
struct OldMovie {
    int version = 2;
    int width = 64;
    int height = 48;
    double rate = 10.0;
    int audio = 1;
    int32_t code = 10;
    int32_t loopMode = 2;
    int32_t audioRate = 8000;
    int32_t audioWidth = 2;
    int32_t channels = 2;
    int32_t declaredFrames = noCount;  //!< the header's count; noCount: frames.size()
    std::vector<Bytes> frames;    //!< image data
    std::vector<Bytes> sounds;    //!< sound data of each frame (may be fewer)

    // INT32_MIN stands for "not set", which leaves 0 and small negative counts free to be
    // declared.
    static constexpr int32_t noCount = INT32_MIN;
    static constexpr int headerBytes = 592;
    static constexpr int recordBytes = 20;

    Bytes bytes() const
    {
        using namespace byteorder;
        int32_t count = declaredFrames != noCount ? declaredFrames : int32_t(frames.size());
        size_t records = frames.empty() ? 1 : frames.size();
        Bytes out(headerBytes + records * recordBytes, 0);
        unsigned char* h = out.data();
        writeBE32(h, 0x4D4F5649);  // "MOVI"
        writeBE16(h + 4, uint16_t(version));
        writeBE16(h + 6, uint16_t(width));
        writeBE16(h + 8, uint16_t(height));
        writeBEDouble(h + 16, rate);
        writeBE16(h + 24, uint16_t(audio));
        writeBE32(h + 28, uint32_t(count));
        writeBE32(h + 32, uint32_t(code));
        writeBE32(h + 52, uint32_t(loopMode));
        writeBE32(h + 56, uint32_t(audioRate));
        writeBE32(h + 60, uint32_t(audioWidth));
        writeBE32(h + 68, uint32_t(channels));
        for (size_t i = 0; i < frames.size(); ++i) {
            const Bytes empty;
            const Bytes& sound = i < sounds.size() ? sounds[i] : empty;
            // Version 1 counts its sound per channel.
            uint32_t soundField = uint32_t(sound.size()) * (version == 1 ? uint32_t(channels) : 1u);
            unsigned char* r = out.data() + headerBytes + i * recordBytes;
            // The record's offset is the current end of the data, where this frame's sound begins.
            // It is written before the inserts below, which may move the buffer and leave `r`
            // dangling.
            writeBE32(r, uint32_t(out.size()));
            writeBE32(r + 4, soundField);
            writeBE32(r + 8, uint32_t(frames[i].size()));
            out.insert(out.end(), sound.begin(), sound.end());
            // Makes the sound fill the size its record claims: 2000 bytes of version-1 stereo are
            // padded with zeros to 4000. The image then starts right after that size.
            out.resize(readBE32(out.data() + headerBytes + i * recordBytes) + soundField, 0);
            out.insert(out.end(), frames[i].begin(), frames[i].end());
        }
        return out;
    }
};

#endif
