// The movie view's playback control: times from and to the transports,
// play and stop, the mouse, the play range and the player's settings.
#include <cmath>

#include "Vk/VkGuard.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/document/MediaSelection.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "movie/api/MV2preview.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVtime.h"
#include "movie/internal/MV2player.h"

namespace {

// The library counts scales in 32 signed bits; a time relayed from another
// player may come in a wider one.
int64_t fromScale(int64_t time, uint32_t scale, int32_t to)
{
    // The library's converter takes a signed scale, so only scales up to INT32_MAX go through it.
    // A larger one is computed in double and rounded to the nearest unit, because casting it to
    // int32_t would turn it negative.
    if (scale <= INT32_MAX) return mvConvertTime(time, static_cast<int32_t>(scale), to);
    return static_cast<int64_t>(std::rint(static_cast<double>(time) * to / scale));
}

}  // namespace

uint32_t VkMoviePreview::frameTimeScale() const
{
    // One frame lasts 100 units in this scale: at 25 frames a second the scale is 2500 and frame
    // 50 stands at 5000, which is two seconds. Without a document the scale is 0, so callers that
    // convert with it need a document.
    return static_cast<uint32_t>(_composition ? _composition->getImageRate() * 100.0 : 0);
}

int64_t VkMoviePreview::frameToDocumentTime(int frame)
{
    // At 24 frames a second and a document scale of 600, frame 12 is 1200 in 2400, which becomes
    // 300.
    return mvConvertTime(static_cast<int64_t>(frame) * 100, static_cast<int32_t>(frameTimeScale()),
                         static_cast<int32_t>(_composition->getTimeScale()));
}

void VkMoviePreview::updateTime(int64_t time, uint32_t scale)
{
    // The document's time is set here because newCurrentTime_CB ignores records marked as coming
    // from playback. The mark keeps the announcement from moving the player again.
    _composition->setCurrentTime(mvConvertTime(time, static_cast<int32_t>(scale),
                                               static_cast<int32_t>(_composition->getTimeScale())));
    MediaTime_CBStruct record{time, scale, true};
    callCallbacks(currentTimeChangedCallback, &record);
}

void VkMoviePreview::updateStop(int64_t time, uint32_t scale)
{
    MediaTime_CBStruct record{time, scale, false};
    callCallbacks(stopPlayingCallback, &record);
}

void VkMoviePreview::newCurrentTime_CB(VkCallbackObject*, void*, void* callData)
{
    if (!_composition) return;
    int64_t time = 0;
    int64_t scale = 0;
    // Without a record the view catches up with the time the document already holds.
    if (!callData) {
        time = _composition->getCurrentTime();
        scale = _composition->getTimeScale();
    } else {
        auto* t = static_cast<MediaTime_CBStruct*>(callData);
        // Times that playback produced never go back into playback.
        if (t->fromPlayback) return;
        time = t->time;
        scale = t->timeScale;
        int64_t docTime =
            fromScale(time, t->timeScale, static_cast<int32_t>(_composition->getTimeScale()));
        // Set only on a real change, so a time the document already has is not written again.
        if (docTime != _composition->getCurrentTime()) _composition->setCurrentTime(docTime);
    }
    if (scale <= 0) return;
    // Adding a half before the cast rounds to the nearest frame: 70 in scale 600 at 24 frames a
    // second is 2.8, then 3.3, so frame 3.
    double frame = static_cast<double>(time) * _composition->getImageRate() /
                       static_cast<double>(scale) + 0.5;
    // A view not bound yet shows the time once it binds.
    if (!_bound) _pendingFrame = static_cast<int>(frame);
    else if (_playing) mv2SetCurrentFrame(_player, static_cast<int>(frame));
    else seek(static_cast<int>(frame));
}

void VkMoviePreview::gotoTimecode(const DMtimecode& timecode)
{
    if (!_composition) return;
    // Timecode zero of the same type is converted too and subtracted, so the position is counted
    // from that type's own origin. Two seconds past it in a document scale of 600 becomes 1200,
    // which gotoAbsoluteTime then keeps within the movie and announces.
    DMtimecode zero{0, 0, 0, 0, timecode.tc_type};
    double seconds = 0, origin = 0;
    // A timecode the media library cannot read names no time: nothing moves.
    if (dmTCToSeconds(&timecode, &seconds) != DM_SUCCESS ||
        dmTCToSeconds(&zero, &origin) != DM_SUCCESS) {
        return;
    }
    int64_t scale = _composition->getTimeScale();
    gotoAbsoluteTime(static_cast<int64_t>((seconds - origin) * static_cast<double>(scale)), scale);
}

