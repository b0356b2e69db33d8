// The public playback calls. Each looks its movie's instance up and sends
// its command under the caller lock, so calls from several threads take
// the mailbox in turn; none holds a movie's lock while it waits.
#include <cmath>

#include "movie/api/MVparams.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVplaybackCommand.h"
#include "movie/internal/MVplaybackHooks.h"
#include "platform/audio/AudioPortCompat.h"

// Turns calls on a movie ID into work on that movie's playback instance. Setters mostly go through
// send or sendGuarded, which find the instance, fill in an MVpbCommand and hand it to the playback
// side; start and end frames are written straight into the instance. Getters go through
// readInstance and fall back to a default or to the movie's own value when nothing is bound. Speed
// and audio enable are stored in the movie first and then sent, and volume lives in the movie
// alone. An instance begins in mvBindOpenGLWindow and ends in __mvPB_CloseHackForPublicAPI, both
// under the caller lock.
int __mvPB_ResizeCallerContext(Display* display, Window window, GLXContext context);

namespace {

int hint = 6;
constexpr int arenaUsersOption = 1;

// The mutex must be recursive: sendGuarded holds it while send takes it again. Holding it from
// lookup to last use also keeps a close on another thread from destroying the instance in between.
typedef std::lock_guard<std::recursive_mutex> CallerGuard;

// Null both when playback was never started and when this movie has no instance; callers that must
// tell these apart test __mvPB_PlaybackListInitialized themselves.
MVplayback* instanceOf(MVid movie)
{
    MVplayback* p = nullptr;
    if (!__mvPB_PlaybackListInitialized() || __mvPB_FindByMovieID(movie, &p) != 0) return nullptr;
    return p;
}

// A command for a bound movie: -1 with 2001 when it has no instance.
int send(MVid movie, int code, int x = 0, int y = 0, int z = 0)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = instanceOf(movie);
    if (!p) {
        __mvSetError(MV_BAD_ID, "the movie is not bound to a window");
        return -1;
    }
    MVpbCommand command(code, p);
    command.x = x;
    command.y = y;
    command.z = z;
    return __mvPB_SendCommand(command);
}

// A guarded command: 0 before anything is bound, -1 when this movie is not.
int sendGuarded(MVid movie, int code, int x)
{
    CallerGuard caller(__mvPB_CallerLock());
    if (!__mvPB_PlaybackListInitialized()) return 0;
    if (!instanceOf(movie)) return -1;
    return send(movie, code, x);
}

// A value read from the bound movie's instance, else `unbound`.
template <typename T, typename Read>
T readInstance(MVid movie, T unbound, Read read)
{
    // Held while read runs, so the instance cannot be closed under it.
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = instanceOf(movie);
    return p ? read(p) : unbound;
}

// The ID is checked before the cast, so a stale or wrong kind of ID gives null and is never
// dereferenced.
MVmovie* movieObject(MVid movie)
{
    return __mvCheckID(movie, MV_KIND_MOVIE) == 0 ? reinterpret_cast<MVmovie*>(movie) : nullptr;
}

// Same error as in send, for calls that touch the instance without a command. Its -1 doubles as
// DM_FAILURE.
int unbound()
{
    __mvSetError(MV_BAD_ID, "the movie is not bound to a window");
    return -1;
}

}  // namespace

DMstatus mvSetNumMoviesHint(int value)
{
    hint = value;
    if (usconfig(arenaUsersOption, value + 3) < 0) {
        __mvSetErrno(errno);
        return DM_FAILURE;
    }
    return DM_SUCCESS;
}

int mvGetNumMoviesHint(void) { return hint; }

DMstatus mvBindOpenGLWindow(MVid movie, Display* display, Window window, GLXContext context)
{
    if (!movieObject(movie)) return DM_FAILURE;
    if (__mvPB_InitOpenGLPlaybackGlobals() != 0) return DM_FAILURE;
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = nullptr;
    if (__mvPB_Create(&p) != 0) return DM_FAILURE;
    // Open runs only if Init succeeded; either failure leaves an instance that has to be taken
    // down again.
    if (__mvPB_Init(p, movie, display, window, context) != 0 || __mvPB_Open(p) != 0) {
        // Saved before the cleanup, whose own calls may replace the error the caller should see.
        int error = __mvGetErrno();
        std::string detail = __mvErrorDetail();
        __mvPB_Close(p);
        __mvPB_Destroy(p);
        __mvSetErrno(error);
        __mvSetErrorDetail("%s", detail.c_str());
        return DM_FAILURE;
    }
    return DM_SUCCESS;
}

// Always fails; binding works through mvBindOpenGLWindow.
DMstatus mvBindWindow(MVid, Display*, Window, GLXContext)
{
    __mvSetErrno(MV_OPENGL_UNIMPLEMENTED);
    return DM_FAILURE;
}

