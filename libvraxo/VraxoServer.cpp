/*
 * Turns the listed sources into one stereo block after another: serverLoop repeats runCycle, which
 * copies the list into _walk, has the sources fill the shared scratchBuf one by one, adds their
 * blocks into outBuf, then writes and clears it. Other threads edit the list under the mutex at
 * any moment, so the two sides meet at _current: the cycle sets it before entering a source and
 * clears it after, and waitUntilLeftLocked blocks until it has moved on. Functions ending in
 * Locked expect the mutex to be held already. Stopping sets _stop and signals both descriptors,
 * and the thread is joined before buffers and port are released.
 */
#include "libvraxo/VraxoServer.h"

#include "libvraxo/VSound.h"
#include "libvraxo/VraxoMix.h"
#include "platform/base/FatalAssert.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

int VraxoServer::serverPID = 0;
VraxoServer::StartMode VraxoServer::_startMode = VraxoServer::StartMode::Thread;

namespace {

// Rates beyond this are refused like an unsupported panel setting: the
// blocks would no longer be reasonable allocations.
const int maxOutputRate = 768000;

// Adds one to the eventfd's counter, which keeps the descriptor readable for poll until drainFd
// empties it. The descriptors are non-blocking, so this can be called with the mutex held.
void signalFd(int fd)
{
    uint64_t one = 1;
    ssize_t n = ::write(fd, &one, sizeof one);
    (void)n;
}

// One read resets the counter to zero however many signals were added; on an empty counter the
// non-blocking read fails at once instead of waiting.
void drainFd(int fd)
{
    uint64_t count;
    ssize_t n = ::read(fd, &count, sizeof count);
    (void)n;
}

}  // namespace

// The server pointer is copied so that the destructor lowers the count on the same server that
// raised it, even if VSound::server has changed in between.
VraxoServer::Hold::Hold(VSound* sound) : _server(VSound::server), _sound(sound)
{
    if (_server) _server->holdSound(sound);
}

VraxoServer::Hold::~Hold()
{
    if (_server) _server->releaseSound(_sound);
}

VraxoServer::VraxoServer()
{
    _stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    _abortFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

VraxoServer::~VraxoServer()
{
    // Each server stops its own thread: a second server of the process
    // leaves the first one's alone.
    if (_pid > 0) {
        std::fprintf(stderr, "VraxoServer destroyed, killing serverPID\n");
        // The join has to come first: a running cycle still uses the list, the buffers and the
        // port that are released below.
        stopThread();
        if (serverPID == _pid) serverPID = 0;
    }
    // Sources outlive the server: they leave its list so that a later
    // server can take them again.
    while (sourceHead) {
        VSound* s = sourceHead;
        // The next pointer is read before it is cleared, otherwise the rest of the list would be
        // lost.
        sourceHead = s->serverQueueNext;
        s->serverQueueNext = nullptr;
        s->_listed = false;
    }
    numSound = 0;
    std::fprintf(stderr, "VraxoServer destructor called\n");
    if (outPort) alClosePort(outPort);
    if (config) alFreeConfig(config);
    std::free(outBuf);
    std::free(scratchBuf);
    if (_stopFd >= 0) ::close(_stopFd);
    if (_abortFd >= 0) ::close(_abortFd);
}

void VraxoServer::setStartMode(StartMode mode)
{
    _startMode = mode;
}

void VraxoServer::shutdownServer()
{
    VraxoServer* s = VSound::server;
    if (!s) return;
    // From a callback (exit() called in one runs this at exit) the thread
    // cannot wait for itself: its cycles are only asked to end.
    if (s->onServerThread()) {
        s->requestStop();
        return;
    }
    // The pointer changes only once no cycle can read it.
    s->stopThread();
    // Cleared before the delete, so the destructor already runs with no current server set.
    VSound::server = nullptr;
    delete s;
}

void VraxoServer::stopThread()
{
    requestStop();
    // Not joinable in manual mode or after a failed start, where there is no thread to wait for.
    if (_thread.joinable()) _thread.join();
}

bool VraxoServer::onServerThread()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _serverThread == std::this_thread::get_id();
}

