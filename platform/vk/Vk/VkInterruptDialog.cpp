/*
 * Turns the Cancel button into a flag that running work polls. wasInterrupted dispatches waiting X
 * events and timers itself, so other callbacks can run inside that call.
 */
#include "Vk/VkInterruptDialog.h"

#include <Xm/MessageB.h>

VkInterruptDialog::VkInterruptDialog(const char* name) : VkBusyDialog(name), _interrupted(False)
{
    _showCancel = True;
    setButtonLabels(nullptr, "Interrupt");
}

const char* VkInterruptDialog::className() { return "VkInterruptDialog"; }

void VkInterruptDialog::prepost(const char* msg)
{
    // Cleared at each post, so a click from earlier work does not stop the new one.
    _interrupted = False;
    VkBusyDialog::prepost(msg);
}

// Just records the request without calling the base; the work decides when to stop.
void VkInterruptDialog::cancel(Widget, XtPointer) { _interrupted = True; }

Boolean VkInterruptDialog::wasInterrupted()
{
    if (_dialog) {
        XtAppContext app = XtWidgetToApplicationContext(_dialog);
        // Sends pending drawing requests out, as the work does not return to the main loop, which
        // would do it.
        XFlush(XtDisplay(_dialog));
        // Only input already queued: the work must not wait here.
        while (!_interrupted && (XtAppPending(app) & (XtIMXEvent | XtIMTimer)))
            XtAppProcessEvent(app, XtIMXEvent | XtIMTimer);
    }
    return _interrupted;
}

Widget VkInterruptDialog::interruptButton() const
{
    return _dialog ? XmMessageBoxGetChild(_dialog, XmDIALOG_CANCEL_BUTTON) : nullptr;
}
