// Playback instances: making, finding, opening, refreshing, closing and
// destroying them, and the process-wide list they sit in.
#include <X11/Xlib.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <new>
#include <unistd.h>
#include <utility>

#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVplaybackCommand.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// Keeps the playback instances in a doubly linked list whose head element plays nothing, so
// searches start at its next and appending needs no empty-list case. __mvPB_MakeListHead must
// therefore run before the first __mvPB_Create. After that __mvPB_Init gives the instance a movie
// and its own display connection, and __mvPB_Open reads the movie, prepares semaphores and audio
// and hands the instance to the main thread; __mvPB_Close and __mvPB_Destroy undo this in turn.
// Where locks nest, the movie's lock is taken before the list lock or the port lock.
MVplayback* head = nullptr;
MVplayback* last = nullptr;
int nextId = 1;

MVmovie* movieOf(const MVplayback* p) { return reinterpret_cast<MVmovie*>(p->movie); }

void takeMovieSize(MVplayback* p)
{
    MVrect rect{};
    if (mvGetMovieRect(p->movie, &rect) != DM_SUCCESS) return;
    p->movieWidth = rect.x1 - rect.x0;
    p->movieHeight = rect.y1 - rect.y0;
}

// The image track with the highest rate (ties keep the earlier one).
void findImageTrack(MVplayback* p)
{
    p->imageTrack = 0;
    p->imageRate = -1.0f;
    for (int i = 0; i < mvGetNumTracks(p->movie); ++i) {
        MVid track = 0;
        if (mvFindTrackByIndex(p->movie, i, &track) != DM_SUCCESS) continue;
        if (mvGetTrackMedium(track) != DM_IMAGE) continue;
        float rate = float(mvGetImageRate(track));
        // The first image track is taken whatever its rate; after that a strictly higher rate is
        // needed, so rates 15, 30, 30 give the second track.
        if (!p->imageTrack || rate > p->imageRate) {
            p->imageTrack = track;
            p->imageRate = rate;
        }
    }
}

int countFrames(MVplayback* p)
{
    if (!p->mpeg1) {
        float seconds = float(mvGetMovieDuration(p->movie, 1000000)) / 1000000.0f;
        return int(std::rint(double(seconds) * double(p->imageRate.load())));
    }
    int images = mvGetTrackLength(p->imageTrack);
    if (images == -1) return -1;
    if (!p->audioOn) return images;
    int samples = mvGetTrackLength(p->audioTrack);
    if (samples == -1) return -1;
    // Sound may outlast the pictures: 88200 samples at 44100 Hz and 25 frames a second span 50
    // frames, so 40 images still count as 50.
    int audioFrames = int(double(samples) * p->imageRate / mvGetAudioRate(p->audioTrack));
    return std::max(images, audioFrames);
}

// A known count can only lower the end: with 200 frames an endFrame of 299 becomes 199, while 99
// stays. An unknown count removes the limit.
void cutEndFrame(MVplayback* p)
{
    int count = p->frameCount;
    if (count == -1) p->endFrame = INT32_MAX;
    else if (p->endFrame > count - 1) p->endFrame = count - 1;
}

}  // namespace

// Allocated and not freed, so the exit handler can still lock it whatever the order in which
// statics are destroyed.
std::mutex& __mvPB_ListLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

int __mvPB_PlaybackListInitialized() { return head != nullptr; }
MVplayback* __mvPB_GetPlaybackList() { return head; }

int __mvPB_MakeListHead()
{
    // Made before the list lock is taken: its set-up takes it too.
    std::unique_ptr<MVplayback> made(new (std::nothrow) MVplayback);
    if (!made) {
        __mvSetErrno(ENOMEM);
        return -1;
    }
    __mvPB_Init(made.get(), 0, nullptr, 0, nullptr);
    std::lock_guard<std::mutex> lock(__mvPB_ListLock());
    // If a head already exists, the spare one is freed by its unique_ptr, after the guard has
    // released the lock.
    if (!head) head = last = made.release();
    return 0;
}

// Frees the head element alone; the instances must be destroyed first, as the exit handler does.
void __mvPB_FreeListHead()
{
    std::lock_guard<std::mutex> lock(__mvPB_ListLock());
    delete head;
    head = last = nullptr;
}

int __mvPB_Create(MVplayback** instance)
{
    MVplayback* p = new (std::nothrow) MVplayback;
    if (!p) {
        __mvSetErrno(ENOMEM);
        return -1;
    }
    std::lock_guard<std::mutex> lock(__mvPB_ListLock());
    p->id = nextId++;
    p->previous = last;
    last->next = p;
    last = p;
    *instance = p;
    return 0;
}

