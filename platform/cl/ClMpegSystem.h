// Our reading of MPEG-1 system streams: pack headers, the system header and
// the packets of each elementary stream, with the file offsets of their
// payloads, so that a decoder can name the byte ranges it wants next. A
// stream that starts with a video sequence header is video alone.
#ifndef PLATFORM_CL_CLMPEGSYSTEM_H
#define PLATFORM_CL_CLMPEGSYSTEM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

//! Start codes (after the prefix 0x000001).
enum ClMpegCode {
    CL_MPEG_PICTURE = 0x00,
    CL_MPEG_SEQUENCE = 0xb3,
    CL_MPEG_SEQUENCE_END = 0xb7,
    CL_MPEG_GOP = 0xb8,
    CL_MPEG_END = 0xb9,
    CL_MPEG_PACK = 0xba,
    CL_MPEG_SYSTEM = 0xbb,
};

//! One piece of a system stream at an offset of the file.
struct ClMpegUnit {
    enum Kind { Packet, Header, End } kind = Header;
    int streamId = 0;          //!< of a packet
    int64_t start = 0;         //!< offset of its start code
    int64_t next = 0;          //!< offset after it
    int64_t payload = 0;       //!< offset of a packet's payload
    std::size_t payloadSize = 0;
};

//! Reads the unit at `at` from `bytes`, which hold the file from offset
//! `base`. 1 with `unit` filled; 0 when the unit does not end within the
//! bytes; -1 with `error` saying what is wrong.
int clMpegReadUnit(const unsigned char* bytes, std::size_t size, int64_t base, int64_t at,
                   ClMpegUnit* unit, std::string* error);

//! Passes each unit of the system stream in the first `size` bytes of a
//! file to `visit`, up to the end code, a unit cut by the end of the bytes
//! or zeros that pad a short file. False with `error` set on bad bytes.
bool clMpegWalk(const unsigned char* bytes, std::size_t size, std::string* error,
                const std::function<void(const ClMpegUnit&)>& visit);

inline bool clMpegIsVideo(int streamId)
{
    return streamId >= 0xe0 && streamId <= 0xef;
}

inline bool clMpegIsAudio(int streamId)
{
    return streamId >= 0xc0 && streamId <= 0xdf;
}

//! True when the bytes start with the prefix and `code`.
inline bool clMpegIsCode(const unsigned char* p, int code)
{
    return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == code;
}

#endif
