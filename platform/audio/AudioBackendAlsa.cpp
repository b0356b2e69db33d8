/*
 * Moves interleaved 16-bit samples between a port and a non-blocking ALSA PCM. After open has set
 * the device up, write and read both run through transfer, which repeats a single PCM call until
 * all frames are through. When the PCM is full or empty it waits in waitReady, and other errors go
 * to recover. Frames are the unit of PCM calls and samples that of the port's queue, so the
 * channel count converts between them.
 */
#include "platform/audio/AudioBackendAlsa.h"

#include "platform/audio/AbortableWait.h"
#include "platform/audio/AlsaQuiet.h"

#include <poll.h>

#include <cerrno>
#include <utility>
#include <vector>

AudioBackendAlsa::AudioBackendAlsa(std::string pcmName) : _pcmName(std::move(pcmName)) {}

AudioBackendAlsa::~AudioBackendAlsa()
{
    if (_pcm) {
        // Discards what is still queued, so closing does not wait for it to play.
        if (_format.output) snd_pcm_drop(_pcm);
        snd_pcm_close(_pcm);
    }
}

bool AudioBackendAlsa::open(const std::string&, const AudioFormat& format, std::string& error)
{
    _format = format;
    snd_pcm_stream_t stream = format.output ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE;
    alsaQuiet();
    int err = snd_pcm_open(&_pcm, _pcmName.c_str(), stream, SND_PCM_NONBLOCK);
    if (err < 0) {
        _pcm = nullptr;
        error = "cannot open ALSA device " + _pcmName + ": " + snd_strerror(err);
        return false;
    }
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    unsigned rate = static_cast<unsigned>(format.rate);
    // The queue is given in samples and ALSA wants frames: 88200 samples on 2 channels ask for
    // 44100 frames. Without a queue size, half a second is asked for.
    snd_pcm_uframes_t buffer = static_cast<snd_pcm_uframes_t>(
        format.queueSamples > 0 ? format.queueSamples / format.channels : format.rate / 2);
    // The chain stops at the first step that fails, so err holds that step's reason.
    if ((err = snd_pcm_hw_params_any(_pcm, hw)) < 0 ||
        (err = snd_pcm_hw_params_set_access(_pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
        (err = snd_pcm_hw_params_set_format(_pcm, hw, SND_PCM_FORMAT_S16)) < 0 ||
        (err = snd_pcm_hw_params_set_channels(_pcm, hw, format.channels)) < 0 ||
        (err = snd_pcm_hw_params_set_rate_near(_pcm, hw, &rate, nullptr)) < 0 ||
        (err = snd_pcm_hw_params_set_buffer_size_near(_pcm, hw, &buffer)) < 0 ||
        (err = snd_pcm_hw_params(_pcm, hw)) < 0 || (err = snd_pcm_prepare(_pcm)) < 0) {
        error = "cannot set up ALSA device " + _pcmName + ": " + snd_strerror(err);
        snd_pcm_close(_pcm);
        _pcm = nullptr;
        return false;
    }
    // Capture starts here so that filled can count samples before the first read.
    if (!format.output) snd_pcm_start(_pcm);
    return true;
}

bool AudioBackendAlsa::waitReady(int abortFd)
{
    int n = snd_pcm_poll_descriptors_count(_pcm);
    if (n <= 0) return AbortableWait::sleepMs(abortFd, 10);
    std::vector<pollfd> fds(static_cast<size_t>(n) + 1);
    snd_pcm_poll_descriptors(_pcm, fds.data(), static_cast<unsigned>(n));
    // The abort descriptor takes the extra last slot, which poll is told to leave out when there
    // is none.
    fds[n] = pollfd{abortFd, POLLIN, 0};
    for (;;) {
        int r = ::poll(fds.data(), static_cast<nfds_t>(abortFd >= 0 ? n + 1 : n), 1000);
        if (r < 0 && errno != EINTR) return false;
        if (abortFd >= 0 && (fds[n].revents & POLLIN)) return false;
        if (r <= 0) return true;  // time-out: let the caller try again
        unsigned short revents = 0;
        // ALSA has to translate the events, since for some PCMs the raw flags on the descriptors
        // do not have their usual meaning.
        snd_pcm_poll_descriptors_revents(_pcm, fds.data(), static_cast<unsigned>(n), &revents);
        // An error counts as ready: the next PCM call then returns it, and transfer hands it to
        // recover.
        if (revents & (POLLOUT | POLLIN | POLLERR)) return true;
    }
}

bool AudioBackendAlsa::recover(long err)
{
    return snd_pcm_recover(_pcm, static_cast<int>(err), 1) >= 0;
}

template <class Step>
long AudioBackendAlsa::transfer(long frames, int abortFd, Step step)
{
    long done = 0;
    while (done < frames) {
        // Checked on each round, so an abort is seen even while the PCM never makes the loop wait.
        // Frames already moved are not reported then.
        if (AbortableWait::aborted(abortFd)) return -1;
        snd_pcm_sframes_t n = step(done);
        if (n == -EAGAIN) {
            if (!waitReady(abortFd)) return -1;
        } else if (n < 0) {
            if (!recover(n)) return -1;
        } else {
            done += n;
        }
    }
    return frames;
}

long AudioBackendAlsa::write(const int16_t* samples, long frames, int abortFd)
{
    return transfer(frames, abortFd, [&](long done) {
        return snd_pcm_writei(_pcm, samples + done * _format.channels,
                              static_cast<snd_pcm_uframes_t>(frames - done));
    });
}

long AudioBackendAlsa::read(int16_t* samples, long frames, int abortFd)
{
    return transfer(frames, abortFd, [&](long done) {
        return snd_pcm_readi(_pcm, samples + done * _format.channels,
                             static_cast<snd_pcm_uframes_t>(frames - done));
    });
}

long AudioBackendAlsa::filled()
{
    snd_pcm_sframes_t avail = snd_pcm_avail(_pcm);
    if (avail < 0) return 0;
    if (!_format.output) return static_cast<long>(avail) * _format.channels;
    // Playback counts what is still to be heard, capture what is ready to read. A delay of 1024
    // frames on 2 channels gives 2048 samples; an error gives 0.
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(_pcm, &delay) < 0 || delay < 0) return 0;
    return static_cast<long>(delay) * _format.channels;
}
