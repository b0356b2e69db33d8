// The routes between the view and the transports: locally every component
// hears every other at once; shared, user actions go to the relay first
// and only its echo moves this window. Playback times never seek playback.
#include "Vk/VkErrorDialog.h"
#include "Vk/VkMenuToggle.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/document/MediaSelection.h"
#include "kinetrope/transport/MidiTransport.h"
#include "kinetrope/transport/SharedTransport.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "kinetrope/window/Play.h"
#include "kinetrope/window/PlayTransport.h"
#include "kinetrope/window/PlayWindow.h"

namespace {

// Converts a pointer to a Play member into the base-class pointer type the callback lists take.
// That is valid only because each registration here passes this, a Play, as the object to call it
// on.
template <typename M>
VkCallbackMethod method(M m)
{
    return static_cast<VkCallbackMethod>(m);
}

}  // namespace

// Panel and MIDI transport take the new time before the view does, and the duration is announced
// last, once all of them have handled it.
void Play::currentTimeChanged_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    _transport->newCurrentTime_CB(caller, cd, data);
    if (_midiTransport) _midiTransport->newCurrentTime_CB(caller, cd, data);
    _view->newCurrentTime_CB(caller, cd, data);
    announceLearntDuration();
}

void Play::startPlaying_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    // The panel hears of the start before the view begins to play, whoever asked for it.
    _transport->beginPlaying_CB(caller, cd, data);
    _view->play(caller, cd, data);
}

void Play::stopPlaying_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    _transport->stopPlaying_CB(caller, cd, data);
    _view->stop(caller, cd, data);
    announceLearntDuration();
}

void Play::selectionChanged_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    _transport->newSelection_CB(caller, cd, data);
    if (_midiTransport) _midiTransport->newSelection_CB(caller, cd, data);
    _view->newSelection_CB(caller, cd, data);
    newSelection_CB(caller, cd, data);
}

void Play::volumeChanged_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    _transport->newVolume_CB(caller, cd, data);
    _view->newVolume_CB(caller, cd, data);
}

void Play::mediaDuration_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    // The view is not told; the duration goes to the transports, of which the MIDI and shared ones
    // may be absent.
    _transport->newMediaDuration_CB(caller, cd, data);
    if (_midiTransport) _midiTransport->newMediaDuration_CB(caller, cd, data);
    if (_sharedTransport) _sharedTransport->newMediaDuration_CB(caller, cd, data);
}

void Play::newTimeUnit_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    _transport->newTimeUnit_CB(caller, cd, data);
}

void Play::newTrackStructure_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    _transport->newTrackStructure_CB(caller, cd, data);
}

void Play::sharedCurrentTimeChanged_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    // Null is refused here because fromPlayback is read through the pointer below.
    if (!data) return;
    // Playback times move the local displays without the round trip.
    if (static_cast<MediaTime_CBStruct*>(data)->fromPlayback) {
        currentTimeChanged_Dispatcher(caller, cd, data);
    }
    // The relay gets both kinds of time. A time set by the user skips the branch above and reaches
    // the local displays through the relay's echo, which is wired to
    // currentTimeChanged_Dispatcher.
    if (_sharedTransport) _sharedTransport->newCurrentTime_CB(caller, cd, data);
}

void Play::sharedStartPlaying_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    // Nothing starts here: the relay's own beginPlaying announcement leads to
    // startPlaying_Dispatcher.
    if (_sharedTransport) _sharedTransport->startPlaying_CB(caller, cd, data);
}

void Play::sharedStopPlaying_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    if (_sharedTransport) _sharedTransport->stopPlaying_CB(caller, cd, data);
}

void Play::sharedSelectionChanged_Dispatcher(VkCallbackObject* caller, void* cd, void* data)
{
    if (!_sharedTransport) return;
    // The client data tells the two sources apart: wireSharedTransport registers null for the
    // relay and 1 for the panel. Mixing them up would send an echo back to the relay.
    if (cd == nullptr) {  // the relay's echo
        auto* s = static_cast<MediaSelectionChanged_CBStruct*>(data);
        if (!s) return;
        // A time scale of 0 stands for no selection and clears the document's. The document is
        // updated before the dispatcher runs, so listeners that read it find the new state.
        if (s->timeScale == 0) {
            _composition->setGlobalSelection(nullptr);
        } else {
            _composition->setGlobalSelection(new MediaSelection(s->start, s->duration, s->timeScale));
        }
        selectionChanged_Dispatcher(caller, nullptr, data);
        return;
    }
    // From the panel: the ruler has written the selection into the document.
    MediaSelectionChanged_CBStruct out{0, 0, 0};
    // Without a selection out keeps its zeros, which the echo branch reads as none. The panel's
    // call data is not used, as the document already holds the selection.
    if (MediaSelection* g = _composition->getGlobalSelection()) {
        out.start = g->GetSelectionStart();
        out.duration = g->GetSelectionDuration();
        // Keeps the low 32 bits, the width of the field.
        out.timeScale = static_cast<int32_t>(g->GetSelectionTimeScale() & 0xFFFFFFFF);
    }
    _sharedTransport->selectionChanged(&out);
}

