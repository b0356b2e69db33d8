// The first audio frame of an MPEG-1 stream.
#include "platform/cl/ClMpegAudioDecoder.h"

#include <string>
#include <vector>

#include "platform/cl/ClMpegProbe.h"

namespace {

constexpr int kRingSize = 64 * 1024;

}  // namespace

int ClMpegAudioDecoder::readHeader(int size, const void* bytes)
{
    std::string error;
    std::vector<unsigned char> es =
        clMpegFirstStream(static_cast<const unsigned char*>(bytes), std::size_t(size), false, &error);
    if (!error.empty()) return fail(CL_ERROR_BAD_DATA, "%s", error.c_str());
    std::size_t at = 0;
    while (at + 4 <= es.size() && !clMpegReadAudioFrame(es.data() + at, es.size() - at, &_format))
        ++at;
    if (at + 4 > es.size())
        return fail(CL_ERROR_BAD_DATA, "No MPEG-1 audio frame in the first %d bytes", size);
    setParam(CL_PARAM_MPEG_CHANNELS, _format.channels);
    setParam(CL_PARAM_MPEG_SAMPLE_WIDTH, 16);
    setParam(CL_PARAM_MPEG_RATE, clFloatParam(float(_format.rate)));
    setParam(CL_PARAM_BUFFER_SIZE, kRingSize);
    return 0;
}
