/*
 * Streams 16-bit frames into a WAV file through libsndfile: open creates the file with the port's
 * rate and channel count, write hands interleaved frames straight to it, and the destructor closes
 * it, which completes the WAV header.
 */
#include "platform/audio/AudioBackendSndfile.h"

#include <utility>

AudioBackendSndfile::AudioBackendSndfile(std::string path) : _path(std::move(path)) {}

AudioBackendSndfile::~AudioBackendSndfile()
{
    if (_file) sf_close(_file);
}

bool AudioBackendSndfile::open(const std::string&, const AudioFormat& format, std::string& error)
{
    if (!format.output) {
        error = "the file device cannot record";
        return false;
    }
    SF_INFO info{};
    info.samplerate = format.rate;
    info.channels = format.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    _file = sf_open(_path.c_str(), SFM_WRITE, &info);
    if (!_file) {
        error = "cannot write " + _path + ": " + sf_strerror(nullptr);
        return false;
    }
    return true;
}

long AudioBackendSndfile::write(const int16_t* samples, long frames, int)
{
    sf_count_t n = sf_writef_short(_file, samples, frames);
    // A short count, as on a full disk, is reported as failure and not as a partial write.
    return n == frames ? frames : -1;
}

long AudioBackendSndfile::read(int16_t*, long, int)
{
    return -1;
}

long AudioBackendSndfile::filled()
{
    return 0;
}
