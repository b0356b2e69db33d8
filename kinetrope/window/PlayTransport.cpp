/*
 * Builds a player's control panel in one Motif form, with buttons, time label, volume dial and
 * timeline, and keeps these in step. News from outside comes in through methods such as
 * newCurrentTime_CB and is handed down to the children it concerns. What the user does in a child
 * comes in through the child..._CB methods or volumeDrag and goes out on the panel's own callback
 * lists. The widgets have to exist, and a document has to be set, before either path is used.
 */
#include "kinetrope/window/PlayTransport.h"

#include <Xm/Form.h>
#include <Xm/Label.h>

#include "Vk/VkGuard.h"
#include "Vr/VrDial.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/timeline/Timeline.h"
#include "kinetrope/transport/ThreeButtonTransport.h"
#include "movie/api/MVplayback.h"

const char* const PlayTransport::volumeChangedCallback = "volumeChangedCallback";

String PlayTransport::_defaultPlayTransportResources[] = {nullptr};

namespace {

// The dial runs from 270 (silent) to 360 (full) over its 270-degree arc.
constexpr int kDialSilent = 270;
constexpr int kDialFull = 360;
constexpr float kDialSpan = 90.0f;

}  // namespace

// create comes first, because the label and the children used below are made there.
PlayTransport::PlayTransport(const char* name, Widget parent, Composition* document)
    : MediaTransport(name),
      _threeButton(nullptr),
      _timeLabel(nullptr),
      _volumeDial(nullptr),
      _timeline(nullptr),
      _composition(document),
      _frameStep(100),
      _frameStepScale(0),
      _labelUpdates(0)
{
    create(parent);
    // With a step of 100 units, this scale makes one step last exactly one frame: at 12.5 images a
    // second it is 1250, and 100 / 1250 is 0.08 seconds. The factor keeps two decimals of the
    // rate.
    _frameStepScale = static_cast<uint32_t>(_composition->getImageRate() * 100.0);
    updateTimeAndSelection();
    auto m = [](auto method) { return static_cast<VkCallbackMethod>(method); };
    _timeline->addCallback(currentTimeChangedCallback, this, m(&PlayTransport::childnewCurrentTime_CB));
    _timeline->addCallback(selectionChangedCallback, this, m(&PlayTransport::childnewSelection_CB));
    // A time change from the buttons moves the timeline directly and is also announced by the
    // panel.
    _threeButton->addCallback(currentTimeChangedCallback, _timeline, m(&Timeline::newCurrentTime_CB));
    _threeButton->addCallback(currentTimeChangedCallback, this, m(&PlayTransport::childnewCurrentTime_CB));
    _threeButton->addCallback(beginPlayingCallback, this, m(&PlayTransport::childbeginPlaying_CB));
    _threeButton->addCallback(stopPlayingCallback, this, m(&PlayTransport::childstopPlaying_CB));
}

// Builds no widgets and has no document, so methods that reach the label, the dial or the children
// must not be called on such an object. Destroying it is fine, since deleting null pointers does
// nothing.
PlayTransport::PlayTransport(const char* name)
    : MediaTransport(name),
      _threeButton(nullptr),
      _timeLabel(nullptr),
      _volumeDial(nullptr),
      _timeline(nullptr),
      _composition(nullptr),
      _frameStep(100),
      _frameStepScale(0),
      _labelUpdates(0)
{
}

// Only the two component objects are deleted here; the label and the dial are plain widgets that
// go with the form.
PlayTransport::~PlayTransport()
{
    delete _timeline;
    delete _threeButton;
}

const char* PlayTransport::className() { return "PlayTransport"; }

// Maps volume 0 to 1 onto the dial and drops the fraction: 0.5 gives 45 + 270 = 315. Nothing is
// clamped, so a volume above 1 would land beyond kDialFull. volumeDrag is the inverse, and both
// depend on kDialSpan being kDialFull minus kDialSilent.
int PlayTransport::dialValueFor(float volume)
{
    return static_cast<int>(volume * kDialSpan) + kDialSilent;
}