void VraxoServer::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex so that a thread about to sleep on _idle either sees the flag in its
        // predicate or is already waiting when notify_all comes.
        _stop = true;
        // Neither is drained again: every later wait gives up at once.
        signalFd(_stopFd);
        signalFd(_abortFd);
    }
    _idle.notify_all();
}

int VraxoServer::initializeServer()
{
    int pid = -1;
    if (_stopFd < 0 || _abortFd < 0) {
        pid = -1;
    } else if (_startMode == StartMode::Manual) {
        pid = static_cast<int>(::getpid());
    } else if (_startMode == StartMode::Thread) {
        try {
            std::promise<int> started;
            std::future<int> id = started.get_future();
            // The thread stores its id before it fulfils the promise, so onServerThread is already
            // right when initializeServer returns. Waiting on the future also keeps the promise,
            // captured by reference, in scope until the id has been delivered.
            _thread = std::thread([this, &started] {
                {
                    std::lock_guard<std::mutex> lock(_mutex);
                    _serverThread = std::this_thread::get_id();
                }
                started.set_value(static_cast<int>(::syscall(SYS_gettid)));
                startServer(this);
            });
            pid = id.get();
        } catch (const std::exception&) {
            // A thread that cannot be created throws; the negative id then makes the destructor
            // skip its stop message and stopThread.
            pid = -1;
        }
    }
    _pid = pid;
    // serverPID names the process's server, not a second one made beside it.
    if (VSound::server == this) serverPID = pid;
    std::fprintf(stderr, "Server PID = %d\n", pid);
    return pid;
}

void VraxoServer::startServer(void* serverObject)
{
    static_cast<VraxoServer*>(serverObject)->serverLoop();
}

void VraxoServer::addSound(VSound* sound)
{
    std::lock_guard<std::mutex> lock(_mutex);
    addSoundLocked(sound);
}

void VraxoServer::addSoundLocked(VSound* sound)
{
    // Linking a source twice would overwrite its only next pointer and could turn the list into a
    // loop, so a listed source is left where it is.
    if (!sound || sound->_listed) return;
    sound->serverQueueNext = sourceHead;
    sourceHead = sound;
    sound->_listed = true;
    ++numSound;
    // Room for every listed source, so that a cycle never allocates.
    if (_walk.capacity() < static_cast<size_t>(numSound)) _walk.reserve(static_cast<size_t>(numSound) * 2);
    // Doubling keeps reallocations rare: the first source reserves 2 places, the third 6, the
    // seventh 14. This may happen in the middle of a cycle, which is why runCycle reaches these
    // vectors by index and under the mutex.
    if (_finished.capacity() < static_cast<size_t>(numSound))
        _finished.reserve(static_cast<size_t>(numSound) * 2);
    std::fprintf(stderr, "Sound added to server (len = %d)\n", numSound);
    std::fprintf(stderr, "Sound added to server (addr = %lx)\n",
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(sound)));
}

void VraxoServer::removeSound(VSound* sound)
{
    std::lock_guard<std::mutex> lock(_mutex);
    removeSoundLocked(sound);
}

// Head and non-head removals unlink in the same way and differ only in their messages. An unlisted
// or null source changes nothing but still prints.
void VraxoServer::removeSoundLocked(VSound* sound)
{
    if (sound && sourceHead == sound) {
        unlinkLocked(sound);
        std::fprintf(stderr, "Sound removed from server (len = %d)\n", numSound);
        return;
    }
    std::fprintf(stderr, "removeSound - remove non-head (Before loop)\n");
    if (sound && sound->_listed) {
        unlinkLocked(sound);
        std::fprintf(stderr, "Sound removed from server (len= %d)\n", numSound);
        return;
    }
    std::fprintf(stderr, "VraxoServer::removeSound- Unable to find target\n");
}

void VraxoServer::takeOffLocked(std::unique_lock<std::mutex>& lock, VSound* sound)
{
    // Unlinking first means the cycle finds _listed false and cannot enter the source again once
    // it has left it.
    removeSoundLocked(sound);
    // A cycle blocked inside the source (a quiet peer) would otherwise keep
    // every other source silent until data came.
    waitUntilLeftLocked(lock, sound);
}