void Play::sharedPSOChanged_CB(VkCallbackObject*, void*, void* data)
{
    if (!data) return;
    bool on = *static_cast<int*>(data) != 0;
    _view->setPlaySelectionOnly(on);
    _playSelectionOnly = on;
    if (_window) {
        if (auto* t = dynamic_cast<VkMenuToggle*>(
                _window->findItem("viewMenuName", "view_playSelectionOnly"))) {
            t->setVisualState(on);
        }
    }
}

void Play::sharedPLMChanged_CB(VkCallbackObject*, void*, void* data)
{
    if (!data) return;
    int mode = *static_cast<int*>(data);
    // Checked before the cast: a value from the relay outside 0 to 2 has no menu entry and is
    // dropped.
    if (mode < 0 || mode > 2) return;
    _view->setPlayLoopMode(static_cast<__MVloopmode>(mode));
    if (_window) _window->setPlayModeMenu(static_cast<__MVloopmode>(mode));
}

void Play::sharedSpeedChanged_CB(VkCallbackObject*, void*, void* data)
{
    if (!data) return;
    int v = *static_cast<int*>(data);
    // The speed travels as an integer in hundredths: 50 becomes 0.5 and -100 becomes -1.0. Zero is
    // ignored, so view and menu keep their speed.
    if (v == 0) return;
    double speed = v / 100.0;
    _view->setPlaySpeed(speed);
    if (_window) _window->setPlaySpeedMenu(speed);
}

// Turns a shared window into a local one. The old routes must go before the local ones are added,
// or the panel and view would keep reaching the shared dispatchers as well; the dialog is posted
// first, while the shared routes still stand.
void Play::lostShareServer_CB(VkCallbackObject*, void*, void*)
{
    getTheErrorDialog()->postAndWait("err_communicating_with_shareserver", True, False);
    _view->removeAllCallbacks(this);
    _transport->removeAllCallbacks(this);
    if (_sharedTransport) {
        _sharedTransport->removeAllCallbacks(this);
        // It may still be announcing: deleted with the controller.
        _lostShared.push_back(_sharedTransport);
    }
    // Cleared so that the null tests in the dispatchers see a local window from here on.
    _sharedTransport = nullptr;
    wireLocalTransport();
    // removeAllCallbacks dropped the volume route too, and wireLocalTransport does not include it,
    // so it is put back by hand.
    _transport->addCallback(PlayTransport::volumeChangedCallback, this,
                            method(&Play::volumeChanged_Dispatcher));
    wireLocalPreview();
}

void Play::wireThisObject()
{
    // The controller listens to itself: what it announces to outside listeners under these names
    // also runs its own dispatchers.
    addCallback(MediaTransport::beginPlayingCallback, this, method(&Play::startPlaying_Dispatcher));
    addCallback(volumeChangedCallback, this, method(&Play::volumeChanged_Dispatcher));
    addCallback(mediaDurationChangedCallback, this, method(&Play::mediaDuration_Dispatcher));
    addCallback(timeUnitChangedCallback, this, method(&Play::newTimeUnit_Dispatcher));
    addCallback(trackStructureChangedCallback, this, method(&Play::newTrackStructure_Dispatcher));
}

void Play::wirePreview()
{
    if (_sharedTransport) {
        wireSharedPreview();
    } else {
        wireLocalPreview();
    }
}

void Play::wireLocalPreview()
{
    // Only time, start and stop come from the view; selections enter through the transports.
    _view->addCallback(VkMoviePreview::currentTimeChangedCallback, this,
                       method(&Play::currentTimeChanged_Dispatcher));
    _view->addCallback(VkMoviePreview::beginPlayingCallback, this,
                       method(&Play::startPlaying_Dispatcher));
    _view->addCallback(VkMoviePreview::stopPlayingCallback, this,
                       method(&Play::stopPlaying_Dispatcher));
}

