// Small services of the viewer's windows: a busy state that ends when the
// event loop is next idle, a time-out that runs only after a quiet period
// without X events, and shell commands run in the background.
#ifndef TERROV_UI_TERROVUTILS_H
#define TERROV_UI_TERROVUTILS_H

#include <X11/Intrinsic.h>

class VkSimpleWindow;

//! A no-event time-out's procedure: (client data, the time-out's handle).
typedef void (*NoEventTimeOutProc)(void* clientData, unsigned long* id);

//! Enters the busy state (message and window may be null) until the event
//! loop has no events left to process.
void busyUntilIdle(const char* message, VkSimpleWindow* window);

//! Calls proc once ms milliseconds (at most one slice more) have passed
//! without an X event; the wait runs a nested event loop. Returns the
//! handle (never 0).
unsigned long addNoEventTimeOut(XtAppContext app, unsigned long ms, NoEventTimeOutProc proc,
                                void* clientData);
//! Removes a time-out whose procedure has not run; its procedure never runs.
void removeNoEventTimeOut(unsigned long id);

//! The slices a quiet period of ms milliseconds is counted in: at least
//! two, of at most about 5 s each.
void noEventTimeOutSlices(unsigned long ms, unsigned* nSlices, unsigned* sliceMs);

//! Runs command through the shell in the background ('&' appended unless
//! it ends in one; of "a; b" only b runs in the background) and returns at
//! once. Any length; an empty command runs nothing.
void executeCommand(const char* command);

#endif
