// The transport panel's behaviour: latching buttons under the policy, the
// momentary buttons, the toggles' callbacks and the step buttons' repeat.
#include <Xm/ToggleB.h>

#include <cstdint>
#include <cstdio>

#include "Vk/VkApp.h"
#include "Vk/VkGuard.h"
#include "lib/ovk/transport/AvTransport.h"
#include "platform/base/FatalAssert.h"

namespace {

// One pending repeat per step direction in the process.
struct RepeatSlot {
    // 0 while no time-out is pending; XtRemoveTimeOut may only be given an id that has not fired
    // yet.
    XtIntervalId id;
    // The panel whose step button was armed last in this direction.
    AvTransport* panel;
    AvTransport::AvTransportButtons button;
    const char* errorText;
};

RepeatSlot forwardSlot = {0, nullptr, AvTransport::ForwardOne,
                          "ERROR: in forwardOneHandleAutoRepeat\n"};
RepeatSlot backSlot = {0, nullptr, AvTransport::BackOne, "ERROR: in backOneHandleAutoRepeat\n"};

// Every button other than ForwardOne gets the back slot, so callers must pass one of the two step
// buttons.
RepeatSlot& slotOf(AvTransport::AvTransportButtons button)
{
    return button == AvTransport::ForwardOne ? forwardSlot : backSlot;
}

// A button held for 700 ms steps at once, then at about 500, 550, 600, 650 and 700 ms: six
// callbacks.
constexpr unsigned long kFirstRepeatMs = 500;
constexpr unsigned long kRepeatMs = 50;

bool isLatching(AvTransport::AvTransportButtons b)
{
    return b == AvTransport::Stop || b == AvTransport::Record || b == AvTransport::PlayForward ||
           b == AvTransport::PlayReverse || b == AvTransport::FastForward ||
           b == AvTransport::FastReverse;
}

}  // namespace

void AvTransport::setTransportPolicy(AvTransportPolicy policy) { _policy = policy; }

void AvTransport::releaseLatching(AvTransportButtons except, bool keepRecord)
{
    for (AvTransportButtons b : {Stop, Record, PlayForward, PlayReverse, FastForward, FastReverse}) {
        if (b == except || (b == Record && keepRecord)) continue;
        colorButton(b, False);
    }
}

// Shared path of the six latching buttons, for clicks and for the set...State methods. Switching
// on first settles the other buttons under the policy, then colours this one, then notifies.
// Switching off is refused except for Record under AvPolicyRecordPlays.
void AvTransport::latch(AvTransportButtons button, Boolean state, Boolean notify)
{
    if (!state) {
        if (button == Record && _policy == AvPolicyRecordPlays) {
            colorButton(Record, False);
            // Record callbacks learn the new state from the call data: 0 for off here, 1 for on
            // below.
            if (notify) callCallbacks(AvRecordCallback, reinterpret_cast<void*>(intptr_t{0}));
        } else if (_buttons[button]) {
            // A second click does not release: the toggle shows the
            // button's state again.
            XmToggleButtonSetState(_buttons[button], _pressed[button], False);
        }
        return;
    }
    // Recording implies playing under this policy, so Record switches PlayForward on and Stop off
    // instead of releasing the whole group.
    if (button == Record && _policy == AvPolicyRecordPlays) {
        colorButton(PlayForward, True);
        colorButton(Stop, False);
    } else if (_policy != AvPolicyIndependent) {
        // With Record and PlayForward on, choosing PlayReverse releases PlayForward but leaves
        // Record on; choosing Stop or a fast button releases Record too.
        bool keepRecord = _policy == AvPolicyRecordPlays &&
                          (button == PlayForward || button == PlayReverse);
        releaseLatching(button, keepRecord);
    }
    colorButton(button, True);
    // Callbacks come last, so they run when the buttons have already been changed.
    if (notify) {
        void* callData = button == Record ? reinterpret_cast<void*>(intptr_t{1}) : nullptr;
        callCallbacks(callbackName(button), callData);
    }
}

// The toggle is put back without notification (last argument False), so this does not lead back
// into valueChangedCallback. The callbacks run for either value of state, as long as notify is
// set.
void AvTransport::momentary(AvTransportButtons button, Boolean state, Boolean notify)
{
    if (state && _buttons[button]) XmToggleButtonSetState(_buttons[button], False, False);
    if (notify) callCallbacks(callbackName(button), nullptr);
}

void AvTransport::setPlayState(Boolean state, Boolean notify) { latch(PlayForward, state, notify); }
void AvTransport::setPlayReverseState(Boolean state, Boolean notify) { latch(PlayReverse, state, notify); }
void AvTransport::setStopState(Boolean state, Boolean notify) { latch(Stop, state, notify); }
void AvTransport::setRecordState(Boolean state, Boolean notify) { latch(Record, state, notify); }
void AvTransport::setFastReverseState(Boolean state, Boolean notify) { latch(FastReverse, state, notify); }
void AvTransport::setFastForwardState(Boolean state, Boolean notify) { latch(FastForward, state, notify); }
void AvTransport::setGotoBeginningState(Boolean state, Boolean notify) { momentary(GotoBeginning, state, notify); }
void AvTransport::setGotoEndState(Boolean state, Boolean notify) { momentary(GotoEnd, state, notify); }
void AvTransport::setBackOneState(Boolean state, Boolean notify) { momentary(BackOne, state, notify); }
void AvTransport::setForwardOneState(Boolean state, Boolean notify) { momentary(ForwardOne, state, notify); }
void AvTransport::setBackMarkerState(Boolean state, Boolean notify) { momentary(BackMarker, state, notify); }
void AvTransport::setForwardMarkerState(Boolean state, Boolean notify) { momentary(ForwardMarker, state, notify); }