// The instance draws through a context of its own, not the caller's.
int __mvPB_Init(MVplayback* p, MVid movie, Display* display, Window window, GLXContext)
{
    {
        // Searches can already reach the instance, so the movie they compare is written under the
        // list lock.
        std::lock_guard<std::mutex> lock(__mvPB_ListLock());
        p->movie = movie;
    }
    p->window = window;
    __mvPB_ClearInstrument(p);
    if (!display) return 0;
    p->display = XOpenDisplay(DisplayString(display));
    if (!p->display) {
        __mvSetError(MV_NO_GLXCONTEXT, "cannot open a second connection to display \"%s\"",
                     DisplayString(display));
        return -1;
    }
    __mvPB_OwnConnection(p->display, true);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(p->display, window, &attributes)) {
        __mvSetError(MV_NO_VISUAL, "cannot read the attributes of window 0x%lx", window);
        return -1;
    }
    p->windowWidth = attributes.width;
    p->windowHeight = attributes.height;
    // A context of our own on our own connection, for the window's visual.
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(p->display, VisualIDMask, &wanted, &count);
    p->context = visual ? glXCreateContext(p->display, visual, nullptr, True) : nullptr;
    if (visual) XFree(visual);
    if (!p->context) {
        __mvSetError(MV_NO_GLXCONTEXT, "cannot make a GL context for window 0x%lx", window);
        return -1;
    }
    return 0;
}

// The list lock is released on return and does not keep the instance alive; refresh relies on the
// movie's lock, which __mvPB_Destroy takes before unlinking.
int __mvPB_FindByMovieID(MVid movie, MVplayback** instance)
{
    std::lock_guard<std::mutex> lock(__mvPB_ListLock());
    *instance = nullptr;
    for (MVplayback* p = head ? head->next : nullptr; p; p = p->next)
        if (p->movie == movie) {
            *instance = p;
            return 0;
        }
    return -1;
}

int __mvPB_Find(int id, MVplayback** instance)
{
    std::lock_guard<std::mutex> lock(__mvPB_ListLock());
    *instance = nullptr;
    for (MVplayback* p = head ? head->next : nullptr; p; p = p->next)
        if (p->id == id) {
            *instance = p;
            return 0;
        }
    return -1;
}

int __mvPB_ID(const MVplayback* p) { return p->id; }
// Tells whether sound is usable, not just present: audioOn is also cleared when the audio
// parameters fail or a frame would hold no samples.
int __mvPB_MovieHasAudio(const MVplayback* p) { return p->audioOn; }

// __mvPB_Open and refresh call this with the movie's lock already held, so that lock has to be
// re-entrant. Audio is settled first because countFrames reads audioOn.
int __mvPB_UpdateMovieData(MVplayback* p)
{
    MVmovieGuard movie(__mvMV_Lock(movieOf(p)));
    int oldCount = p->frameCount;
    MVid audio = 0;
    bool hasAudio = mvFindTrackByMedium(p->movie, DM_AUDIO, &audio) == DM_SUCCESS;
    {
        // The main thread's handlers read the track under the port lock.
        std::unique_lock<std::mutex> port = __mvPB_TakePort(p);
        p->audioTrack = hasAudio ? audio : 0;
        if (!p->audioTrack) p->audioOn = 0;
        else if (__mvPB_UpdateAudioParams(p) == 0) p->audioOn = 1;
        else {
            p->audioOn = 0;
            p->audioEnable = 0;
        }
        __mvPB_ReleasePort(p, port);
    }
    findImageTrack(p);
    p->frameCount = countFrames(p);
    // An end on the old last frame follows the movie: when 100 frames become 150, 99 becomes 149,
    // while a chosen end of 49 stays.
    if (p->frameCount == -1) p->endFrame = INT32_MAX;
    else if (p->endFrame == INT32_MAX || p->endFrame == oldCount - 1) p->endFrame = p->frameCount - 1;
    if (p->audioOn) {
        double rate = mvGetAudioRate(p->audioTrack);
        // Under the port lock: the main thread's handlers size the sound
        // buffer from it.
        std::unique_lock<std::mutex> port = __mvPB_TakePort(p);
        // Adding 0.5 rounds to nearest: 44100 samples at 24 frames a second is 1837.5, stored as
        // 1838.
        p->samplesPerFrame = int(rate / p->imageRate + 0.5);
        if (p->samplesPerFrame == 0) p->audioOn = 0;
        else __mvPB_SetSampleRate(p);
        __mvPB_ReleasePort(p, port);
    }
    if (p->imageRate > 0) p->frameDelay = __mvPB_CalcDelayFromSpeed(p->imageRate, p->speed);
    cutEndFrame(p);
    takeMovieSize(p);
    return 0;
}

