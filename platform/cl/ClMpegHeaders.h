// The headers of MPEG-1 elementary streams that the decoders and the
// stream probe read: the video sequence header and the audio frame header.
#ifndef PLATFORM_CL_CLMPEGHEADERS_H
#define PLATFORM_CL_CLMPEGHEADERS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ClMpegSequence {
    int width = 0;
    int height = 0;
    float frameRate = 0;
    float pixelAspect = 1;  //!< width over height of a pixel
};

struct ClMpegAudioFrame {
    int layer = 0;  //!< 1, 2 or 3
    int rate = 0;   //!< samples per second
    int channels = 0;
    int bytes = 0;    //!< the frame's size, header included
    int samples = 0;  //!< per channel
};

//! The sequence header at `p` (its start code included). False when it is
//! not one this system reads.
bool clMpegReadSequence(const unsigned char* p, std::size_t size, ClMpegSequence* out);

//! The MPEG-1 audio frame header at `p` (4 bytes). False when it is none.
bool clMpegReadAudioFrame(const unsigned char* p, std::size_t size, ClMpegAudioFrame* out);

//! The elementary stream of the first video (`video`) or audio stream in
//! the first `size` bytes of a file: the bytes themselves for a file of
//! video alone. Empty with `error` set when the bytes cannot be read, or
//! empty without an error when there is no such stream.
std::vector<unsigned char> clMpegFirstStream(const unsigned char* bytes, std::size_t size,
                                             bool video, std::string* error);

#endif
