// Probing an MPEG-1 stream's start: a video stream alone, a system stream
// with its video and audio streams counted, or an audio stream alone.
#include "platform/cl/ClMpegProbe.h"

#include <cstring>
#include <set>
#include <string>

#include "platform/cl/ClMpegHeaders.h"
#include "platform/cl/ClMpegSystem.h"

// Sorts the start of a stream by its first bytes and publishes the result as parameters.
// readHeader tries a video sequence code, then an audio frame header, and only then walks the
// packets behind a pack header, so a system stream costs a pass over the bytes given. The two
// float helpers copy bit patterns, which lets a fraction pass through an integer parameter
// unchanged.
int clFloatParam(float value)
{
    int bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float clParamFloat(int value)
{
    float f = 0;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

int ClMpegProbe::readHeader(int size, const void* bytes)
{
    auto* p = static_cast<const unsigned char*>(bytes);
    std::size_t n = std::size_t(size);
    ClMpegAudioFrame frame;
    if (n >= 4 && clMpegIsCode(p, CL_MPEG_SEQUENCE)) {
        setParam(CL_PARAM_MPEG_STREAM_KIND, 1);
        setParam(CL_PARAM_MPEG_VIDEO_STREAMS, 1);
        setParam(CL_PARAM_MPEG_AUDIO_STREAMS, 0);
        return 0;
    }
    if (clMpegReadAudioFrame(p, n, &frame)) {
        setParam(CL_PARAM_MPEG_STREAM_KIND, 0);
        setParam(CL_PARAM_MPEG_VIDEO_STREAMS, 0);
        setParam(CL_PARAM_MPEG_AUDIO_STREAMS, 1);
        return 0;
    }
    if (n < 4 || !clMpegIsCode(p, CL_MPEG_PACK))
        return fail(CL_ERROR_BAD_DATA, "Not an MPEG-1 stream: no pack or sequence header at byte 0");
    // Each packet repeats its stream's id, so sets count the streams: packets e0, c0, e0 make one
    // video and one audio stream.
    std::set<int> video, audio;
    std::string error;
    bool ok = clMpegWalk(p, n, &error, [&](const ClMpegUnit& unit) {
        if (unit.kind != ClMpegUnit::Packet) return;
        if (clMpegIsVideo(unit.streamId)) video.insert(unit.streamId);
        if (clMpegIsAudio(unit.streamId)) audio.insert(unit.streamId);
    });
    if (!ok) return fail(CL_ERROR_BAD_DATA, "%s", error.c_str());
    setParam(CL_PARAM_MPEG_STREAM_KIND, 2);
    setParam(CL_PARAM_MPEG_VIDEO_STREAMS, int(video.size()));
    setParam(CL_PARAM_MPEG_AUDIO_STREAMS, int(audio.size()));
    return 0;
}
