/*
 * Drives one player window: menu commands become calls on the preview view, the transport panel
 * or, in a shared window, the relay's transport, and changes of duration, time unit and track
 * structure go out on this object's callback lists. The constructor prepares the object and its
 * clipboard; afterRealizeHook connects the relay, wires view and panel and may start playback.
 * openFile keeps the panel and the document object but replaces the view, so what was set on the
 * old view has to be set again there. A non-null _sharedTransport is what makes a window shared,
 * and several commands branch on it.
 */
#include "kinetrope/window/Play.h"

#include <X11/Intrinsic.h>
#include <Xm/ToggleB.h>
#include <time.h>

#include <string>

#include "Vk/VkCutPaste.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkMenuItem.h"
#include "Vk/VkMenuToggle.h"
#include "kinetrope/app/PlayApp.h"
#include "kinetrope/app/PlayPrefsDialog.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/moviecopy/BusyScope.h"
#include "kinetrope/moviecopy/ErrorPost.h"
#include "kinetrope/transport/SharedTransport.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "kinetrope/window/KnownDuration.h"
#include "kinetrope/window/PlayTransport.h"
#include "kinetrope/window/PlayWindow.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVplayback.h"
#include "movie/api/MVtime.h"

const char* const Play::trackStructureChangedCallback = "trackStructureChangedCallback";
const char* const Play::timeUnitChangedCallback = "timeUnitChangedCallback";
const char* const Play::mediaDurationChangedCallback = "mediaDurationChangedCallback";
const char* const Play::volumeChangedCallback = "volumeChangedCallback";

namespace {

// The cast is unchecked, so theApplication has to be a PlayApp by the time this is called.
PlayApp* app() { return static_cast<PlayApp*>(theApplication); }

constexpr int kMpeg1Format = 6;
// A window started iconic is never viewable: wait for the view this long at most.
constexpr long kViewWaitMs = 5000;

}  // namespace

Play::Play(const char* name, Widget parent, Composition* document)
    : PlayUI(name, parent, document)
{
    _composition->setGlobalSelection(nullptr);
    wireThisObject();
    if (app()->quitWhenDone()) {
        _view->addCallback(VkMoviePreview::stopPlayingCallback, this,
                           static_cast<VkCallbackMethod>(&Play::quit_CB));
    }
    setUpCutPaste();
}

Play::Play(const char* name) : PlayUI(name) {}

// The window owns its preference dialogs, the transports it lost and the current one. The
// clipboard owner is deleted before releaseClipboardMovie destroys the movie it offers and removes
// that movie's file.
Play::~Play()
{
    for (PlayPrefsDialog* d : _prefsDialogs) delete d;
    for (SharedTransport* s : _lostShared) delete s;
    delete _sharedTransport;
    // Cleared because the member is inherited and the base class destructor still runs after this
    // body.
    _sharedTransport = nullptr;
    delete _cutPaste;
    releaseClipboardMovie();
}

const char* Play::className() { return "Play"; }

void Play::setParent(PlayWindow* window) { _window = window; }

// Takes the first zoom entry that is not smaller than the view's zoom. With entries 0.5, 1 and 2,
// a view at 0.75 gets index 1, so Zoom In goes on to 2 and Zoom Out goes back to 0.5.
void Play::chooseZoomIndex()
{
    double z = _view->getZoom();
    for (int i = 0; i < app()->numZoomValues(); ++i) {
        if (app()->zoomValue(i) >= z) {
            _zoomIndex = i;
            updateZoomMenu();
            return;
        }
    }
}

void Play::announceDuration()
{
    MVid movie = _composition->getMovie();
    // Remembered so that announceLearntDuration can compare later lengths, taken in the same movie
    // time scale, and stay silent while nothing has changed.
    _announcedDuration = knownDuration(movie, mvGetMovieTimeScale(movie));
    MediaDuration_CBStruct d{_announcedDuration, _composition->getTimeScale()};
    callCallbacks(mediaDurationChangedCallback, &d);
}

// An MPEG-1 movie opened without a prescan learns its length as it is
// read: the steps and the ruler follow what is known.
void Play::announceLearntDuration()
{
    MVid movie = _composition->getMovie();
    if (knownDuration(movie, mvGetMovieTimeScale(movie)) != _announcedDuration) announceDuration();
}