void PlayTransport::create(Widget parent)
{
    setDefaultResources(parent, _defaultPlayTransportResources);
    _baseWidget = XtVaCreateManagedWidget(_name, xmFormWidgetClass, parent, XmNresizePolicy,
                                          XmRESIZE_GROW, nullptr);
    installDestroyHandler();
    // Made first because the label and the dial are attached to it.
    _threeButton = new ThreeButtonTransport("threebutton", _baseWidget);
    _threeButton->show();

    XmFontList fonts = nullptr;
    // If the server has no such font, fonts stays null and the label keeps its default.
    if (XFontStruct* font = XLoadQueryFont(XtDisplay(parent), "-*-helvetica-medium-r-*--10-*")) {
        fonts = XmFontListCreate(font, const_cast<char*>("type"));
    }
    Arg args[8];
    Cardinal n = 0;
    XtSetArg(args[n], XmNalignment, XmALIGNMENT_BEGINNING); ++n;
    XtSetArg(args[n], XmNlabelType, XmSTRING); ++n;
    XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
    XtSetArg(args[n], XmNleftAttachment, XmATTACH_WIDGET); ++n;
    XtSetArg(args[n], XmNleftWidget, _threeButton->baseWidget()); ++n;
    if (fonts) {
        XtSetArg(args[n], XmNfontList, fonts); ++n;
    }
    _timeLabel = XtCreateManagedWidget("timeLabel", xmLabelWidgetClass, _baseWidget, args, n);
    // The label holds its own copy of the list by now.
    if (fonts) XmFontListFree(fonts);

    float volume = mvGetMoviePlayVolume(_composition->getMovie());
    // A negative volume is taken as full, so the dial starts at 360.
    if (volume < 0.0f) volume = 1.0f;
    _volumeDial = XtVaCreateManagedWidget(
        "volumeDial", vrDialWidgetClass, _baseWidget, XmNdialMarkers, 2, XmNminimum, kDialSilent,
        XmNmaximum, kDialFull, XmNstartAngle, 225, XmNangleRange, 270, XmNhighlightThickness, 0,
        XmNshadowThickness, 0, XmNmarkerLength, 2, XmNdialVisual, 0, XmNvalue,
        dialValueFor(volume), XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget,
        _threeButton->baseWidget(), XmNtopOffset, -6, XmNrightAttachment, XmATTACH_FORM,
        XmNwidth, 40, XmNheight, 40, nullptr);
    XtAddCallback(_volumeDial, XmNdragCallback, volumeDragCallback, this);

    // Comes after the label and the dial because it is laid out against both: below the label,
    // flush with its left edge, and ending at the dial.
    _timeline = new Timeline("timeline", _baseWidget, _composition);
    XtVaSetValues(_timeline->baseWidget(), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                  _timeLabel, XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget,
                  _timeLabel, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, _volumeDial,
                  nullptr);
    _timeline->show();
}

void PlayTransport::newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    // The base class goes first: updateTime reads _currentTime and _timeScale, not the payload.
    MediaTransport::newCurrentTime_CB(caller, clientData, callData);
    updateTime();
    _timeline->newCurrentTime_CB(caller, clientData, callData);
    _threeButton->newCurrentTime_CB(caller, clientData, callData);
}

void PlayTransport::newSelection_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    MediaTransport::newSelection_CB(caller, clientData, callData);
    updateSelection();
    _timeline->newSelection_CB(caller, clientData, callData);
    _threeButton->newSelection_CB(caller, clientData, callData);
}

void PlayTransport::newTimeUnit_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    MediaTransport::newTimeUnit_CB(caller, clientData, callData);
    updateTimeAndSelection();
}

void PlayTransport::newMediaDuration_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    MediaTransport::newMediaDuration_CB(caller, clientData, callData);
    _threeButton->newMediaDuration_CB(caller, clientData, callData);
}