// Walks the links themselves rather than the nodes, so removing the head needs no special case.
// Nothing changes, numSound included, when the source is not found.
void VraxoServer::unlinkLocked(VSound* sound)
{
    VSound** link = &sourceHead;
    while (*link && *link != sound) link = &(*link)->serverQueueNext;
    if (!*link) return;
    *link = sound->serverQueueNext;
    sound->serverQueueNext = nullptr;
    sound->_listed = false;
    --numSound;
}

// Slots are set to null rather than erased, because runCycle is indexing _walk and erasing would
// shift the sources it has yet to visit. The null slot also tells a cycle that is inside this
// source's own callback not to touch it afterwards.
void VraxoServer::forgetSound(VSound* sound)
{
    std::unique_lock<std::mutex> lock(_mutex);
    if (sound->_listed) unlinkLocked(sound);
    for (VSound*& s : _walk)
        if (s == sound) s = nullptr;
    for (VSound*& s : _finished)
        if (s == sound) s = nullptr;
    waitUntilLeftLocked(lock, sound);
}

void VraxoServer::holdSound(VSound* sound)
{
    std::unique_lock<std::mutex> lock(_mutex);
    // Raised before the wait, so the cycle cannot re-enter the source between leaving it and the
    // caller's change. Being a count, it lets holds on one source overlap.
    ++sound->_holds;
    waitUntilLeftLocked(lock, sound);
}

void VraxoServer::releaseSound(VSound* sound)
{
    std::lock_guard<std::mutex> lock(_mutex);
    --sound->_holds;
}

void VraxoServer::waitUntilLeftLocked(std::unique_lock<std::mutex>& lock, VSound* sound)
{
    // The cycle's own thread (a callback changing or destroying a source)
    // never waits: the cycle does not touch the source again.
    if (_current != sound || std::this_thread::get_id() == _cycleThread) return;
    // A source blocked waiting for data would otherwise keep the caller
    // waiting for as long as no data come.
    if (!_leaveAsked) {
        // Callers waiting at the same time share one request; runCycle resets the flag and drains
        // the descriptor when it leaves the source.
        _leaveAsked = true;
        signalFd(_abortFd);
    }
    _idle.notify_all();
    _idle.wait(lock, [&] { return _current != sound; });
}

int VraxoServer::getNumSound()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return numSound;
}

// The parameter array holds name and value pairs, so pv[1] is the output rate. A positive value is
// the rate itself, while AL_RATE_INPUTRATE means the output follows the input and the answer comes
// from getInputRate.
int VraxoServer::getOutputRate()
{
    long pv[4] = {AL_OUTPUT_RATE, 0, AL_DIGITAL_INPUT_RATE, 0};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 4);
    if (pv[1] > 0) return static_cast<int>(pv[1]);
    if (pv[1] == AL_RATE_INPUTRATE) return getInputRate();
    return ALgetdefault(AL_DEFAULT_DEVICE, AL_DIGITAL_INPUT_RATE) >= 0 ? -1 : -2;
}

int VraxoServer::getInputRate()
{
    long pv[6] = {AL_INPUT_RATE, 0, AL_INPUT_SOURCE, 0, AL_DIGITAL_INPUT_RATE, 0};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 6);
    // Checked before the rate, so a digital input gives -1 even when a positive input rate is
    // reported.
    if (pv[3] == AL_INPUT_DIGITAL) return -1;
    if (pv[1] > 0) return static_cast<int>(pv[1]);
    return -2;
}

void VraxoServer::mixScratch(float nSeconds, float scale)
{
    FATAL_ASSERT(outBuf);
    FATAL_ASSERT(scratchBuf);
    // A NaN weight would reach the conversion to an integer sample, which has no defined result.
    if (std::isnan(scale)) return;
    // During a cycle the divisor is the count taken at its start; outside one it is the current
    // list length, and at least 1 to avoid dividing by zero.
    int n = _divisor > 0 ? _divisor : numSound;
    if (n <= 0) n = 1;
    long count = static_cast<long>(channels) * static_cast<long>(nSeconds * static_cast<float>(sampleRate));
    // bufferSize is in bytes, so half of it is the number of samples outBuf holds. At 48000 Hz a
    // 0.2 s block is 2 * 9600 = 19200 samples, against room for 96000.
    long room = bufferSize / 2;
    if (count > room) count = room;
    VraxoMix::mixSaturating(outBuf, scratchBuf, count, scale, static_cast<float>(n));
}

