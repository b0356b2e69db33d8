/*
 * Identifies and reads audio files through libsndfile, on a descriptor the caller has already
 * opened. A handle comes from afOpenFD, answers the parameter queries from the header data stored
 * at opening, hands out frames as 16-bit shorts and ends with afCloseFile. The read position lives
 * in the libsndfile handle, so successive afReadFrames calls continue where the last one stopped.
 * Handles opened for writing share the same struct; their writing flag makes reads fail and sends
 * format changes to the write half.
 */
#include "platform/audiofile/AudioFile.h"

#include <sndfile.h>
#include <unistd.h>

#include "platform/audiofile/AudioFileHandle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The mask drops the encoding and byte-order bits, so AIFF with 16-bit or float samples alike
// gives AF_FILE_AIFF.
int typeOf(int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_AIFF: return AF_FILE_AIFF;
    case SF_FORMAT_WAV: return AF_FILE_WAVE;
    case SF_FORMAT_AU: return AF_FILE_NEXTSND;
    case SF_FORMAT_SD2: return AF_FILE_SD2;
    default: return AF_FILE_OTHER;
    }
}

bool validTrack(AFfilehandle file, int track)
{
    return file && track == AF_DEFAULT_TRACK;
}

}  // namespace

int afIdentifyFD(int fd)
{
    if (::lseek(fd, 0, SEEK_SET) < 0) return AF_FILE_UNKNOWN;
    SF_INFO info{};
    // SF_FALSE keeps sf_close from closing the caller's descriptor, which the rewind below still
    // needs.
    SNDFILE* f = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    int type = AF_FILE_UNKNOWN;
    if (f) {
        type = (info.channels > 0 && info.samplerate > 0) ? typeOf(info.format) : AF_FILE_UNSUPPORTED;
        sf_close(f);
    }
    ::lseek(fd, 0, SEEK_SET);
    return type;
}

AFfilehandle afOpenFD(int fd, const char* mode, AFfilesetup)
{
    if (!mode || std::strcmp(mode, "r") != 0) return nullptr;
    if (::lseek(fd, 0, SEEK_SET) < 0) return nullptr;
    auto* h = new AFfilehandleImpl;
    h->file = sf_open_fd(fd, SFM_READ, &h->info, SF_FALSE);
    if (!h->file) {
        delete h;
        return nullptr;
    }
    return h;
}

int afCloseFile(AFfilehandle file)
{
    if (!file) return -1;
    sf_close(file->file);
    delete file;
    return 0;
}

int afGetChannels(AFfilehandle file, int track)
{
    return validTrack(file, track) ? file->info.channels : -1;
}

double afGetRate(AFfilehandle file, int track)
{
    return validTrack(file, track) ? static_cast<double>(file->info.samplerate) : -1.0;
}

AFframecount afGetFrameCount(AFfilehandle file, int track)
{
    return validTrack(file, track) ? static_cast<AFframecount>(file->info.frames) : -1;
}

int afSetVirtualSampleFormat(AFfilehandle file, int track, int format, int width)
{
    if (!validTrack(file, track)) return -1;
    if (file->writing) return afSetVirtualWriteFormat(file, format, width);
    // libsndfile converts any stored format to 16-bit shorts on reading.
    return (format == AF_SAMPFMT_TWOSCOMP && width == 16) ? 0 : -1;
}

int afReadFrames(AFfilehandle file, int track, void* buffer, int count)
{
    if (!validTrack(file, track) || file->writing || count < 0) return -1;
    int sub = file->info.format & SF_FORMAT_SUBMASK;
    if (sub != SF_FORMAT_FLOAT && sub != SF_FORMAT_DOUBLE)
        return static_cast<int>(sf_readf_short(file->file, static_cast<short*>(buffer), count));
    // Floating-point files hold -1.0..1.0; libsndfile would hand them out as
    // shorts unscaled (all 0 and +-1), so they are scaled here.
    short* out = static_cast<short*>(buffer);
    const int chunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(chunkFrames) * file->info.channels);
    int done = 0;
    while (done < count) {
        int want = std::min(chunkFrames, count - done);
        sf_count_t n = sf_readf_float(file->file, chunk.data(), want);
        // End of data or a read error ends the loop, and the frames already converted are still
        // reported.
        if (n <= 0) break;
        for (sf_count_t i = 0; i < n * file->info.channels; ++i) {
            float v = chunk[static_cast<size_t>(i)] * 32768.0f;
            // NaN must go before the clamp: both comparisons are false for it, so it would reach
            // lrint.
            if (std::isnan(v)) v = 0.0f;
            // Full scale is lopsided: 1.0 becomes 32768 and is held at 32767, while -1.0 is
            // exactly -32768.
            v = v < -32768.0f ? -32768.0f : (v > 32767.0f ? 32767.0f : v);
            *out++ = static_cast<short>(std::lrint(v));
        }
        done += static_cast<int>(n);
    }
    return done;
}