// Of the children, only the timeline is told.
void PlayTransport::newTrackStructure_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    _timeline->newTrackStructure_CB(caller, clientData, callData);
}

void PlayTransport::newVolume_CB(VkCallbackObject*, void*, void* callData)
{
    if (!callData) return;
    float volume = static_cast<PlayVolume_CBStruct*>(callData)->volume;
    XtVaSetValues(_volumeDial, XmNvalue, dialValueFor(volume), nullptr);
}

void PlayTransport::beginPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    _threeButton->beginPlaying_CB(caller, clientData, callData);
}

void PlayTransport::stopPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    _threeButton->stopPlaying_CB(caller, clientData, callData);
}

// Moves by one frame, as _frameStep units of _frameStepScale make up one image's duration;
// framebackActivate does the same with the sign reversed.
void PlayTransport::framefwdButtonActivate()
{
    gotoRelativeTime(_frameStep, _frameStepScale);
}

void PlayTransport::framebackActivate()
{
    gotoRelativeTime(-_frameStep, _frameStepScale);
}

void PlayTransport::enableTimeline(bool on)
{
    if (on) {
        _timeline->show();
    } else {
        _timeline->hide();
    }
}

void PlayTransport::enableDial(bool on) { XtSetSensitive(_volumeDial, on); }

// Motif copies the string into the label, so it is freed at once. The counter goes up with each
// real change of a label.
void PlayTransport::setLabel(Widget label, const char* text)
{
    XmString s = XmStringCreateSimple(const_cast<char*>(text));
    XtVaSetValues(label, XmNlabelString, s, nullptr);
    XmStringFree(s);
    ++_labelUpdates;
}

void PlayTransport::updateTimeAndSelection()
{
    updateTime();
    updateSelection();
}

void PlayTransport::updateTime()
{
    char text[kTimeTextSize] = {};
    timeUnitString(text, _currentTime, _timeScale, _composition->getImageRate());
    // Playback reports many times a second: the label is set only when its
    // text changes.
    if (_labelText == text) return;
    setLabel(_timeLabel, text);
    // Has to mirror what the label shows: a change of the label that bypasses this would make the
    // next equal text be skipped.
    _labelText = text;
}

// The label shows no selection, so there is nothing to redraw; newSelection_CB tells the timeline
// and the buttons itself.
void PlayTransport::updateSelection() {}

// The payload is not stored here. The announcement goes out before updateTime, so a listener that
// hands the time back through newCurrentTime_CB has done so when the label is worked out.
void PlayTransport::childnewCurrentTime_CB(VkCallbackObject*, void*, void* callData)
{
    callCallbacks(currentTimeChangedCallback, callData);
    updateTime();
}

void PlayTransport::childnewSelection_CB(VkCallbackObject*, void*, void* callData)
{
    callCallbacks(selectionChangedCallback, callData);
    updateSelection();
}

void PlayTransport::childbeginPlaying_CB(VkCallbackObject*, void*, void* callData)
{
    callCallbacks(beginPlayingCallback, callData);
}

void PlayTransport::childstopPlaying_CB(VkCallbackObject*, void*, void* callData)
{
    callCallbacks(stopPlayingCallback, callData);
}

// Turns the dial position back into a volume: 315 gives 45 / 90 = 0.5, and 270 gives 0. The
// payload lives on the stack, so subscribers must not keep its address.
void PlayTransport::volumeDrag(Widget, XtPointer callData)
{
    if (!callData) return;
    int v = static_cast<VrDialCallbackStruct*>(callData)->value;
    PlayVolume_CBStruct volume{static_cast<float>(v - kDialSilent) / kDialSpan};
    callCallbacks(volumeChangedCallback, &volume);
}

// Xt calls a plain function without an object, so create passes the panel as clientData, and it is
// recovered here.
void PlayTransport::volumeDragCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("volume dial", [&] { static_cast<PlayTransport*>(clientData)->volumeDrag(w, callData); });
}