void VkMoviePreview::play(VkCallbackObject*, void*, void*)
{
    if (!_bound || _playing) return;
    mv2Play(_player);
    _playing = true;
    // Playing gives up the frame a stopped seek was still waiting for.
    _seekFrame = -1;
    // Cleared at each start, so an unreadable frame can be told of again in this run.
    _frameErrorShown = false;
    showCursor(_cursors.playing);
}

void VkMoviePreview::stop(VkCallbackObject*, void*, void*)
{
    if (!_bound) return;
    if (_playing) {
        // The frame the player stopped on becomes the document's time. Nothing is announced here;
        // the mouse methods call updateStop themselves afterwards. When already stopped, only the
        // cursor is reset.
        int frame = mv2Stop(_player);
        _composition->setCurrentTime(frameToDocumentTime(frame));
    }
    showCursor(_cursors.idle);
    _playing = false;
}

void VkMoviePreview::mouseDown(XEvent* event)
{
    if (event->xbutton.button != Button1) return;
    _dragging = false;
    _downX = static_cast<short>(event->xbutton.x);
    // The frame under the press is the fixed base from which mouseDrag counts its jog.
    _downFrame = _bound ? mv2GetCurrentFrame(_player) : 0;
}

void VkMoviePreview::mouseRelease(XEvent* event)
{
    if (event->xbutton.button != Button1) return;
    // The release that ends a jog must not count as a click, or playback would start after each
    // drag. With jogging disabled _dragging stays false, so even a moved press toggles play and
    // stop.
    if (_dragging) {
        _dragging = false;
        showCursor(_cursors.idle);
        return;
    }
    if (!_bound) return;
    if (!_playing) {
        play(this, nullptr, nullptr);
        // play() does not announce itself, so a start by click is announced here.
        callCallbacks(beginPlayingCallback, nullptr);
    } else {
        stop(this, nullptr, nullptr);
        updateStop(static_cast<int64_t>(mv2GetCurrentFrame(_player)) * 100, frameTimeScale());
    }
}

void VkMoviePreview::mouseDrag(XEvent* event)
{
    if (!_jogEnabled || !_bound) return;
    int dx = event->xmotion.x - _downX;
    // Only the first motion of a drag stops playback and announces the stop; later motions just
    // move the target.
    if (!_dragging) {
        _dragging = true;
        stop(this, nullptr, nullptr);
        updateStop(static_cast<int64_t>(mv2GetCurrentFrame(_player)) * 100, frameTimeScale());
    }
    int step = (dx / 2) % MovieCursors::kJogFrames;
    // The remainder keeps the sign of dx, so a leftward drag needs shifting back into the array:
    // dx of -2 gives -1, which becomes kJogFrames - 1. The picture changes every two pixels.
    if (step < 0) step += MovieCursors::kJogFrames;
    showCursor(_cursors.jog[step]);
    // Counted from the press and not from the previous motion, so rounding does not build up and
    // returning the pointer returns to the first frame. From frame 100, 30 pixels at 0.5 frames a
    // pixel give 115.
    int target = static_cast<int>(static_cast<float>(_downFrame) +
                                  static_cast<float>(dx) * _jogFramesPerPixel);
    // The end of the movie counted in whole frames a second.
    int64_t end = mvConvertTime(_mediaDuration, static_cast<int32_t>(_mediaTimeScale),
                                static_cast<int32_t>(_composition->getImageRate()));
    if (target < 0) target = 0;
    if (target > end) target = static_cast<int>(end);
    // The player is not moved here; the target is only announced. The false mark matters, since
    // newCurrentTime_CB drops times marked as playback.
    MediaTime_CBStruct record{static_cast<int64_t>(target) * 100, frameTimeScale(), false};
    callCallbacks(currentTimeChangedCallback, &record);
}

void VkMoviePreview::setPlaySelectionOnly(bool on)
{
    // Remembered even while unbound; newMediaDuration_CB applies the same choice again.
    _playSelectionOnly = on;
    if (!_bound) return;
    MediaSelection* selection = nullptr;
    if (on) {
        // The global selection wins, then the first track that has one. If none exists, the whole
        // movie is played even with the option on.
        selection = _composition->getGlobalSelection();
        for (int i = 0; !selection && i < _composition->getNumTracks(); ++i) {
            selection = _composition->getTrackSelection(i);
        }
    }
    if (selection) {
        int64_t start = 0, duration = 0;
        selection->GetSelectionInTimeScale(frameTimeScale(), &start, &duration);
        // Dividing by 100 turns frame time into frames: at 24 frames a second a start of 4800 in
        // 2400 is frame 48.
        mv2SetStartFrame(_player, static_cast<int>(start / 100));
        mv2SetEndFrame(_player, static_cast<int>((start + duration) / 100));
    } else {
        mv2SetStartFrame(_player, 0);
        // Frames count from 0, hence the minus one: 6000 in scale 600 at 24 frames a second is 240
        // frames, so the last is 239. A zero scale gives 0 instead of a division by zero.
        double last = _mediaTimeScale
                          ? _composition->getImageRate() * static_cast<double>(_mediaDuration) /
                                    static_cast<double>(_mediaTimeScale) - 1.0
                          : 0.0;
        mv2SetEndFrame(_player, static_cast<int>(last));
    }
}