int __mvPB_Open(MVplayback* p)
{
    {
        MVmovieGuard movie(__mvMV_Lock(movieOf(p)));
        p->loopMode = mvGetLoopMode(p->movie);
        p->audioEnable = __mvMV_GetEnableAudio(movieOf(p));
        p->speed = __mvMV_GetPlaySpeed(movieOf(p));
        // Must be known before the refresh below, as countFrames chooses its method by it.
        p->mpeg1 = __mvMV_IsMPEG1(movieOf(p));
    }
    __mvPB_UpdateMovieData(p);
    if (!p->imageTrack) {
        __mvSetError(MV_NO_TRACK, "the movie has no image track to play");
        return -1;
    }
    p->viewWidth = p->zoomedWidth = uint16_t(p->movieWidth);
    p->viewHeight = p->zoomedHeight = uint16_t(p->movieHeight);
    if (__mvPB_InitFrameSemaphores(p) != 0) return -1;
    if (__mvPB_InitAudioThread(p) != 0) {
        __mvPB_KillAudioThread(p);
        return -1;
    }
    // Sent with the movie's lock released: this thread waits for the reply, and main-thread
    // handlers such as isKeyFrame take that lock.
    MVpbCommand add(MV_CMD_ADD_PLAYBACK, p);
    if (__mvPB_SendCommand(add) != 0) return -1;
    // Edits reach the instance from now on; one made while it opened is
    // taken up here.
    MVmovieGuard movie(__mvMV_Lock(movieOf(p)));
    p->followsEdits = true;
    return __mvPB_UpdateMovieData(p);
}

int __mvPB_Close(MVplayback* p)
{
    {
        // No edit reopens the port or the buffers freed below.
        MVmovieGuard movie(__mvMV_Lock(movieOf(p)));
        p->followsEdits = false;
    }
    MVpbCommand stop(MV_CMD_STOP, p);
    __mvPB_SendCommand(stop);
    MVpbCommand remove(MV_CMD_REMOVE_PLAYBACK, p);
    // Once this is answered the main thread no longer polls the instance's descriptors, so the
    // semaphores behind them can go.
    int status = __mvPB_SendCommand(remove);
    if (__mvPB_GetPrimaryAudio() == p->movie) __mvPB_SetPrimaryAudio(MV_NO_PRIMARY_AUDIO);
    __mvPB_KillAudioThread(p);
    {
        std::lock_guard<std::mutex> port(p->portLock);
        if (p->outParams) dmParamsDestroy(p->outParams);
        p->outParams = nullptr;
        __mvPB_CloseAudioPort(p);
        __mvPB_FreeAudioBuffer(p);
    }
    __mvPB_DestroySemaphores(p);
    return status;
}

int __mvPB_Destroy(MVplayback* p)
{
    {
        // Unlinked under the movie's lock: a refresh from an edit of the
        // movie either finishes first or no longer finds the instance.
        MVmovieGuard movie(__mvMV_Lock(movieOf(p)));
        std::lock_guard<std::mutex> lock(__mvPB_ListLock());
        MVplayback* found = head ? head->next : nullptr;
        while (found && found != p) found = found->next;
        // The search skips the head, so a match has a previous element; without a match nothing is
        // freed.
        if (!found) return -1;
        p->previous->next = p->next;
        if (p->next) p->next->previous = p->previous;
        if (last == p) last = p->previous;
    }
    // Either may be missing after a failed __mvPB_Init. The context goes before the connection it
    // was made on.
    if (p->context && p->display) glXDestroyContext(p->display, p->context);
    if (p->display) {
        XCloseDisplay(p->display);
        __mvPB_OwnConnection(p->display, false);
    }
    delete p;
    return 0;
}

int __mvPB_InitFrameSemaphores(MVplayback* p)
{
    usptr_t* arena = __mvPB_GetSharedArena();
    if (!arena) return -1;
    // Both start at 0; __mvPBmain_AddPlayback later waits on each once, so that the next post
    // makes its descriptor readable.
    for (auto pair : {std::make_pair(&p->requestSem, &p->requestFd), std::make_pair(&p->readySem, &p->readyFd)}) {
        if (*pair.first) continue;
        *pair.first = usnewpollsema(arena, 0);
        *pair.second = *pair.first ? usopenpollsema(*pair.first, 0600) : -1;
        if (*pair.second < 0) {
            __mvSetErrno(errno);
            return -1;
        }
    }
    return 0;
}

// Also releases tickSem and wakeFd. Null or -1 marks what does not exist, and resetting to these
// values keeps a second call from freeing anything twice.
void __mvPB_DestroySemaphores(MVplayback* p)
{
    usptr_t* arena = __mvPB_GetSharedArena();
    for (usema_t** sema : {&p->tickSem, &p->requestSem, &p->readySem}) {
        if (*sema) usfreepollsema(*sema, arena);
        *sema = nullptr;
    }
    p->tickFd = p->requestFd = p->readyFd = -1;
    if (p->wakeFd >= 0) close(p->wakeFd);
    p->wakeFd = -1;
}
