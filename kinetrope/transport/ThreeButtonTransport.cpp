/*
 * Shows three toggle buttons in a row and turns clicks on them into play, stop and go-to-zero
 * requests. A click travels from a static Xt callback, which gets the object back from its client
 * data, to the matching virtual method and on to the base transport. The pictured state flows the
 * other way: the playback notices set play and stop to opposite states without running the click
 * callbacks, so the two directions do not feed each other. An object built without a parent has no
 * widgets, and the notices then do nothing.
 */
#include "kinetrope/transport/ThreeButtonTransport.h"

#include <Xm/Form.h>
#include <Xm/ToggleB.h>

#include "Vr/VrToggleButton.h"
#include "kinetrope/transport/TransportPixmaps.h"
#include "kinetrope/widgets/HighlightingPixmap.h"

namespace {
const String kDefaultResources[] = {nullptr};
constexpr Dimension kButtonSize = 30;
}  // namespace

// create is virtual, but a call from a constructor runs this class's version, so an override in a
// derived class is not reached from here.
ThreeButtonTransport::ThreeButtonTransport(const char* name, Widget parent) : MediaTransport(name)
{
    create(parent);
}

ThreeButtonTransport::ThreeButtonTransport(const char* name) : MediaTransport(name) {}

const char* ThreeButtonTransport::className() { return "ThreeButtonTransport"; }

void ThreeButtonTransport::create(Widget parent)
{
    setDefaultResources(parent, kDefaultResources);
    _form = XtVaCreateManagedWidget(_name, xmFormWidgetClass, parent, XmNresizePolicy,
                                    XmRESIZE_GROW, nullptr);
    _baseWidget = _form;
    installDestroyHandler();
    // The buttons are made from left to right because each later one is attached to widgets that
    // must already exist: stop to rtz, and play to stop, with both taking their top edge from rtz.
    _rtzButton = makeButton("rtzButton", rtzPixmap, False, rtzButtonActivateCallback);
    XtVaSetValues(_rtzButton, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                  XmNleftOffset, 2, nullptr);
    // Stop is the one button that starts set, which matches a transport that is not yet playing.
    _stopButton = makeButton("stopButton", stopPixmap, True, stopButtonActivateCallback);
    XtVaSetValues(_stopButton, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, _rtzButton,
                  XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, _rtzButton, XmNleftOffset, 1,
                  nullptr);
    _playButton = makeButton("playButton", playPixmap, False, playButtonActivateCallback);
    XtVaSetValues(_playButton, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, _rtzButton,
                  XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, _stopButton, XmNleftOffset, 1,
                  nullptr);
}

Widget ThreeButtonTransport::makeButton(const char* name, const char* const* picture, Boolean set,
                                        XtCallbackProc callback)
{
    // The button is created unmanaged, so it is shown only once its picture and callback are in
    // place. With XmNrecomputeSize off it stays 30 x 30 whatever the size of the picture.
    Widget button = XtVaCreateWidget(name, vrToggleButtonWidgetClass, _form, XmNwidth, kButtonSize,
                                     XmNheight, kButtonSize, XmNrecomputeSize, False, XmNlabelType,
                                     XmPIXMAP, XmNindicatorOn, False, XmNset, set, nullptr);
    VkSetHighlightingPixmap(button, picture, nullptr);
    XtAddCallback(button, XmNvalueChangedCallback, callback, this);
    XtManageChild(button);
    return button;
}

void ThreeButtonTransport::beginPlaying_CB(VkCallbackObject*, void*, void*)
{
    if (!_form) return;
    // The last argument, False, keeps Motif from calling the value-changed callback. With True,
    // setting the play button here would call play() again in answer to a notice that playback
    // began.
    XmToggleButtonSetState(_stopButton, False, False);
    XmToggleButtonSetState(_playButton, True, False);
}

void ThreeButtonTransport::stopPlaying_CB(VkCallbackObject*, void*, void*)
{
    if (!_form) return;
    XmToggleButtonSetState(_stopButton, True, False);
    XmToggleButtonSetState(_playButton, False, False);
}

// Play and stop cannot be switched off by a click: they show what plays.
void ThreeButtonTransport::playButtonActivate(Widget w, XtPointer callData)
{
    auto* toggle = static_cast<XmToggleButtonCallbackStruct*>(callData);
    // Motif flips the toggle before it calls back, so an unset state means that the button was
    // already on when clicked. It is set again silently and no second play request is made.
    if (!toggle->set) {
        XmToggleButtonSetState(w, True, False);
        return;
    }
    // The stop button is not touched here; it is cleared by beginPlaying_CB when the notice
    // arrives.
    play();
}

void ThreeButtonTransport::stopButtonActivate(Widget w, XtPointer callData)
{
    // The same rule as for play: a click on a button that is already set only restores its look.
    auto* toggle = static_cast<XmToggleButtonCallbackStruct*>(callData);
    if (!toggle->set) {
        XmToggleButtonSetState(w, True, False);
        return;
    }
    stop();
}

// Return to zero acts as a push button.
void ThreeButtonTransport::rtzButtonActivate(Widget w, XtPointer callData)
{
    auto* toggle = static_cast<XmToggleButtonCallbackStruct*>(callData);
    // The toggle has just been switched on by the click, so it is released without a callback,
    // which would otherwise run this method again.
    if (toggle->set) XmToggleButtonSetState(w, False, False);
    // Playback is stopped before the move, so the jump to time 0 is not asked of a running
    // transport. The scale of 1 only has to be non-zero, as 0 is the same instant in any scale.
    stop();
    gotoAbsoluteTime(0, 1);
}

void ThreeButtonTransport::playButtonActivateCallback(Widget w, XtPointer clientData,
                                                      XtPointer callData)
{
    static_cast<ThreeButtonTransport*>(clientData)->playButtonActivate(w, callData);
}

void ThreeButtonTransport::rtzButtonActivateCallback(Widget w, XtPointer clientData,
                                                     XtPointer callData)
{
    static_cast<ThreeButtonTransport*>(clientData)->rtzButtonActivate(w, callData);
}

void ThreeButtonTransport::stopButtonActivateCallback(Widget w, XtPointer clientData,
                                                      XtPointer callData)
{
    static_cast<ThreeButtonTransport*>(clientData)->stopButtonActivate(w, callData);
}