// A movie that was never bound is a success here. The instance is destroyed even if closing it
// fails, and the close status is what the caller gets.
int __mvPB_CloseHackForPublicAPI(MVmovie* movie)
{
    if (!__mvPB_PlaybackListInitialized()) return 0;
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = instanceOf(MVid(movie));
    if (!p) return 0;
    int status = __mvPB_Close(p);
    __mvPB_Destroy(p);
    return status;
}

DMstatus mvSetPlaySpeed(MVid movie, double speed)
{
    MVmovie* m = movieObject(movie);
    if (!m) return DM_FAILURE;
    // Zero, infinities and NaN are refused before anything is stored, since the speed is later
    // used as a divisor.
    if (speed == 0 || !std::isfinite(speed)) {
        __mvSetError(MV_PARAM_OUT_OF_RANGE, "play speed %g is not a usable speed", speed);
        return DM_FAILURE;
    }
    {
        // The scope ends the movie lock before the command is sent. Decoding takes the same lock,
        // so waiting for the playback side while holding it could deadlock.
        MVmovieGuard guard(__mvMV_Lock(m));
        __mvMV_SetPlaySpeed(m, speed);
    }
    CallerGuard caller(__mvPB_CallerLock());
    // Before anything has been bound, storing the speed in the movie is all there is to do. Once
    // the list exists, a movie without an instance gets a failure.
    if (!__mvPB_PlaybackListInitialized()) return DM_SUCCESS;
    MVplayback* p = instanceOf(movie);
    if (!p) return DM_FAILURE;
    MVpbCommand command(MV_CMD_SPEED, p);
    command.speed = speed;
    return __mvPB_SendCommand(command) == 0 ? DM_SUCCESS : DM_FAILURE;
}

// A bound movie answers from its instance, an unbound one from the value stored in the movie, and
// a bad ID gives 0. The movie lock is released before the caller lock is taken.
double mvGetPlaySpeed(MVid movie)
{
    MVmovie* m = movieObject(movie);
    double fallback = 0;
    if (m) {
        MVmovieGuard guard(__mvMV_Lock(m));
        fallback = __mvMV_GetPlaySpeed(m);
    }
    return readInstance(movie, fallback, [](MVplayback* p) { return p->speed.load(); });
}

DMstatus mvGetActualFrameRate(MVid movie, double* rate)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = instanceOf(movie);
    if (!p) return unbound();
    double achieved = p->achievedRate;
    // A value of -1 or less means there is no measured rate; *rate is then left as it was.
    if (achieved <= -1.0) return DM_FAILURE;
    if (rate) *rate = achieved;
    return DM_SUCCESS;
}

DMstatus mvSetPlayEveryFrame(MVid movie, int flag) { return send(movie, MV_CMD_EVERY_FRAME, flag); }
int mvGetPlayEveryFrame(MVid movie)
{
    return readInstance(movie, 0, [](MVplayback* p) { return int(p->everyFrame); });
}

DMstatus mvSetPlayLoopMode(MVid movie, int mode) { return send(movie, MV_CMD_LOOP_MODE, mode); }
int mvGetPlayLoopMode(MVid movie)
{
    // An unbound movie reports its own loop mode. The ID is tested first, so a bad one gives 0.
    int fallback = movieObject(movie) ? mvGetLoopMode(movie) : 0;
    return readInstance(movie, fallback, [](MVplayback* p) { return int(p->loopMode); });
}

DMstatus mvSetPlayLoopLimit(MVid movie, int limit) { return send(movie, MV_CMD_LOOP_LIMIT, limit); }
int mvGetPlayLoopLimit(MVid movie)
{
    return readInstance(movie, 0, [](MVplayback* p) { return int(p->loopLimit); });
}

DMstatus mvSetPlayLoopCount(MVid movie, int count) { return send(movie, MV_CMD_LOOP_COUNT, count); }
int mvGetPlayLoopCount(MVid movie)
{
    return readInstance(movie, 0, [](MVplayback* p) { return int(p->loopCount); });
}

DMstatus mvSetCurrentFrame(MVid movie, int frame) { return send(movie, MV_CMD_SET_FRAME, frame); }
// Returns the frame playback is heading for, which can differ from displayedFrame, the one events
// report.
int mvGetCurrentFrame(MVid movie)
{
    return readInstance(movie, 0, [](MVplayback* p) { return int(p->targetFrame); });
}
DMstatus mvScrubCurrentFrame(MVid movie, int frame) { return send(movie, MV_CMD_SCRUB_FRAME, frame); }
DMstatus mvPlay(MVid movie) { return send(movie, MV_CMD_PLAY); }
DMstatus mvStop(MVid movie) { return send(movie, MV_CMD_STOP); }

