/*
 * Implements ports as handles over a backend that is picked by device name. A configuration
 * collects checked values; opening a port copies them into the port's format, opens the backend,
 * makes the descriptor and only then counts the port as open, and closing undoes this. Reads and
 * writes pass to the backend together with the port's abort descriptor. Rejected settings and
 * failed opens are reported through one process-wide handler. Parameter queries combine the
 * open-port counters kept here with the values in AudioSettings.
 */
#include "platform/audio/AudioPort.h"
#include "platform/audio/AudioPortImpl.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioBackendAlsa.h"
#include "platform/audio/AudioBackendMemory.h"
#include "platform/audio/AudioBackendSndfile.h"
#include "platform/audio/AudioSettings.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void defaultHandler(long code, const char* format, ...)
{
    std::fprintf(stderr, "audio port error %ld: ", code);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// Atomic, so a handler can be swapped, and ports opened or closed, from different threads without
// a lock.
std::atomic<ALerrfunc> errorHandler{&defaultHandler};
std::atomic<long> openOutputs{0};
std::atomic<long> openInputs{0};

// Counts the device knows without a setting.
bool portCount(long param, long& value)
{
    if (param == AL_OUTPUT_COUNT) value = openOutputs.load();
    else if (param == AL_INPUT_COUNT) value = openInputs.load();
    else return false;
    return true;
}

}  // namespace

void alReportError(long code, const std::string& text)
{
    ALerrfunc handler = errorHandler.load();
    // The text goes in as an argument of "%s", because a device name or path in it may contain a
    // percent sign that would otherwise be read as a format directive.
    if (handler) handler(code, "%s", text.c_str());
}

int alDeviceRate(bool output)
{
    long rate = 0;
    // A rate of zero or less falls through to the input rate, which is how AL_RATE_INPUTRATE
    // works: output -1 with input 48000 gives 48000.
    if (output && AudioSettings::getParam(AL_OUTPUT_RATE, rate) && rate > 0) return static_cast<int>(rate);
    if (AudioSettings::getParam(AL_INPUT_RATE, rate) && rate > 0) return static_cast<int>(rate);
    return 44100;
}

std::unique_ptr<AudioBackend> AudioBackend::create(const std::string& device)
{
    if (device == "memory") return std::make_unique<AudioBackendMemory>();
    const std::string sndfilePrefix = "sndfile:";
    // Only the prefix length is compared, so "sndfile:out.wav" matches and yields the path
    // "out.wav". A name that matches neither test is taken as an ALSA PCM name.
    if (device.compare(0, sndfilePrefix.size(), sndfilePrefix) == 0)
        return std::make_unique<AudioBackendSndfile>(device.substr(sndfilePrefix.size()));
    return std::make_unique<AudioBackendAlsa>(device);
}

ALerrfunc alSetErrorHandler(ALerrfunc handler)
{
    return errorHandler.exchange(handler);
}

ALconfig alNewConfig()
{
    return new ALconfigImpl;
}

int alFreeConfig(ALconfig config)
{
    if (!config) return -1;
    delete config;
    return 0;
}

int alSetSampFmt(ALconfig config, long format)
{
    if (!config || format != AL_SAMPFMT_TWOSCOMP) {
        alReportError(AL_BAD_VALUE, "only two's complement samples are supported");
        return -1;
    }
    return 0;
}

int alSetWidth(ALconfig config, long width)
{
    if (!config || width != AL_SAMPLE_16) {
        alReportError(AL_BAD_VALUE, "only 16-bit samples are supported");
        return -1;
    }
    return 0;
}

int alSetQueueSize(ALconfig config, long samples)
{
    if (!config || samples <= 0) {
        alReportError(AL_BAD_VALUE, "bad queue size");
        return -1;
    }
    config->queueSamples = samples;
    return 0;
}

int alSetChannels(ALconfig config, long channels)
{
    if (!config || (channels != 1 && channels != 2)) {
        alReportError(AL_BAD_VALUE, "only 1 or 2 channels are supported");
        return -1;
    }
    config->channels = static_cast<int>(channels);
    return 0;
}

