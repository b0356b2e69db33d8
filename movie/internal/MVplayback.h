// The playback instance: everything the playback threads share about one
// movie bound to a GL window, and the process-wide list of instances.
// Fields that more than one thread writes or reads while another writes are
// atomics; the rest are written before the threads see the instance or only
// by the main playback thread.
#ifndef MOVIE_INTERNAL_MVPLAYBACK_H
#define MOVIE_INTERNAL_MVPLAYBACK_H

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "movie/api/MVtypes.h"
#include "platform/audio/AudioPortCompat.h"
#include "platform/mediaparams/MediaParams.h"
#include "platform/sema/ulocks.h"

struct MVmovie;

//! Where the pacing thread waits between plays. Open while timed play runs.
struct MVplaybackGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

struct MVplayback {
    int32_t id = 0;
    MVid movie = 0;  //!< set under the list lock: lookups read it
    //! Edits of the movie reach the instance (from a finished open to the
    //! start of its close); guarded by the movie's lock.
    bool followsEdits = false;
    MVid audioTrack = 0;
    std::atomic<int32_t> audioOn{0};
    int32_t mpeg1 = 0;
    MVid imageTrack = 0;
    int32_t movieWidth = 0, movieHeight = 0;
    std::atomic<float> imageRate{-1.0f};
    std::atomic<int32_t> frameCount{-1};
    std::atomic<int32_t> loopMode{0};

    // Audio output, guarded by portLock once the pacing thread runs.
    DMparams* outParams = nullptr;
    double outputRate = 0;
    int32_t rateOwned = 0;
    int32_t rateInitialised = 0;
    int32_t samplesPerFrame = 0;
    void* audioBuffer = nullptr;
    uint32_t audioBufferSize = 0;
    ALport audioPort = nullptr;
    int32_t portChannels = 0;  //!< of the open port
    int32_t portWidth = 0;
    std::atomic<int32_t> primedSamples{0};  //!< silence written as the last play started
    int32_t reopenPort = 0;    //!< UpdateAudioParams: close and open anew
    std::mutex portLock;
    std::condition_variable portFree;
    std::atomic<int> portWaiters{0};  //!< threads waiting to change the port

    // Slow-play instrument (main playback thread).
    int64_t instrumentStart = 0;
    int32_t instrumentCount = 0;
    int32_t checkInterval = 1;

    std::atomic<int32_t> targetFrame{0};
    std::atomic<int32_t> startFrame{0};
    std::atomic<int32_t> endFrame{INT32_MAX};
    std::atomic<int32_t> displayedFrame{-1};
    std::atomic<int32_t> requestedFrame{-1};  //!< what the outstanding frame request asks for
    std::atomic<int32_t> preparedFrame{-1};   //!< whose picture the file-input thread prepared last
    //! Main thread: 1 while the outstanding request reads ahead, -1 when a
    //! new target made that frame unwanted, else 0.
    int32_t readAhead = 0;
    std::atomic<int32_t> audioFrame{-1};
    std::atomic<int32_t> pendingError{0};
    std::atomic<int32_t> pendingErrorFrame{-1};  //!< the frame the pending error is about

    usema_t* tickSem = nullptr;
    int tickFd = -1;
    usema_t* requestSem = nullptr;
    int requestFd = -1;
    usema_t* readySem = nullptr;
    int readyFd = -1;
    MVplaybackGate gate;
    int wakeFd = -1;  //!< cuts the pacing thread's sleep and port write short

    std::atomic<int32_t> audioEnable{1};
    std::atomic<int32_t> videoEnable{1};
    std::atomic<int32_t> loopLimit{0};
    std::atomic<int32_t> loopCount{0};
    std::atomic<double> speed{1.0};
    std::atomic<double> achievedRate{-1.0};
    std::atomic<int32_t> frameDelay{0};
    std::atomic<int32_t> audioFramesToWrite{0};
    std::atomic<int32_t> everyFrame{0};
    std::thread pacingThread;
    std::atomic<int32_t> pacingTid{0};
    std::atomic<bool> pacingQuit{false};