// The order matters: the relay is connected before the wiring, because the wiring depends on
// whether the window is shared, and the time unit and duration are announced after it, so that the
// components just wired hear them.
void Play::afterRealizeHook()
{
    chooseZoomIndex();
    // Wait (a bounded while) for the view to be on the screen.
    Widget w = _view->baseWidget();
    // Asks the X server every 50 ms, at most 5000 / 50 = 100 times, and sleeps in between. No
    // events are dispatched meanwhile, so the loop relies on the server's answer and not on a map
    // event. An unrealized widget skips the wait, as it has no window to ask about.
    for (long waited = 0; w && XtIsRealized(w) && waited < kViewWaitMs; waited += 50) {
        XWindowAttributes a;
        if (XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a) && a.map_state == IsViewable) break;
        struct timespec pause {0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // The view binds in its own hook; make sure it has before playing.
    _view->afterRealizeHook();
    startSharedTransport();
    if (_sharedTransport) {
        // Settings the relay does not carry stay off for good.
        setMenuItemActive("fileMenuName", "edit_prefs", false);
        setMenuItemActive("viewMenuName", "view_playEveryFrame", false);
    }
    wireTransport();
    wirePreview();
    TimeUnitType unit = app()->getDefaultTimeUnit();
    callCallbacks(timeUnitChangedCallback, &unit);
    announceDuration();
    // A shared window neither applies its own loop settings nor starts by itself. A negative loop
    // count means that none was given and leaves the view's loop mode and limit alone; 0 is passed
    // on.
    if (!_sharedTransport) {
        if (app()->loopCount() >= 0) {
            _view->setPlayLoopMode(app()->getCurrentLoopMode());
            _view->setPlayLoopLimit(app()->loopCount());
        }
        if (app()->shouldAutoPlay()) callCallbacks(MediaTransport::beginPlayingCallback, nullptr);
    }
}

// Leaves _sharedTransport null on every failure, so the window goes on as a local one after the
// error has been posted. A port below 1 means no sharing was asked for, and a transport set
// beforehand through setSharedTransport is kept.
void Play::startSharedTransport()
{
    if (app()->shareServerPort() < 1 || _sharedTransport) return;
    theApplication->busy("wait_while_connecting_to_shserver");
    int status = 0;
    auto* shared = new SharedTransport("sharedTransport", app()->shareServerMaster(),
                                       app()->shareServerPort(), &status);
    const char* failure = nullptr;
    // The constructor answers 0 only when the relay could not be forked.
    if (status == 0) {
        failure = "cant_init_shareserver";
    } else {
        switch (shared->open(app()->shareServerMaster(), app()->shareServerPort())) {
        case 0: break;
        case 1: failure = "cant_find_shareserver_address"; break;
        case 2: failure = "shareserver_connect_timeout"; break;
        default: failure = "cant_contact_shareserver"; break;
        }
    }
    // Reached on success and failure alike, so the busy state is over before an error dialog
    // appears.
    theApplication->notBusy();
    if (failure) {
        delete shared;
        getTheErrorDialog()->post(failure);
        return;
    }
    _sharedTransport = shared;
}

// Does nothing before setParent has supplied a window, or when the pane has no such entry, so
// callers need not check.
void Play::setMenuItemActive(const char* pane, const char* item, bool on)
{
    if (!_window) return;
    if (VkMenuItem* i = _window->findItem(pane, item)) {
        if (on) {
            i->activate();
        } else {
            i->deactivate();
        }
    }
}

// Replaces the movie and the view. A failure is shown to the user in a dialog, not in the return
// value, and the steps after it still run, because the new view needs its wiring, menus and
// announcements whichever movie it shows.
int Play::openFile(const char* name)
{
    theApplication->busy("wait_while_opening_msg");
    // The shell keeps its size while there is no view, and may resize again once the new one is
    // shown.
    if (_shell) XtVaSetValues(_shell, XmNallowShellResize, False, nullptr);
    // Playback ends with the old view: the panel is told, so that one press
    // on Play plays the movie opened next.
    _transport->stopPlaying_CB(this, nullptr, nullptr);
    // The view goes before the document opens another file, so that no view is looking at the
    // movie while it is exchanged.
    delete _view;
    _view = nullptr;
    const char* message = nullptr;
    bool failed = _composition->openFile(name, static_cast<int>(app()->openMode()), &message) != 0;
    // A null message becomes an empty string, since std::string must not be built from a null
    // pointer.
    std::string why = message ? message : "";
    // A name that does not open leaves the document as it was: the movie
    // open before stays, with its selection and time, under a new view.
    if (!failed) {
        _composition->setGlobalSelection(nullptr);
        // Sends the panel back to the start, expressed in the time scale of the movie just opened.
        MediaTime_CBStruct zero{0, _composition->getTimeScale(), false};
        _transport->newCurrentTime_CB(this, nullptr, &zero);
    }
    if (_window && !failed) {
        const char* title = mvGetTitle(_composition->getMovie());
        _window->setTitle(title && *title ? title : _composition->getTitle());
    }
    _view = new VkMoviePreview("view", _baseWidget, _composition, app()->zoomFactor(), true);
    // The panel's menu toggle decides whether the transport shows, so a choice made earlier in
    // this window survives the new file; without a toggle the application's setting counts.
    Widget toggle = _window ? _window->popupToggle("popup_toggleTransport") : nullptr;
    attachView(toggle ? XmToggleButtonGetState(toggle) : app()->shouldShowTransport());
    if (failed) _view->newCurrentTime_CB(this, nullptr, nullptr);  // the frame shown before
    if (failed) {
        const char* details[] = {name, why.c_str()};
        getTheErrorDialog()->setTitle("cant_open_fileTitle");
        postErrorWithExtraText(getTheErrorDialog(), "cant_open_fileMsg",
                               "Unable to open the file \"%s\".\n\n%s.", 2, details);
        // Later errors are not open failures.
        getTheErrorDialog()->setTitle(nullptr);
    }
    // Has to follow the creation of the view, because adjustUIforMPEG calls into it.
    initializeMenuStates();
    // The callbacks of the old view went with it: both the wiring and the quit subscription made
    // in the constructor are repeated for the new one.
    wirePreview();
    if (app()->quitWhenDone()) {
        _view->addCallback(VkMoviePreview::stopPlayingCallback, this,
                           static_cast<VkCallbackMethod>(&Play::quit_CB));
    }
    _view->show();
    if (_shell) XtVaSetValues(_shell, XmNallowShellResize, True, nullptr);
    callCallbacks(trackStructureChangedCallback, nullptr);
    PlayVolume_CBStruct volume{mvGetMoviePlayVolume(_composition->getMovie())};
    // Goes out on the panel's list, the same one a drag of the dial uses, so its subscribers
    // handle both alike.
    _transport->callCallbacks(PlayTransport::volumeChangedCallback, &volume);
    announceDuration();
    MVid movie = _composition->getMovie();
    MediaContent_CBStruct range{0, mvGetMovieDuration(movie, mvGetMovieTimeScale(movie)),
                                _composition->getTimeScale()};
    _view->newMediaContent_CB(this, nullptr, &range);
    _zoomIndex = 0;
    chooseZoomIndex();
    theApplication->notBusy();
    return 0;
}

// Makes a new dialog each time and keeps it until the window ends, so no dialog is deleted while
// it is still calling handlePreferences.
void Play::prefs(Widget, XtPointer)
{
    auto* dialog = new PlayPrefsDialog("prefs", _view);
    dialog->addCallback(VkPrefDialog::prefCallback, this,
                        static_cast<VkCallbackMethod>(&Play::handlePreferences));
    _prefsDialogs.push_back(dialog);
    dialog->post();
}

// The downcast holds because prefs subscribes this method to a PlayPrefsDialog. Nothing is saved
// when the user changed nothing.
void Play::handlePreferences(VkCallbackObject* caller, void*, void*)
{
    auto* dialog = static_cast<PlayPrefsDialog*>(caller);
    if (!dialog->prefsChanged()) return;
    app()->savePreferences(dialog->getLoopMode(), dialog->getAutoPlay());
}

// An index outside the table changes no zoom, which is how zoomIn and zoomOut stop at the ends:
// with three entries, Zoom In at index 2 asks for 3 and is refused. The menu is refreshed even
// then, so its radio entry shows the zoom really in use.
void Play::zoom(int index)
{
    if (index >= 0 && index < app()->numZoomValues()) {
        _zoomIndex = index;
        _view->setZoom(app()->zoomValue(index));
    }
    updateZoomMenu();
}

void Play::zoomIn(Widget, XtPointer) { zoom(_zoomIndex + 1); }

void Play::zoomOut(Widget, XtPointer) { zoom(_zoomIndex - 1); }

void Play::updateZoomMenu()
{
    double minimum = 0, maximum = 0;
    _view->getZoomBounds(&minimum, &maximum);
    double z = _view->getZoom();
    // Each entry needs both a neighbour in the table and room within the view's own bounds, which
    // can be tighter than the table.
    setMenuItemActive("viewMenuName", "view_zoomOut", _zoomIndex >= 1 && z > minimum);
    setMenuItemActive("viewMenuName", "view_zoomIn",
                      _zoomIndex < app()->numZoomValues() - 1 && z < maximum);
    // The radio entry shows the picture's zoom: a start-up zoom between two
    // entries leaves all of them unset, though Zoom In and Out step from
    // the next larger one.
    bool shown = _zoomIndex < app()->numZoomValues() &&
                 app()->zoomValue(_zoomIndex) == static_cast<float>(z);
    if (_window) _window->setZoomMenu(shown ? _zoomIndex : -1);
}

void Play::timeUnitChange(TimeUnitType unit) { callCallbacks(timeUnitChangedCallback, &unit); }

// In a shared window the wish only goes to the relay; _playSelectionOnly and the view stay
// untouched here.
void Play::playSelectionOnly(bool on)
{
    if (_sharedTransport) {
        _sharedTransport->playSelOnlyChanged(on ? 1 : 0);
        return;
    }
    _playSelectionOnly = on;
    _view->setPlaySelectionOnly(on);
}

// Reads the state from the menu entry, not from the arguments; without a window or a toggle of
// that name it counts as off. The volume dial is insensitive while every frame is played.
void Play::playEveryFrame(Widget, XtPointer)
{
    auto* toggle = _window ? dynamic_cast<VkMenuToggle*>(
                                 _window->findItem("viewMenuName", "view_playEveryFrame"))
                           : nullptr;
    bool on = toggle && toggle->getState();
    _view->setPlayEveryFrame(on);
    _transport->enableDial(!on);
}

void Play::playMode(__MVloopmode mode)
{
    if (_sharedTransport) {
        _sharedTransport->playbackModeChanged(mode);
        return;
    }
    _view->setPlayLoopMode(mode);
}

void Play::playSpeed(int index)
{
    if (index < 0 || index >= app()->numSpeedValues()) return;
    float entry = app()->speedValue(index);
    if (_sharedTransport) {
        // The relay takes whole hundredths: an entry of 1.5 is sent as 150, and 0.5 as 50.
        _sharedTransport->playbackSpeedChanged(static_cast<int>(entry * 100.0f));
        return;
    }
    _view->setPlaySpeed(entry);
}

// No outside controller is attached through the window; the MIDI control
// surface comes with the "-m" option instead.
void Play::externalControl(Widget, XtPointer) {}

void Play::debugStructure() { _composition->printStructure(); }

void Play::newSelection_CB(VkCallbackObject*, void*, void*) { updatePlaySelectionOnly(); }

// While the mode is on, a new selection makes the view get the setting again; while it is off the
// view is left alone.
void Play::updatePlaySelectionOnly()
{
    if (_playSelectionOnly) _view->setPlaySelectionOnly(true);
}

void Play::quit_CB(VkCallbackObject*, void*, void*)
{
    // Quit after this announcement has reached every subscriber: quitting
    // deletes the window, its view and its panel.
    XtAppAddTimeOut(theApplication->appContext(), 0,
                    [](XtPointer, XtIntervalId*) { theApplication->quitYourself(); }, nullptr);
}

void Play::showTransport(bool on)
{
    attachView(on);
    if (on) {
        _transport->show();
    } else {
        _transport->hide();
    }
}

void Play::initializeMenuStates()
{
    adjustUIforMPEG();
    if (_window) _window->enableMenusWhenPlayable(!_composition->isScratchFile());
}

// Turns the timeline, the jog cursor and the play-selection-only entry off for kMpeg1Format and on
// for other formats, so opening another kind of movie afterwards brings them back.
void Play::adjustUIforMPEG()
{
    bool f = _composition->getFileFormat() != kMpeg1Format;
    _transport->enableTimeline(f);
    _view->enableJogCursor(f);
    if (_window) _window->enablePlaySelectionOnly(f);
}