// Written directly, with no command and no range check, so the playback side sees it when it next
// reads the field.
DMstatus mvSetStartFrame(MVid movie, int frame)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = instanceOf(movie);
    if (!p) return unbound();
    p->startFrame = frame;
    return DM_SUCCESS;
}

int mvGetStartFrame(MVid movie)
{
    return readInstance(movie, 0, [](MVplayback* p) { return int(p->startFrame); });
}

// Not checked against the length. For MPEG-1 the file thread lowers it once the stream's end is
// known: an end frame of 500 becomes 299 when the count turns out to be 300.
DMstatus mvSetEndFrame(MVid movie, int frame)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = instanceOf(movie);
    if (!p) return unbound();
    p->endFrame = frame;
    return DM_SUCCESS;
}

int mvGetEndFrame(MVid movie)
{
    return readInstance(movie, 0, [](MVplayback* p) { return int(p->endFrame); });
}

DMstatus mvShowCurrentFrame(MVid movie) { return send(movie, MV_CMD_SHOW_FRAME); }

DMstatus mvResizeOpenGLWindow(Display* display, Window window, GLXContext context)
{
    // The caller's context comes first and is resized even when playback is not running; in that
    // case nothing is left to send.
    if (__mvPB_ResizeCallerContext(display, window, context) != 0) return DM_FAILURE;
    if (!__mvPB_IsInitialized()) return DM_SUCCESS;
    // Made without an instance, since it concerns a window and not one movie.
    MVpbCommand command(MV_CMD_RESIZE_WINDOW);
    command.display = display;
    command.window = window;
    command.context = context;
    return __mvPB_SendCommand(command);
}

void mvResizeWindow(void) {}

DMstatus mvSetEnableAudio(MVid movie, int flag)
{
    MVmovie* m = movieObject(movie);
    if (!m) return DM_FAILURE;
    {
        MVmovieGuard guard(__mvMV_Lock(m));
        __mvMV_SetEnableAudio(m, flag);
    }
    // The guarded form lets audio be switched before anything is bound: the movie already has the
    // flag and the result is 0.
    return sendGuarded(movie, MV_CMD_ENABLE_AUDIO, flag);
}

int mvGetEnableAudio(MVid movie)
{
    MVmovie* m = movieObject(movie);
    int fallback = 0;
    if (m) {
        MVmovieGuard guard(__mvMV_Lock(m));
        fallback = __mvMV_GetEnableAudio(m);
    }
    return readInstance(movie, fallback, [](MVplayback* p) { return int(p->audioEnable); });
}

// With a value other than 1 the file thread skips decoding and just marks frames as prepared. An
// unbound movie reads as enabled.
DMstatus __mvSetEnableVideo(MVid movie, int flag) { return sendGuarded(movie, MV_CMD_ENABLE_VIDEO, flag); }
int __mvGetEnableVideo(MVid movie)
{
    return readInstance(movie, 1, [](MVplayback* p) { return int(p->videoEnable); });
}

// Sends no command, so it works the same for bound and unbound movies and may hold the movie lock
// throughout.
DMstatus mvSetMoviePlayVolume(MVid movie, float volume)
{
    MVmovie* m = movieObject(movie);
    if (!m) return DM_FAILURE;
    MVmovieGuard guard(__mvMV_Lock(m));
    return __mvMV_SetPlayVolume(m, volume) == 0 ? DM_SUCCESS : DM_FAILURE;
}

float mvGetMoviePlayVolume(MVid movie)
{
    MVmovie* m = movieObject(movie);
    if (!m) return 0;
    MVmovieGuard guard(__mvMV_Lock(m));
    return __mvMV_GetPlayVolume(m);
}

// Ignored unless the movie is bound and its audio is on. The choice matters in
// __mvPB_SetSampleRate, where the primary movie may set the device rate and others adapt to it.
// MV_NO_PRIMARY_AUDIO is turned away, so this call cannot clear an earlier choice.
void mvSetPrimaryAudio(MVid movie)
{
    if (movie == MV_NO_PRIMARY_AUDIO) return;
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = instanceOf(movie);
    if (!p || !p->audioOn) return;
    __mvPB_SetPrimaryAudio(movie);
    // Messages are off for the rate change, whose result is not looked at; the previous handler is
    // put back afterwards.
    ALerrfunc saved = ALseterrorhandler(nullptr);
    long pv[2] = {AL_OUTPUT_RATE, long(mvGetAudioRate(p->audioTrack))};
    ALsetparams(AL_DEFAULT_DEVICE, pv, 2);
    ALseterrorhandler(saved);
}
