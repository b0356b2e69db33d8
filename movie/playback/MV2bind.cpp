// Binding a movie for preview: choosing the engine, unbinding, following a
// window's new size, and starting play with the rewind rule.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "movie/api/MVparams.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MV2player.h"
#include "movie/internal/MVplayback.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Steps common to both binds: the handle, the tracks and the settings read
// from them. Null only when the handle cannot be allocated.
MV2player* makePlayer(MV2player** out, MVid movie)
{
    MV2player* p = new (std::nothrow) MV2player;
    if (!p) {
        std::fprintf(stderr, "Out of memory!\n");
        return nullptr;
    }
    *out = p;
    // From here on the caller has the handle, even if a later step of the bind fails; neither bind
    // deletes it.
    p->movie = movie;
    MVid track = 0;
    if (mvFindTrackByMedium(movie, DM_IMAGE, &track) == DM_SUCCESS) {
        p->imageTrackPresent = 1;
        p->imageTrack = track;
        p->orientation = mvGetImageOrientation(track);
        p->height = mvGetImageHeight(track);
        p->width = mvGetImageWidth(track);
        p->imageRate = mvGetImageRate(track);
        p->interlacing = mvGetImageInterlacing(track);
        // The displayed height comes from a separate query and may differ from the stored height.
        p->displayedWidth = p->width;
        p->displayedHeight = mv2GetImageActualHeight(track);
        p->loopMode = mvGetLoopMode(movie);
        p->loopLimit = mvGetLoopLimit(movie);
        p->loopCount = 0;
        p->startFrame = 0;
        // The end frame is inclusive, so a track of 300 frames ends at 299.
        p->endFrame = mvGetTrackLength(track) - 1;
        p->everyFrame = 0;
    }
    p->requestedSpeed = 1.0;
    p->engineSpeed = 1.0;
    MVid audio = 0;
    if (mvFindTrackByMedium(movie, DM_AUDIO, &audio) == DM_SUCCESS) {
        p->audioTrackPresent = 1;
        p->audioTrack = audio;
    }
    return p;
}

bool getArena(MV2player* p)
{
    p->arena = __mvPB_GetSharedArena();
    if (p->arena) return true;
    if (__mv2_Verbose & 2) std::printf("Failed to get SharedArenA\n");
    return false;
}

}  // namespace

int mv2Bind(MV2player** out, MVid movie, Display* display, Window window, GLXContext context)
{
    MV2player* p = makePlayer(out, movie);
    if (!p) return -1;
    // The software engine is the default for a movie with images; one without them gets no engine
    // and needs no window.
    p->engine = p->imageTrackPresent ? MV2_SOFTWARE : MV2_NONE;
    if (p->imageTrackPresent && __mv2_isNimbraImageTrack(p->imageTrack)) {
        p->engine = MV2_BOARD;
        __mv2_Message(MV2_SIGN_BIT, "trying nimbra\n");
    }
    if (!getArena(p)) return -1;
    // Binding a movie without an image track succeeds, and mv2Play and mv2ResizeWindow then do
    // nothing.
    if (p->engine == MV2_NONE) return 0;
    if (p->engine == MV2_BOARD) {
        if (mv2NimbraSetup(p, display, window) == 0) return 0;
        // Must change before the window is bound, because unbinding, play and resizing all choose
        // their path by this field.
        p->engine = MV2_SOFTWARE;
        __mv2_Message(MV2_SIGN_BIT, "WARNING, using software playback of JPEG movie\n");
    }
    return mvBindOpenGLWindow(movie, display, window, context);
}

int mv2BindSw(MV2player** out, MVid movie, Display* display, Window window, GLXContext context)
{
    MV2player* p = makePlayer(out, movie);
    if (!p) return -1;
    p->engine = MV2_SOFTWARE;
    // Unlike mv2Bind, this bind fails for a movie without images.
    if (!p->imageTrackPresent) return -1;
    if (!getArena(p)) return -1;
    return mvBindOpenGLWindow(movie, display, window, context);
}

int mv2Unbind(MV2player* p)
{
    // Stays zero when there is no engine, so such a handle is simply freed.
    int result = 0;
    if (p->engine == MV2_SOFTWARE) result = mvUnbindOpenGLWindow(p->movie);
    else if (p->engine == MV2_BOARD) result = mv2NimbraClose(p);
    // If closing the engine fails, the handle and its buffers stay allocated, so the caller still
    // holds a valid pointer and can try again.
    if (result == 0) {
        std::free(p->frameBuffer);
        std::free(p->soundBuffer);
        std::free(p->silenceBuffer);
        delete p;
    }
    return result;
}

void mv2Play(MV2player* p)
{
    if (p->engine == MV2_NONE) return;
    bool software = p->engine == MV2_SOFTWARE;
    // The software engine's settings live in the movie and are asked for there; the board engine
    // keeps its own in the handle.
    double speed = software ? mvGetPlaySpeed(p->movie) : double(p->engineSpeed);
    int current = software ? mvGetCurrentFrame(p->movie) : int(std::trunc(p->position));
    int start = software ? mvGetStartFrame(p->movie) : int(p->startFrame);
    int end = software ? mvGetEndFrame(p->movie) : int(p->endFrame);
    // Means no seek, as frame numbers start at zero.
    int seek = -1;
    if (speed < 0) {
        // Backwards, play goes on only from a frame after the start and no later than the end.
        // With frames 0 to 299, standing at 0 seeks to 299.
        if (!(start < current && current <= end)) seek = end;
    } else if (!(start <= current && current < end - 1)) {
        // Forwards, the last two frames count as finished. With an end of 299, frame 297 plays on,
        // while 298 and 299 go back to the start.
        seek = start;
    }
    if (software) {
        if (seek >= 0) mvSetCurrentFrame(p->movie, seek);
        mvPlay(p->movie);
        p->state = 1;
    } else {
        // The seek waits for the engine's reply, so play cannot begin from the old frame.
        if (seek >= 0) mv2NimbraSetCurrentFrame(p, seek);
        mv2NimbraPlay(p);
    }
}

void mv2ResizeWindow(MV2player* p, Display* display, Window window, GLXContext context)
{
    if (p->engine == MV2_NONE) return;
    // The drawing surface follows the window before the view size is worked out from it.
    if (p->engine == MV2_SOFTWARE) mvResizeOpenGLWindow(display, window, context);
    else mv2NimbraResizeWindow(p, display, window);
    XWindowAttributes attributes;
    // Zero means the query failed; the view then keeps its old size.
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    if (p->engine == MV2_SOFTWARE) {
        mvSetViewSize(p->movie, attributes.width, attributes.height, 1);
        return;
    }
    int width = 0, height = 0;
    // The board is first asked which size it can show for this window, and that answer is set
    // rather than the window's own size.
    mv2NimbraQueryViewSize(p, attributes.width, attributes.height, 1, &width, &height);
    mv2NimbraSetViewSize(p, width, height, 1);
}