int VraxoServer::allocateBuffers()
{
    std::free(outBuf);
    std::free(scratchBuf);
    outBuf = nullptr;
    scratchBuf = nullptr;
    // One second of stereo 16-bit sound in bytes: 48000 Hz gives 192000. scratchBuf gets ten times
    // that. At the highest accepted rate the total of 11 parts is 33792000, which still fits an
    // int.
    bufferSize = sampleRate * 4;
    outBuf = static_cast<Sample*>(std::calloc(static_cast<size_t>(bufferSize), 1));
    scratchBuf = static_cast<Sample*>(std::calloc(static_cast<size_t>(bufferSize) * 10, 1));
    if (!outBuf || !scratchBuf) {
        std::fprintf(stderr, "VraxoServer - Unable to allocate %d bytes\n", bufferSize * 11);
        std::free(outBuf);
        std::free(scratchBuf);
        outBuf = nullptr;
        scratchBuf = nullptr;
        return VRAXO_ERROR;
    }
    return 0;
}

// The old port is closed and its pointer cleared first, so a failure at any later step leaves
// outPort null and runCycle returns before using the buffers. sampleRate must be known before
// allocateBuffers, which sizes from it.
int VraxoServer::initializePort()
{
    if (outPort) alClosePort(outPort);
    if (config) alFreeConfig(config);
    outPort = nullptr;
    config = nullptr;
    alSetErrorHandler(nullptr);
    config = alNewConfig();
    alSetSampFmt(config, AL_SAMPFMT_TWOSCOMP);
    alSetWidth(config, AL_SAMPLE_16);
    sampleRate = getOutputRate();
    if (sampleRate <= 0 || sampleRate > maxOutputRate) {
        std::fprintf(stderr, "Unsupported sample rate on audio panel..\n");
        return VRAXO_ERROR;
    }
    std::fprintf(stderr, "Sample rate = %ld\n", static_cast<long>(sampleRate));
    // Room for four cycle blocks: at 48000 Hz the queue is 38400 frames and a block is 9600.
    long queue = static_cast<long>(static_cast<float>(sampleRate) * 0.2f * 4.0f);
    alSetQueueSize(config, queue);
    alSetChannels(config, channels);
    if (allocateBuffers() < 0) return VRAXO_ERROR;
    outPort = alOpenPort("Vraxo Playback Server", "w", config);
    if (!outPort) {
        std::fprintf(stderr, "VraxoServer - Unable to initialize audio library\n");
        return VRAXO_ERROR;
    }
    // The stop descriptor is used here, not the abort one, so asking the cycle to leave a source
    // does not disturb the output.
    alSetAbortFD(outPort, _stopFd);
    return 0;
}

void VraxoServer::setFillPoint()
{
    if (!outPort) return;
    // Half the queue set in initializePort, or two blocks: 19200 frames at 48000 Hz.
    long fill = static_cast<long>(static_cast<float>(sampleRate) * 0.2f * 2.0);
    alSetFillPoint(outPort, fill);
}

bool VraxoServer::waitWritable()
{
    // Fetched for each wait, since reopening the port can change the descriptor.
    portFD = ALgetfd(outPort);
    pollfd fds[2] = {{portFD, POLLOUT, 0}, {_stopFd, POLLIN, 0}};
    for (;;) {
        int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        // Stopping is tested before writability, so it wins when both are ready.
        if (r < 0 || (fds[1].revents & POLLIN) || _stop) return false;
        // An error or hang-up also ends the wait, leaving the outcome to the write that follows.
        if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) return true;
    }
}

