// The pacing thread of one instance: the clock of timed play. With audio
// the port's blocking write paces it; without, it sleeps the frame delay
// and carries what it measured over. Halt, freeze and close cut both waits
// short through the instance's wake descriptor.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVplayback.h"

namespace {

int64_t nowMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void drainWake(MVplayback* p)
{
    eventfd_t value;
    eventfd_read(p->wakeFd, &value);
}

// Sleeps up to `micros`, or until woken.
void sleepFrame(MVplayback* p, int micros)
{
    if (micros <= 0) return;
    struct pollfd wake = {p->wakeFd, POLLIN, 0};
    struct timespec span = {micros / 1000000, (micros % 1000000) * 1000L};
    ppoll(&wake, 1, &span, nullptr);
}

// Play reached a bound that ends it: not playing, gate closed, in one step
// under the gate lock, so a halt either sees playing and waits for this
// thread or sees it cleared and does not wait.
void endPlay(MVplayback* p)
{
    std::lock_guard<std::mutex> lock(p->gate.mutex);
    p->playing = 0;
    p->gate.open = false;
    p->gate.changed.notify_all();
}

// Handles halt and freeze requests and waits while the gate is closed;
// false when the thread must end. `resumed` is set when it waited.
bool passGate(MVplayback* p, int* remainder, int64_t* lastWake, bool* resumed)
{
    std::unique_lock<std::mutex> lock(p->gate.mutex);
    for (;;) {
        if (p->haltRequest) {
            p->haltRequest = 0;
            p->playing = 0;
            p->gate.changed.notify_all();
        }
        if (p->freezeRequest) {
            usvsema(p->tickSem);
            p->freezeRequest = 0;
            p->gate.changed.notify_all();
        }
        if (p->gate.open || p->pacingQuit) break;
        // A play may open the gate and a halt close it again before this
        // thread wakes: the halt's request must still be seen.
        p->gate.changed.wait(lock, [p] {
            return p->gate.open || p->pacingQuit || p->haltRequest || p->freezeRequest;
        });
        *remainder = 0;
        *lastWake = nowMicros();
        *resumed = true;
    }
    return !p->pacingQuit;
}

bool stopping(const MVplayback* p) { return p->haltRequest || p->freezeRequest || p->pacingQuit; }

// Waits while another thread changes the port.
std::unique_lock<std::mutex> usePort(MVplayback* p)
{
    std::unique_lock<std::mutex> port(p->portLock);
    p->portFree.wait(port, [p] { return p->portWaiters == 0; });
    return port;
}

// Fills the port's queue with silence up to one frame short of full, so
// that from the first frame on each write waits for the one before it to
// play: an empty queue would take the first frames' sound at once and the
// picture would rush past them.
void primePort(MVplayback* p)
{
    const int channels = p->portChannels;
    long frame = long(channels) * p->samplesPerFrame;
    long room = __mvPB_QueueSize(channels, p->samplesPerFrame) - ALgetfilled(p->audioPort) - frame;
    p->primedSamples = 0;
    if (room <= 0 || p->portWidth <= 0) return;
    // Zero bytes are silence in every sample format the port takes.
    std::vector<unsigned char> zeros(size_t(room) * size_t(p->portWidth));
    ALerrfunc saved = ALseterrorhandler(nullptr);
    if (ALwritesamps(p->audioPort, zeros.data(), room) == 0) p->primedSamples = int32_t(room);
    ALseterrorhandler(saved);
}

void audioPass(MVplayback* p, bool resumed)
{
    if (p->targetFrame != p->audioFrame) {
        MVmovieGuard movie(__mvMV_Lock(reinterpret_cast<MVmovie*>(p->movie)));
        std::unique_lock<std::mutex> port = usePort(p);
        if (__mvPBaud_PrepareAudio(p) != 0) {
            p->pendingErrorFrame = p->displayedFrame.load();
            p->pendingError = __mvGetErrno();
        }
    }
    {
        std::unique_lock<std::mutex> port = usePort(p);
        if (stopping(p) || !p->audioPort) return;
        if (resumed) primePort(p);
        if (stopping(p)) return;
        __mvPBaud_WriteAudioPort(p);
    }
    if (stopping(p)) return;
    if (__mvPBaud_NextFrame(p, 1) != 0) endPlay(p);
}

void timerPass(MVplayback* p, int* remainder, int64_t* lastWake)
{
    int delay = p->frameDelay;
    sleepFrame(p, delay - *remainder);
    if (stopping(p)) return;
    int64_t now = nowMicros();
    int elapsed = int(now - *lastWake);
    *lastWake = now;
    int n = __mvPBaud_CarryStep(delay, elapsed, remainder);
    if (n > 0 && __mvPBaud_NextFrame(p, n) != 0) endPlay(p);
}

void pacingThread(MVplayback* p)
{
    p->pacingTid = int32_t(syscall(SYS_gettid));
    int remainder = 0;
    int64_t lastWake = nowMicros();
    bool resumed = true;
    while (passGate(p, &remainder, &lastWake, &resumed)) {
        drainWake(p);
        if (stopping(p)) continue;
        if (p->audioOn && p->audioBuffer) {
            audioPass(p, resumed);
            resumed = false;
        } else {
            timerPass(p, &remainder, &lastWake);
        }
    }
}

}  // namespace

void __mvPB_WakePacing(MVplayback* p)
{
    if (p->wakeFd >= 0) eventfd_write(p->wakeFd, 1);
}

void __mvPB_OpenGate(MVplayback* p)
{
    std::lock_guard<std::mutex> lock(p->gate.mutex);
    p->gate.open = true;
    p->gate.changed.notify_all();
}

int __mvPB_InitAudioThread(MVplayback* p)
{
    usptr_t* arena = __mvPB_GetSharedArena();
    if (!arena) return -1;
    if (!p->tickSem) {
        p->tickSem = usnewpollsema(arena, 0);
        p->tickFd = p->tickSem ? usopenpollsema(p->tickSem, 0600) : -1;
        if (p->tickFd < 0) {
            __mvSetErrno(errno);
            return -1;
        }
    }
    if (p->wakeFd < 0) {
        p->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (p->wakeFd < 0) {
            __mvSetErrno(errno);
            return -1;
        }
        std::lock_guard<std::mutex> port(p->portLock);
        if (p->audioPort) alSetAbortFD(p->audioPort, p->wakeFd);
    }
    p->frameDelay = __mvPB_CalcDelayFromSpeed(p->imageRate, p->speed);
    p->haltRequest = 0;
    p->playing = 0;
    p->pacingQuit = false;
    try {
        p->pacingThread = std::thread(pacingThread, p);
    } catch (const std::system_error& e) {
        __mvSetErrno(e.code().value());
        return -1;
    }
    return 0;
}

void __mvPB_KillAudioThread(MVplayback* p)
{
    if (!p->pacingThread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(p->gate.mutex);
        p->pacingQuit = true;
        p->gate.changed.notify_all();
    }
    __mvPB_WakePacing(p);
    p->pacingThread.join();
    p->pacingTid = 0;
}
