// Writes a small BIN/CUE image at test time: audio tracks of given lengths
// (in CD frames) whose samples tell where they are: left = the disc's frame
// number (588 to a CD frame) modulo 30000, right = 1000 times the track.
#ifndef TESTS_PLATFORM_CDAUDIO_CDIMAGE_H
#define TESTS_PLATFORM_CDAUDIO_CDIMAGE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace CDImage {

//! Left sample of disc frame n (588 frames to a CD frame).
inline int16_t leftAt(long n)
{
    return static_cast<int16_t>(n % 30000);
}

//! Writes dir/disc.bin and dir/disc.cue; answers the cue path. dataTrack
//! makes the single track a data track instead.
inline std::string write(const std::string& dir, const std::vector<int>& trackSectors, bool dataTrack = false)
{
    std::string bin = dir + "/disc.bin", cue = dir + "/disc.cue";
    std::FILE* b = std::fopen(bin.c_str(), "wb");
    std::FILE* c = std::fopen(cue.c_str(), "w");
    if (!b || !c) return "";
    std::fprintf(c, "FILE \"disc.bin\" BINARY\n");
    long sector = 0;
    for (size_t t = 0; t < trackSectors.size(); ++t) {
        std::fprintf(c, "  TRACK %02d %s\n    INDEX 01 %02ld:%02ld:%02ld\n", static_cast<int>(t + 1),
                     dataTrack ? "MODE1/2352" : "AUDIO", sector / 4500, (sector / 75) % 60, sector % 75);
        for (int s = 0; s < trackSectors[t]; ++s, ++sector) {
            for (int f = 0; f < 588; ++f) {
                long n = sector * 588 + f;
                int16_t left = leftAt(n), right = static_cast<int16_t>(1000 * (t + 1));
                unsigned char bytes[4] = {uint8_t(left), uint8_t(uint16_t(left) >> 8), uint8_t(right),
                                          uint8_t(uint16_t(right) >> 8)};
                std::fwrite(bytes, 1, 4, b);
            }
        }
    }
    std::fclose(b);
    std::fclose(c);
    return cue;
}

}  // namespace CDImage

#endif