int VraxoServer::runCycle()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _cycleThread = std::this_thread::get_id();
    }
    if (!_started) {
        _started = true;
        if (initializePort() == 0) setFillPoint();
    }
    int r = getOutputRate();
    // The port is reopened only when the reported rate differs from the one last tried.
    if (r != sampleRate) {
        std::fprintf(stderr, "SampleRate changed to:%ld\n", static_cast<long>(r));
        sampleRate = r;
        if (initializePort() == 0) setFillPoint();
    }
    if (!outPort || _stop) return VRAXO_ERROR;
    if (!waitWritable()) return VRAXO_ERROR;

    {
        // List and divisor are taken in one locked step so that they agree. A source added later
        // waits for the next cycle, and one removed later still counts in this divisor: with 4
        // sources at the start, each is divided by 4 throughout.
        std::lock_guard<std::mutex> lock(_mutex);
        _walk.clear();
        _finished.clear();
        for (VSound* s = sourceHead; s; s = s->serverQueueNext) _walk.push_back(s);
        _divisor = numSound;
    }
    for (size_t i = 0;; ++i) {
        VSound* s;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (i >= _walk.size()) break;
            s = _walk[i];
            if (!s || !s->_listed || s->_holds > 0) continue;
            // Set in the same locked step as the checks above. A caller removing or holding the
            // source therefore either is noticed by those checks or finds _current set and waits.
            _current = s;
        }
        int err = s->getSamples(0.2f, sampleRate, channels, scratchBuf);
        bool gone;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            gone = _walk[i] == nullptr;
        }
        // A failed source is neither mixed nor sent, but it still counts in
        // this cycle's divisor. A source forgotten during its own call (it
        // was destroyed from a callback) is not touched again.
        if (!gone && err != VRAXO_ERROR) {
            if (s->isPlaying()) mixScratch(0.2f, s->getIntensity());
            // Mixing only reads scratchBuf, so the block is sent without the intensity or the
            // divisor applied.
            if (s->isTransmitting()) s->sendSamples(0.2f, sampleRate, scratchBuf);
        }
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // A source that returns 1 has had its last block mixed above and is only marked here.
            // The slot is tested again because the source may have been forgotten since the
            // previous check.
            if (err == 1 && _walk[i]) _finished.push_back(s);
            _current = nullptr;
            // While stopping, the descriptor must stay readable, so the signal from requestStop is
            // not drained.
            if (_leaveAsked && !_stop) {
                _leaveAsked = false;
                drainFd(_abortFd);
            }
        }
        _idle.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _walk.clear();
    }
    // Sources that finished leave the list now, with the usual messages.
    {
        // Waiting until the mixing is over lets forgetSound clear an entry of _finished that is
        // destroyed in the meantime.
        std::lock_guard<std::mutex> lock(_mutex);
        for (VSound* f : _finished)
            if (f) removeSoundLocked(f);
        _finished.clear();
        // Back to zero so that mixScratch called outside a cycle uses the list length.
        _divisor = 0;
    }

    int frames = static_cast<int>(0.2f * static_cast<float>(sampleRate));
    int written = alWriteFrames(outPort, outBuf, frames);
    // mixScratch adds to what is there, so the block must be silent again before the next cycle,
    // whether or not the write succeeded.
    std::memset(outBuf, 0, static_cast<size_t>(bufferSize));
    return written == frames ? 0 : VRAXO_ERROR;
}

void VraxoServer::serverLoop()
{
    while (!_stop) {
        if (runCycle() == 0) continue;
        // No port (unsupported rate, device failure): look again every 0.2 s.
        std::unique_lock<std::mutex> lock(_mutex);
        // The predicate lets a stop request end this pause at once instead of after the full 200
        // ms.
        _idle.wait_for(lock, std::chrono::milliseconds(200), [this] { return _stop.load(); });
    }
}

// The condition is tested before sleeping, so a pending stop or leave request returns false
// without any delay. A source polling for data can call this repeatedly, as the mutex is released
// during the sleep.
bool VraxoServer::napTick()
{
    std::unique_lock<std::mutex> lock(_mutex);
    auto giveUp = [this] { return _stop.load() || _leaveAsked; };
    _idle.wait_for(lock, std::chrono::milliseconds(10), giveUp);
    return !giveUp();
}