void VkMoviePreview::newMediaContent_CB(VkCallbackObject*, void*, void* callData)
{
    // A binding without images is torn down and made again whatever range changed, so this test
    // comes before the checks on callData.
    if (engineKind() == MV2_NONE) {
        _pendingFrame = -1;
        destroyPlaybackInstance(true);
        return;
    }
    if (!_bound || !callData) return;
    auto* r = static_cast<MediaContent_CBStruct*>(callData);
    int f = mv2GetCurrentFrame(_player);
    int64_t t = mvConvertTime(static_cast<int64_t>(f) * 100, static_cast<int32_t>(frameTimeScale()),
                              static_cast<int32_t>(r->timeScale));
    // Both ends of the changed range count as inside; a change elsewhere leaves the shown frame
    // alone.
    if (t < r->first || t > r->last) return;
    // Away and back, so the changed frame is read again.
    mv2SetCurrentFrame(_player, f == 0 ? 1 : f - 1);
    seek(f);
}

void VkMoviePreview::newSelection_CB(VkCallbackObject*, void*, void*) {}

void VkMoviePreview::newSpeed_CB(VkCallbackObject*, void*, void* callData)
{
    if (!callData) return;
    float speed = *static_cast<float*>(callData);
    // A speed of zero is ignored, so the player keeps its former speed.
    if (speed != 0.0f) setPlaySpeed(speed);
}

void VkMoviePreview::newVolume_CB(VkCallbackObject*, void*, void* callData)
{
    if (!_bound || !callData) return;
    mvSetMoviePlayVolume(_composition->getMovie(), *static_cast<float*>(callData));
}

void VkMoviePreview::newTrackStructure_CB(VkCallbackObject*, void*, void*)
{
    if (_bound) mv2ShowCurrentFrame(_player);
}

void VkMoviePreview::newMediaDuration_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    // The base stores the new duration first, because setPlaySelectionOnly works out the last
    // frame from it.
    VkTimeBasedMediaPreview::newMediaDuration_CB(caller, clientData, callData);
    if (_bound) setPlaySelectionOnly(_playSelectionOnly);
}

void VkMoviePreview::setPlaySpeed(double speed)
{
    // Nothing is kept while unbound: a speed set then is dropped, as are the every-frame, loop
    // mode and loop limit settings below.
    if (_bound) mv2SetPlaySpeed(_player, speed);
}

double VkMoviePreview::getPlaySpeed() { return _bound ? mv2GetPlaySpeed(_player) : 0.0; }

void VkMoviePreview::enableJogCursor(bool on) { _jogEnabled = on ? 1 : 0; }

void VkMoviePreview::setPlayEveryFrame(bool on)
{
    if (_bound) mv2SetPlayEveryFrame(_player, on ? 1 : 0);
}

void VkMoviePreview::setPlayLoopMode(__MVloopmode mode)
{
    if (_bound) mv2SetPlayLoopMode(_player, mode);
}

__MVloopmode VkMoviePreview::getPlayLoopMode()
{
    if (_bound) return static_cast<__MVloopmode>(mv2GetPlayLoopMode(_player));
    // Before binding, the mode comes from the movie itself, and without a document it is
    // MV_LOOP_NONE.
    return _composition ? static_cast<__MVloopmode>(mvGetPlayLoopMode(_composition->getMovie()))
                        : MV_LOOP_NONE;
}

void VkMoviePreview::setPlayLoopLimit(int count)
{
    if (_bound) mv2SetPlayLoopLimit(_player, count);
}

void VkMoviePreview::downCallback(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    // The client data must be registered as a VkMoviePreview pointer, since the cast from
    // XtPointer cannot adjust a pointer to a base class. The same holds for the other two
    // handlers.
    vkGuard("movie view press", [&] { static_cast<VkMoviePreview*>(clientData)->mouseDown(event); });
}

void VkMoviePreview::releaseCallback(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    vkGuard("movie view release", [&] { static_cast<VkMoviePreview*>(clientData)->mouseRelease(event); });
}

void VkMoviePreview::dragCallback(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    vkGuard("movie view drag", [&] { static_cast<VkMoviePreview*>(clientData)->mouseDrag(event); });
}