    std::atomic<int32_t> playing{0};
    std::atomic<int32_t> stopAtEnd{0};
    std::atomic<int32_t> haltRequest{0};
    std::atomic<int32_t> freezeRequest{0};
    std::atomic<int32_t> frameRequested{0};
    std::atomic<int32_t> stopPending{0};

    Window window = 0;
    Display* display = nullptr;  //!< the instance's own connection
    GLXContext context = nullptr;  //!< the instance's own context
    std::atomic<int32_t> windowWidth{0}, windowHeight{0};
    int16_t viewX = 0, viewY = 0;
    uint16_t viewWidth = 0, viewHeight = 0;
    int16_t originX = 0, originY = 0;
    uint16_t zoomedWidth = 0, zoomedHeight = 0;
    int16_t backgroundRed = 170, backgroundGreen = 170, backgroundBlue = 170;
    double zoom = 1.0;

    MVplayback* previous = nullptr;
    MVplayback* next = nullptr;
};

// Instances and the list (MVpbInstance.cpp).
int __mvPB_Create(MVplayback** instance);
int __mvPB_Init(MVplayback* p, MVid movie, Display* display, Window window, GLXContext context);
int __mvPB_Open(MVplayback* p);
int __mvPB_Close(MVplayback* p);
int __mvPB_Destroy(MVplayback* p);
int __mvPB_FindByMovieID(MVid movie, MVplayback** instance);
int __mvPB_Find(int id, MVplayback** instance);
int __mvPB_ID(const MVplayback* p);
int __mvPB_MovieHasAudio(const MVplayback* p);
int __mvPB_UpdateMovieData(MVplayback* p);
//! Calls `visit` on every instance after the head, in list order, under the
//! list lock.
template <typename Visit>
void __mvPB_ForEach(Visit visit);
int __mvPB_PlaybackListInitialized();
MVplayback* __mvPB_GetPlaybackList();
std::mutex& __mvPB_ListLock();

// Audio output (MVpbAudio.cpp).
int __mvPB_UpdateAudioParams(MVplayback* p);
int __mvPB_OpenAudioPort(MVplayback* p);
void __mvPB_CloseAudioPort(MVplayback* p);
int __mvPB_ALSampleFormat(int format);
long __mvPB_QueueSize(int channels, int samplesPerFrame);
int __mvPB_AllocAudioBuffer(MVplayback* p);
void __mvPB_FreeAudioBuffer(MVplayback* p);
int __mvPB_OutputDeviceBusy(const MVplayback* p);
double __mvPB_GetOutputRate(double wanted);
double __mvPB_SetOutputRate(double wanted);
int __mvPB_SnapDeviceRate(double wanted);
int __mvPB_SetSampleRate(MVplayback* p);
int __mvPB_UpdateSpeed(MVplayback* p);
//! Takes the port from the pacing thread: wakes a blocked write first.
std::unique_lock<std::mutex> __mvPB_TakePort(MVplayback* p);
void __mvPB_ReleasePort(MVplayback* p, std::unique_lock<std::mutex>& lock);

// Pacing (MVpbPacing.cpp, MVpbPacingSteps.cpp).
int __mvPB_CalcDelayFromSpeed(double imageRate, double speed);
int __mvPB_CheckBounds(MVplayback* p, int* frame);
int __mvPBaud_NextFrame(MVplayback* p, int n);
//! One wake-up without audio: frames to advance and the new remainder.
int __mvPBaud_CarryStep(int frameDelay, int elapsed, int* remainder);
int __mvPBaud_PrepareAudio(MVplayback* p);
void __mvPBaud_FrameSampleRange(MVplayback* p, int* first, int* count);
int __mvPBaud_WriteAudioPort(MVplayback* p);
int __mvPB_CalcSamplesFromSpeed(const MVplayback* p, int n);
int __mvPB_ConvertTrackUnits(MVid from, MVid to, int n, int* out);
int __mvPB_InitAudioThread(MVplayback* p);
void __mvPB_KillAudioThread(MVplayback* p);
//! Opens the gate (play) and wakes the pacing thread.
void __mvPB_OpenGate(MVplayback* p);
//! Wakes the pacing thread's sleep or port write.
void __mvPB_WakePacing(MVplayback* p);