namespace {
// A panel may lack some buttons; a missing one reads as False.
Boolean toggleState(Widget w) { return w && XmToggleButtonGetState(w) ? True : False; }
}  // namespace

Boolean AvTransport::getPlayState() { return toggleState(_buttons[PlayForward]); }
Boolean AvTransport::getPlayReverseState() { return toggleState(_buttons[PlayReverse]); }
Boolean AvTransport::getStopState() { return toggleState(_buttons[Stop]); }
Boolean AvTransport::getRecordState() { return toggleState(_buttons[Record]); }
Boolean AvTransport::getFastReverseState() { return toggleState(_buttons[FastReverse]); }
Boolean AvTransport::getFastForwardState() { return toggleState(_buttons[FastForward]); }

// Sends a user's click down one of three paths. The step buttons call no callbacks here, because
// startRepeat has already done so on arming and a second call would step twice.
void AvTransport::selectionChanged(AvTransportButtons button, Boolean set)
{
    if (isLatching(button)) {
        latch(button, set, True);
    } else if (button == ForwardOne || button == BackOne) {
        // Stepping happens on arming; the toggle never stays set.
        if (set) XmToggleButtonSetState(_buttons[button], False, False);
    } else {
        momentary(button, set, True);
    }
}

void AvTransport::valueChangedCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    AvTransport* panel = static_cast<AvTransport*>(clientData);
    auto* cb = static_cast<XmToggleButtonCallbackStruct*>(callData);
    vkGuard("AvTransport", [&] {
        // The client data is a bare pointer, so it is checked before any member is touched.
        if (!isComponent(panel)) return;
        panel->selectionChanged(panel->buttonOf(w), cb && cb->set ? True : False);
    });
}

// Arming a step button steps once and schedules the repeats. The slot is shared by all panels, so
// a pending time-out is removed first; otherwise two chains would run on one slot.
void AvTransport::startRepeat(AvTransportButtons button)
{
    RepeatSlot& slot = slotOf(button);
    if (slot.id) XtRemoveTimeOut(slot.id);
    slot.panel = this;
    slot.id = XtAppAddTimeOut(theApplication->appContext(), kFirstRepeatMs, repeatTimeout, &slot);
    // Last on purpose: a callback may delete the panel, and the time-out is by then recorded in
    // the slot where cancelOwnRepeats finds it. No member may be used after this call.
    callCallbacks(callbackName(button), nullptr);
}

void AvTransport::stopRepeat(AvTransportButtons button)
{
    RepeatSlot& slot = slotOf(button);
    // Disarming with nothing pending is reported on stderr and otherwise ignored.
    if (!slot.id) {
        fputs(slot.errorText, stderr);
        return;
    }
    XtRemoveTimeOut(slot.id);
    slot.id = 0;
    slot.panel = nullptr;
}

// Clears only slots that belong to this panel, so another panel's held button goes on repeating.
// The slot's button and error text are fixed and carried over.
void AvTransport::cancelOwnRepeats()
{
    for (RepeatSlot* slot : {&forwardSlot, &backSlot}) {
        if (slot->panel == this && slot->id) XtRemoveTimeOut(slot->id);
        if (slot->panel == this) *slot = RepeatSlot{0, nullptr, slot->button, slot->errorText};
    }
}

void AvTransport::repeatTimeout(XtPointer clientData, XtIntervalId*)
{
    RepeatSlot* slot = static_cast<RepeatSlot*>(clientData);
    // An Xt time-out fires once, so this id is spent. If the panel is gone, the function returns
    // with 0 and the chain of repeats ends.
    slot->id = 0;
    AvTransport* panel = slot->panel;
    if (!isComponent(panel)) return;
    // Rescheduled before the callback, which may delete the panel (its
    // destructor then removes the new time-out).
    slot->id = XtAppAddTimeOut(theApplication->appContext(), kRepeatMs, repeatTimeout, slot);
    vkGuard("AvTransport", [&] { panel->callCallbacks(callbackName(slot->button), nullptr); });
}

void AvTransport::armCallback(Widget w, XtPointer clientData, XtPointer)
{
    AvTransport* panel = static_cast<AvTransport*>(clientData);
    vkGuard("AvTransport", [&] {
        if (isComponent(panel)) panel->startRepeat(panel->buttonOf(w));
    });
}

void AvTransport::disarmCallback(Widget w, XtPointer clientData, XtPointer)
{
    AvTransport* panel = static_cast<AvTransport*>(clientData);
    vkGuard("AvTransport", [&] {
        if (isComponent(panel)) panel->stopRepeat(panel->buttonOf(w));
    });
}