void Play::wireSharedPreview()
{
    // The same three events as in wireLocalPreview, but taken to the dispatchers that hand them to
    // the relay.
    _view->addCallback(VkMoviePreview::currentTimeChangedCallback, this,
                       method(&Play::sharedCurrentTimeChanged_Dispatcher));
    _view->addCallback(VkMoviePreview::beginPlayingCallback, this,
                       method(&Play::sharedStartPlaying_Dispatcher));
    _view->addCallback(VkMoviePreview::stopPlayingCallback, this,
                       method(&Play::sharedStopPlaying_Dispatcher));
}

void Play::wireTransport()
{
    if (_sharedTransport) {
        wireSharedTransport();
    } else {
        wireLocalTransport();
    }
    // Volume is wired the same way in both modes and does not go to the relay, so each window
    // keeps its own.
    _transport->addCallback(PlayTransport::volumeChangedCallback, this,
                            method(&Play::volumeChanged_Dispatcher));
    if (_midiTransport) wireMidiTransport();
}

void Play::wireLocalTransport()
{
    _transport->addCallback(MediaTransport::currentTimeChangedCallback, this,
                            method(&Play::currentTimeChanged_Dispatcher));
    _transport->addCallback(MediaTransport::beginPlayingCallback, this,
                            method(&Play::startPlaying_Dispatcher));
    _transport->addCallback(MediaTransport::stopPlayingCallback, this,
                            method(&Play::stopPlaying_Dispatcher));
    _transport->addCallback(MediaTransport::selectionChangedCallback, this,
                            method(&Play::selectionChanged_Dispatcher));
}

void Play::wireSharedTransport()
{
    // The routes cross: what the relay announces goes to the local dispatchers that move this
    // window, and what the panel announces goes to the shared ones that ask the relay. Swapping a
    // pair would bypass the relay or loop.
    SharedTransport* s = _sharedTransport;
    s->addCallback(SharedTransport::playSelOnlyChangedCallback, this, method(&Play::sharedPSOChanged_CB));
    s->addCallback(SharedTransport::playbackModeChangedCallback, this, method(&Play::sharedPLMChanged_CB));
    s->addCallback(SharedTransport::playbackSpeedChangedCallback, this, method(&Play::sharedSpeedChanged_CB));
    s->addCallback(MediaTransport::currentTimeChangedCallback, this,
                   method(&Play::currentTimeChanged_Dispatcher));
    _transport->addCallback(MediaTransport::currentTimeChangedCallback, this,
                            method(&Play::sharedCurrentTimeChanged_Dispatcher));
    s->addCallback(MediaTransport::beginPlayingCallback, this,
                   method(&Play::startPlaying_Dispatcher));
    _transport->addCallback(MediaTransport::beginPlayingCallback, this,
                            method(&Play::sharedStartPlaying_Dispatcher));
    s->addCallback(MediaTransport::stopPlayingCallback, this,
                   method(&Play::stopPlaying_Dispatcher));
    _transport->addCallback(MediaTransport::stopPlayingCallback, this,
                            method(&Play::sharedStopPlaying_Dispatcher));
    s->addCallback(MediaTransport::selectionChangedCallback, this,
                   method(&Play::sharedSelectionChanged_Dispatcher), nullptr);
    _transport->addCallback(MediaTransport::selectionChangedCallback, this,
                            method(&Play::sharedSelectionChanged_Dispatcher),
                            reinterpret_cast<void*>(1));
    s->addCallback(SharedTransport::lostServerCallback, this, method(&Play::lostShareServer_CB));
}

void Play::wireMidiTransport()
{
    // These go to the local dispatchers with or without a relay, and lostShareServer_CB leaves
    // them in place.
    _midiTransport->addCallback(MediaTransport::currentTimeChangedCallback, this,
                                method(&Play::currentTimeChanged_Dispatcher));
    _midiTransport->addCallback(MediaTransport::beginPlayingCallback, this,
                                method(&Play::startPlaying_Dispatcher));
    _midiTransport->addCallback(MediaTransport::stopPlayingCallback, this,
                                method(&Play::stopPlaying_Dispatcher));
    _midiTransport->addCallback(MediaTransport::selectionChangedCallback, this,
                                method(&Play::selectionChanged_Dispatcher));
}