// Main playback thread and mailbox (MVpbMain.cpp, MVpbMailbox.cpp).
//! The arena of the playback semaphores, made on first use; null with the
//! system error.
usptr_t* __mvPB_GetSharedArena();
const char* __mvPB_GetSharedArenaFname();
int __mvPB_InitOpenGLPlaybackGlobals();
int __mvPB_IsInitialized();
//! The hardware flags: RGB drawing (1 once playback is set up) and a
//! light-graphics board (0).
int __mvPB_SystemHasRGB();
int __mvPB_SystemHasLightGraphics();
void __mvPB_DestroyPlaybackGlobals();
//! Sends a command for an instance and waits for its reply; the reply's
//! error number and detail become the caller's.
int __mvPB_SendCommand(int code, MVplayback* p, const void* args = nullptr, size_t size = 0);
void __mvPBmain_HaltTimer(MVplayback* p);
void __mvPBapi_FreezeTimer(MVplayback* p);
int __mvPBmain_RequestNextFrame(MVplayback* p);
//! In timed play, asks for the frame after the one shown while the target
//! still rests on it, so that it is ready when its tick comes.
void __mvPBmain_ReadAhead(MVplayback* p);
//! A new target: a frame being read ahead is not shown when it arrives.
void __mvPBmain_DropReadAhead(MVplayback* p);
void __mvPBmain_SendStopEvent(MVplayback* p);
//! The process's real-time clock in clock ticks (what times() answers).
int64_t __mvPB_ClockTicks();
void __mvPB_ClearInstrument(MVplayback* p);
void __mvPB_InitInstrument(MVplayback* p, int64_t now, long ticksPerSecond);
//! Counts one painted frame at `now`; 1 when it closed an interval that was
//! slow (the caller queues the event).
int __mvPB_UpdateInstrument(MVplayback* p, int64_t now, long ticksPerSecond, double threshold);
int __mvPB_CheckIntervalFor(double imageRate, double speed);

// File-input thread (MVpbFileIO.cpp).
int __mvPB_InitFileIOThread();
void __mvPB_KillFileIOThread();
void __mvPB_AddToFileIO(MVplayback* p);
void __mvPB_RemoveFromFileIO(MVplayback* p);
//! Prepares the picture of `frame` (for an MPEG-1 stream past its end, of
//! its last frame); the frame prepared becomes the instance's prepared frame.
int __mvPBio_PrepareVideo(MVplayback* p, int frame);

// Painting (MVpbPaint.cpp).
int __mvPB_InitGLLock();
void __mvPB_DestroyGLLock();
//! Marks a connection as an instance's own (its X errors end a paint) or
//! no longer.
void __mvPB_OwnConnection(Display* display, bool owned);
void __mvPBmain_Paint(MVplayback* p);
void __mvPBmain_PaintFrame(MVplayback* p);
void __mvPBmain_PaintBackground(MVplayback* p);
MVid __mvPB_GetPrimaryAudio();
MVid __mvPB_SetPrimaryAudio(MVid movie);
//! Value of the primary audio when no movie holds it.
constexpr MVid MV_NO_PRIMARY_AUDIO = 7;

// View geometry (MVpbView.cpp).
double __mvPBapi_CalcZoom(int width, int height, int imageWidth, int imageHeight);
void __mvPBapi_CalcActualOrigin(const MVplayback* p, int viewX, int viewY, int* ox, int* oy);
int __mvPB_NearestKeyFrame(int frame, int last, bool (*isKey)(void*, int), void* context);

template <typename Visit>
void __mvPB_ForEach(Visit visit)
{
    std::lock_guard<std::mutex> lock(__mvPB_ListLock());
    MVplayback* head = __mvPB_GetPlaybackList();
    for (MVplayback* p = head ? head->next : nullptr; p; p = p->next) visit(p);
}

#endif
