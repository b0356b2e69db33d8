/*
 * Builds and checks the Q bytes that carry a frame's position from the drive to the parser. The
 * builder turns two frame counts into time codes and seals the first ten bytes with an inverted
 * CRC. The parser checks that seal before it decodes any digits.
 */
#include "platform/cdaudio/CDSubcode.h"

#include <cstring>

namespace {

// Keeps two digits only: 100 comes out as 00.
unsigned char bcd(long v)
{
    return static_cast<unsigned char>(((v / 10) % 10) << 4 | (v % 10));
}

uint16_t crc16(const unsigned char* p, int n)
{
    uint16_t crc = 0;
    for (int i = 0; i < n; ++i) {
        crc ^= static_cast<uint16_t>(p[i] << 8);
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

}  // namespace

namespace CDSubcode {

CDTIMECODE toTimecode(long frames)
{
    if (frames < 0) frames = 0;
    CDTIMECODE tc;
    // 7325 frames are 1 minute (4500), 37 seconds (2775) and 50 frames.
    tc.minutes = bcd(frames / (75 * 60));
    tc.seconds = bcd((frames / 75) % 60);
    tc.frames = bcd(frames % 75);
    return tc;
}

void makeQ(unsigned char* q, int track, bool dataTrack, long relFrames, long absFrames)
{
    std::memset(q, 0, CDDA_SUBCODESIZE);
    q[0] = static_cast<unsigned char>((dataTrack ? 0x40 : 0x00) | 0x01);
    // The lead-out mark is not a BCD number, so it bypasses bcd().
    q[1] = track == CD_LEADOUT_TRACK ? 0xAA : bcd(track);
    q[2] = bcd(1);
    CDTIMECODE rel = toTimecode(relFrames);
    CDTIMECODE abs = toTimecode(absFrames);
    q[3] = rel.minutes;
    q[4] = rel.seconds;
    q[5] = rel.frames;
    q[7] = abs.minutes;
    q[8] = abs.seconds;
    q[9] = abs.frames;
    uint16_t crc = static_cast<uint16_t>(~crc16(q, 10));
    q[10] = static_cast<unsigned char>(crc >> 8);
    q[11] = static_cast<unsigned char>(crc);
}

bool validQ(const unsigned char* q)
{
    if ((q[0] & 0x0f) != 1) return false;
    uint16_t crc = static_cast<uint16_t>(~crc16(q, 10));
    return q[10] == (crc >> 8) && q[11] == (crc & 0xff);
}

int fromBCD(unsigned char b)
{
    if (b == 0xAA) return CD_LEADOUT_TRACK;
    return (b >> 4) * 10 + (b & 0x0f);
}

}  // namespace CDSubcode
