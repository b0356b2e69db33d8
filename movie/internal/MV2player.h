// The preview handle and the board engine's record: one per bound movie.
// The board engine's thread and the application's thread share it; the
// fields the application writes while the engine runs (speed, range, loop
// settings, every-frame flag) are atomics.
#ifndef MOVIE_INTERNAL_MV2PLAYER_H
#define MOVIE_INTERNAL_MV2PLAYER_H

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "movie/api/MV2preview.h"
#include "platform/audio/AudioPortCompat.h"
#include "platform/board/BoardDecompressor.h"
#include "platform/board/VideoLibrary.h"
#include "platform/mediaparams/MediaParams.h"
#include "platform/sema/ulocks.h"

//! Entries of the frame-pair list; it holds one fewer.
constexpr int FRAME_PAIR_LIST_LEN = 255;

enum MV2engine { MV2_SOFTWARE = 0, MV2_BOARD = 1, MV2_NONE = 2 };
enum MV2state { MV2_IDLE = 0, MV2_PLAYING = 1, MV2_STARTING = 2, MV2_STOPPING = 3 };
enum MV2command { MV2_CLOSE = 1, MV2_SET_FRAME = 2, MV2_PLAY = 3, MV2_STOP = 4 };

//! The board's video paths and nodes.
struct MV2video {
    VLServer server = nullptr;
    VLDev device = 0;
    VLPath dataPath = -1, timingPath = -1;
    VLNode source = -1, screenDrain = -1, videoOutDrain = -1, timingDrain = -1;
    VLNode timingSource = -1, timingPathDrain = -1;
    int timingStarted = 0;
    int zoomNumerator = 1, zoomDenominator = 1;
};

//! The board's decompressor, its ring and the compressed blank frame.
struct MV2clSetup {
    BoardDecompressor* decompressor = nullptr;
    BoardRing* ring = nullptr;
    std::vector<unsigned char> blankFrame;
};

struct MV2framePair {
    uint64_t fieldCount = 0;
    int frame = 0;
};

struct MV2player {
    usptr_t* arena = nullptr;
    MVid movie = 0;
    int engine = MV2_NONE;
    Window window = 0;
    Display* display = nullptr;
    Window topBand = 0, bottomBand = 0;
    std::atomic<int> shownFrame{-1};
    std::atomic<int> startFrame{0}, endFrame{0};
    std::atomic<int> everyFrame{0};
    double position = -1.0;
    std::atomic<int> lastFrameSent{-1};
    uint64_t fieldCounter = 1;
    int fieldsPerFrame = 2;
    std::atomic<int> state{0};
    std::atomic<double> engineSpeed{1.0};
    double requestedSpeed = 1.0;
    std::thread engineThread;
    std::atomic<bool> engineRunning{false};
    std::atomic<std::thread::id> playerPid{};  //!< the engine thread, once it runs
    int initResult = 0;
    int imageTrackPresent = 0;
    MVid imageTrack = 0;
    int orientation = 0, height = 0, width = 0;
    int displayedHeight = 0, displayedWidth = 0;
    double imageRate = 0;
    double nsPerField = 0, nsPerFrame = 0;
    int interlacing = 0;
    std::atomic<int> loopMode{0}, loopLimit{0}, loopCount{0};
    int audioTrackPresent = 0;
    int audioOn = 0;
    MVid audioTrack = 0;
    int audioWidth = 0, audioFormat = 0;
    double audioRate = 0;
    int audioChannels = 0, audioFrameSize = 0;
    MV2video video;
    ALport audioPort = nullptr;
    long audioQueueSize = 0;
    int abortFd = -1;  //!< readable once a close cuts the engine's waits short
    MV2clSetup clSetup;
    usema_t* mutex = nullptr;
    usema_t* commandSem = nullptr;
    usema_t* replySem = nullptr;
    int command = 0;
    int argument = 0;
    MV2framePair framePairs[FRAME_PAIR_LIST_LEN];
    int framepairhead = 0, framepairtail = 0;
    // Scratch buffers of this player (the engine thread's).
    void* frameBuffer = nullptr;
    int frameBufferSize = 0;
    void* soundBuffer = nullptr;
    int soundBufferSize = 0;
    void* silenceBuffer = nullptr;
    int silenceBufferSize = 0;
    // The play loop's own state.
    int skew = 0;
    int syncCounter = 0;
    int64_t lastUnderflow = 0;
    int frameTimeCalls = 1;  //!< the port's frame-time calls still answer
};

// Diagnostics (MV2support.cpp).
//! Prints to standard error when any of `bits` is in __mv2_Verbose (0: always).
void __mv2_Message(int bits, const char* format, ...) __attribute__((format(printf, 2, 3)));
constexpr int MV2_SIGN_BIT = int(0x80000000u);
constexpr int MV2_ANY_BIT = -1;

// Front-end support (MV2support.cpp, MV2audio.cpp, MV2events.cpp).
int __mv2_IsNimbraParams(const DMparams* params);
int __mv2_isNimbraImageTrack(MVid track);
void __mv2_MapFrameBetweenTracks(MVid source, MVid destination, int frame, int* out);
int __mv2_reSizeBuffer(int needed, void** buffer, int* capacity);
void mv2GetAudioInfo(MV2player* player);
int __mv2_SetupALPort(MV2player* player);
int setAudioFrameRate(double rate);
int __mv2PB_SendAudio(MV2player* player, int first, int count);
int __mv2PB_SendAudioSilence(MV2player* player, int count);
int __mv2EV_SendEvent(const MVevent* event);
void __mv2_WarnSlowPlay(int mask);
void setscheduling();

// The board engine, application side (MV2board*.cpp).
int mv2NimbraSetup(MV2player* player, Display* display, Window window);
void mv2NimbraSetCurrentFrame(MV2player* player, int frame);
void mv2NimbraPlay(MV2player* player);
void mv2NimbraStop(MV2player* player);
int mv2NimbraClose(MV2player* player);
void mv2NimbraSetPlaySpeed(MV2player* player, double speed);
double mv2NimbraGetPlaySpeed(MV2player* player);
void mv2NimbraQueryViewSize(MV2player* player, int width, int height, int flag, int* outWidth,
                            int* outHeight);
void mv2NimbraSetViewSize(MV2player* player, int width, int height, int flag);
void mv2NimbraGetViewSize(MV2player* player, int* width, int* height);
void mv2NimbraResizeWindow(MV2player* player, Display* display, Window window);
void __mv2Nimbra_SendCommand(MV2player* player, int command, int argument);
void __mv2Nimbra_WaitReply(MV2player* player);
void __mv2Nimbra_ZoomToFraction(double zoom, int* numerator, int* denominator);

#endif