ALport alOpenPort(const char* name, const char* direction, ALconfig config)
{
    if (!direction || (std::strcmp(direction, "r") != 0 && std::strcmp(direction, "w") != 0)) {
        alReportError(AL_BAD_VALUE, "port direction must be \"r\" or \"w\"");
        return nullptr;
    }
    ALconfigImpl defaults;
    // The port copies these values, so the caller may change or free the configuration once the
    // port is open.
    const ALconfigImpl& c = config ? *config : defaults;
    auto port = std::make_unique<ALportImpl>();
    port->format.output = direction[0] == 'w';
    port->format.channels = c.channels;
    port->format.rate = alDeviceRate(port->format.output);
    port->format.queueSamples = c.queueSamples;
    // Half the queue until alSetFillPoint is called: 100000 samples give 50000. The backend hears
    // only of later changes, through noteFillPoint.
    port->fillPoint = c.queueSamples / 2;
    port->name = name ? name : "";
    std::string device = AudioSettings::device();
    port->backend = AudioBackend::create(device);
    std::string error;
    if (!port->backend->open(name ? name : "", port->format, error)) {
        // Returning here destroys the port and its backend through the unique_ptr. The open count
        // needs no correction, since it is raised only after the last step that can fail.
        alReportError(AL_BAD_DEVICE, error);
        return nullptr;
    }
    // An eventfd whose counter is zero has room for a write, so a poll for writing returns at
    // once.
    port->readyFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (port->readyFd < 0) {
        alReportError(AL_BAD_PORT, "cannot make the port descriptor");
        return nullptr;
    }
    (port->format.output ? openOutputs : openInputs)++;
    // The caller owns the port from here until alClosePort deletes it.
    return port.release();
}

int alClosePort(ALport port)
{
    if (!port) return 0;
    (port->format.output ? openOutputs : openInputs)--;
    if (port->readyFd >= 0) ::close(port->readyFd);
    // This also destroys the backend; with the WAV device it is the moment the file is closed.
    delete port;
    return 0;
}

int alSetFillPoint(ALport port, long samples)
{
    if (!port || samples < 0) return -1;
    port->fillPoint = samples;
    port->backend->noteFillPoint(samples);
    return 0;
}

int ALgetfd(ALport port)
{
    // The descriptor always counts as ready; the write itself waits for room
    // in the device queue, and can be aborted.
    return port ? port->readyFd : -1;
}

int alWriteFrames(ALport port, const void* samples, int frames)
{
    if (!port || !port->format.output || frames < 0) return -1;
    return static_cast<int>(
        port->backend->write(static_cast<const int16_t*>(samples), frames, port->abortFd));
}

int alReadFrames(ALport port, void* samples, int frames)
{
    if (!port || port->format.output || frames < 0) return -1;
    return static_cast<int>(port->backend->read(static_cast<int16_t*>(samples), frames, port->abortFd));
}

int alGetFilled(ALport port)
{
    return port ? static_cast<int>(port->backend->filled()) : -1;
}

int alSetAbortFD(ALport port, int fd)
{
    if (!port) return -1;
    port->abortFd = fd;
    return 0;
}

long ALgetparams(long device, long* pvbuf, long count)
{
    if (device != AL_DEFAULT_DEVICE || !pvbuf || count < 0) return -1;
    // Works on whole pairs, so an odd last entry is ignored: a count of 5 handles the parameters
    // at 0 and 2. The counters are asked before the settings, so a stored value under the same
    // number cannot hide them. An unknown parameter leaves its value slot untouched.
    for (long i = 0; i + 1 < count; i += 2) {
        long value = 0;
        if (portCount(pvbuf[i], value) || AudioSettings::getParam(pvbuf[i], value))
            pvbuf[i + 1] = value;
    }
    return 0;
}

long ALgetdefault(long device, long param)
{
    long value = 0;
    if (device != AL_DEFAULT_DEVICE) return -1;
    if (param == AL_OUTPUT_COUNT || param == AL_INPUT_COUNT) return 0;
    if (!AudioSettings::getDefault(param, value)) return -1;
    return value;
}
