// The file-input thread: decodes the frames the main playback thread asks
// for, apart from painting and the audio clock. Instances are handed over
// and taken back through a small control channel; a removal returns only
// once this thread has let go of the instance.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <thread>
#include <vector>

#include "movie/api/MVerrors.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVmovieRender.h"
#include "movie/internal/MVplayback.h"
#include "movie/media/MVmpeg1ImageData.h"

namespace {

struct Control {
    std::mutex lock;
    std::condition_variable done;
    std::vector<MVplayback*> toAdd;
    MVplayback* toRemove = nullptr;
    bool quit = false;
    int fd = -1;  //!< eventfd: a change waits
};
Control control;
std::thread fileThread;

// Only this thread touches it.
std::vector<MVplayback*> served;

// Takes hand-overs and removals; false when the thread must end.
bool takeChanges()
{
    eventfd_t value;
    eventfd_read(control.fd, &value);
    std::lock_guard<std::mutex> lock(control.lock);
    served.insert(served.end(), control.toAdd.begin(), control.toAdd.end());
    control.toAdd.clear();
    if (control.toRemove) {
        served.erase(std::remove(served.begin(), served.end(), control.toRemove), served.end());
        control.toRemove = nullptr;
        control.done.notify_all();
    }
    return !control.quit;
}

void signalFrameReady(MVplayback* p)
{
    while (uspsema(p->requestSem) == 1) {}
    usvsema(p->readySem);
}

void loop()
{
    std::vector<struct pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({control.fd, POLLIN, 0});
        for (MVplayback* p : served) fds.push_back({p->requestFd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents & POLLIN) {
            if (!takeChanges()) return;
            continue;  // the set changed: look again
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            MVplayback* p = served[i - 1];
            int frame = p->requestedFrame;
            if (__mvPBio_PrepareVideo(p, frame) != 0) {
                // Reported as an event naming this frame; play moves on
                // instead of asking again.
                p->pendingErrorFrame = frame;
                p->pendingError = __mvGetErrno();
                p->preparedFrame = frame;
            }
            signalFrameReady(p);
        }
    }
}

void post()
{
    eventfd_write(control.fd, 1);
}

int decodeMPEG1(MVplayback* p, int frame, int* end)
{
    MVmovieGuard guard(__mvMV_Lock(reinterpret_cast<MVmovie*>(p->movie)));
    return __mvIT_MPEG1_ReadPlayFrame(reinterpret_cast<MVtrack*>(p->imageTrack), frame, end,
                                      p->playing != 0, p->everyFrame != 0, p->speed);
}

// An MPEG-1 stream's length is learnt only by decoding to its end, so the
// frame count and end frame are settled when the decoder meets it.
int prepareMPEG1(MVplayback* p, int target)
{
    int length = mvGetTrackLength(p->imageTrack);
    int end = 0;
    bool video = p->videoEnable == 1;
    if (video && (length == -1 || (target >= 0 && target < length))) {
        if (decodeMPEG1(p, target, &end) != 0) return -1;
    } else if (video && p->frameCount <= 0) {
        end = 1;
    }
    int audioFrames = -1;
    if (end) {
        length = mvGetTrackLength(p->imageTrack);
        int count = length;
        int samples = p->audioOn ? mvGetTrackLength(p->audioTrack) : -1;
        if (samples != -1 && length != -1) {
            __mvPB_ConvertTrackUnits(p->audioTrack, p->imageTrack, samples, &audioFrames);
            count = std::max(length, audioFrames);
        }
        if (p->audioOn && samples == -1) count = -1;
        if (count != -1) {
            p->frameCount = count;
            if (p->endFrame >= count) p->endFrame = count - 1;
        }
    }
    if (length > 0 && (end || audioFrames == length) && target >= length) {
        target = length - 1;
        if (target != p->preparedFrame && video && decodeMPEG1(p, target, &end) != 0)
            return -1;
    }
    p->preparedFrame = target;
    return 0;
}

}  // namespace

int __mvPB_InitFileIOThread()
{
    if (fileThread.joinable()) return 0;
    control.fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (control.fd < 0) {
        __mvSetErrno(errno);
        return -1;
    }
    control.quit = false;
    try {
        fileThread = std::thread(loop);
    } catch (const std::system_error& e) {
        __mvSetErrno(e.code().value());
        return -1;
    }
    return 0;
}

void __mvPB_KillFileIOThread()
{
    if (!fileThread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(control.lock);
        control.quit = true;
    }
    post();
    fileThread.join();
    close(control.fd);
    control.fd = -1;
    served.clear();
}

void __mvPB_AddToFileIO(MVplayback* p)
{
    {
        std::lock_guard<std::mutex> lock(control.lock);
        control.toAdd.push_back(p);
    }
    post();
}

void __mvPB_RemoveFromFileIO(MVplayback* p)
{
    std::unique_lock<std::mutex> lock(control.lock);
    auto pending = std::find(control.toAdd.begin(), control.toAdd.end(), p);
    if (pending != control.toAdd.end()) {
        control.toAdd.erase(pending);
        return;
    }
    control.toRemove = p;
    post();
    control.done.wait(lock, [] { return control.toRemove == nullptr; });
}

int __mvPBio_PrepareVideo(MVplayback* p, int frame)
{
    if (frame == p->preparedFrame) return 0;
    if (p->mpeg1) return prepareMPEG1(p, frame);
    if (p->videoEnable == 1) {
        MVmovie* movie = reinterpret_cast<MVmovie*>(p->movie);
        MVmovieGuard guard(__mvMV_Lock(movie));
        int32_t scale = int32_t(p->imageRate * 100);
        if (__mvMV_PrepareVideo(movie, int64_t(frame) * 100, scale) != 0) return -1;
    }
    p->preparedFrame = frame;
    return 0;
}
