#include "terrov/ui/TerrovUtils.h"

#include <cmath>

#include <Vk/VkApp.h>

#include "lib/ovk/misc/OvkCommand.h"

namespace {

// One pending no-event time-out; its address is the handle.
struct noEventTimeOut {
    XtAppContext app;
    NoEventTimeOutProc proc;
    void* clientData;
    XtIntervalId timerId;  // pending slice timer, 0 while none
    unsigned sliceMs;      // one slice
    int count;             // slices since the last X event
    unsigned nSlices;      // slices that must pass without an event
    bool done;             // the procedure ran or the time-out was removed
    bool looping;          // its nested loop runs
};

// The nested loop waits for X events only: once its time-out is done, an
// event of our own ends it without waiting for the user's next one.
void wake(noEventTimeOut* record)
{
    if (!record->looping || !theApplication) return;
    Widget shell = theApplication->baseWidget();
    if (!shell || !XtIsRealized(shell)) return;
    Display* display = XtDisplay(shell);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = XtWindow(shell);
    event.xclient.message_type = XInternAtom(display, "_TERROV_QUIET_END", False);
    event.xclient.format = 32;
    XSendEvent(display, XtWindow(shell), False, NoEventMask, &event);
    XFlush(display);
}

Boolean setNotBusy(XtPointer)
{
    if (theApplication) theApplication->notBusy();
    return True;
}

void timeout(XtPointer data, XtIntervalId*)
{
    noEventTimeOut* record = static_cast<noEventTimeOut*>(data);
    record->timerId = 0;
    record->count++;
    if (record->count < int(record->nSlices)) {
        record->timerId = XtAppAddTimeOut(record->app, record->sliceMs, timeout, record);
        return;
    }
    record->done = true;
    unsigned long id = reinterpret_cast<unsigned long>(record);
    record->proc(record->clientData, &id);
    wake(record);
}

// Runs the nested loop that counts quiet slices; every X event restarts
// the count (timers and inputs run inside XtAppNextEvent and do not count).
void timeout0(XtPointer data, XtIntervalId*)
{
    noEventTimeOut* record = static_cast<noEventTimeOut*>(data);
    if (!record->done) {
        record->timerId = XtAppAddTimeOut(record->app, record->sliceMs, timeout, record);
        record->looping = true;
        while (!record->done && !(theApplication && theApplication->quitRequested())) {
            XEvent event;
            XtAppNextEvent(record->app, &event);
            record->count = -1;
            if (!XtDispatchEvent(&event) && theApplication) theApplication->handleRawEvent(&event);
        }
        if (record->timerId) XtRemoveTimeOut(record->timerId);
    }
    delete record;
}

}  // namespace

void busyUntilIdle(const char* message, VkSimpleWindow* window)
{
    if (!theApplication) return;
    theApplication->busy(message, window);
    XtAppAddWorkProc(theApplication->appContext(), setNotBusy, nullptr);
}

void noEventTimeOutSlices(unsigned long ms, unsigned* nSlices, unsigned* sliceMs)
{
    unsigned long n = ms / 5000;
    if (n < 2) n = 2;
    *nSlices = unsigned(n);
    *sliceMs = unsigned(std::ceil(double(ms) / double(n)));
}

unsigned long addNoEventTimeOut(XtAppContext app, unsigned long ms, NoEventTimeOutProc proc,
                                void* clientData)
{
    noEventTimeOut* record = new noEventTimeOut{app, proc, clientData, 0, 0, 0, 0, false, false};
    noEventTimeOutSlices(ms, &record->nSlices, &record->sliceMs);
    XtAppAddTimeOut(app, 0, timeout0, record);
    return reinterpret_cast<unsigned long>(record);
}

void removeNoEventTimeOut(unsigned long id)
{
    noEventTimeOut* record = reinterpret_cast<noEventTimeOut*>(id);
    record->done = true;
    if (record->timerId) {
        XtRemoveTimeOut(record->timerId);
        record->timerId = 0;
    }
    wake(record);
}

void executeCommand(const char* command)
{
    if (command) ovkExecuteCommand(command);
}
