// The MIDI library: input ports that deliver time-stamped MIDI events, with
// system-exclusive messages whole. The input comes from $ORELANE_MIDI_INPUT:
// unset, the ALSA sequencer ("seq:CLIENT:PORT" names the port to connect
// from, else the first readable MIDI port); "stream:PATH", raw MIDI bytes
// read from PATH (a FIFO).
#ifndef PLATFORM_MIDI_MIDI_H
#define PLATFORM_MIDI_MIDI_H

//! An open input port.
typedef struct _MDport* MDport;

//! One MIDI event.
typedef struct {
    unsigned char msg[4];  //!< status and data bytes; msg[0] is the status
    char* sysexmsg;        //!< a system-exclusive message from F0 to F7 (release with mdCallFree)
    long long stamp;       //!< receipt time, nanoseconds of the monotonic clock
    int msglen;            //!< bytes in sysexmsg
} MDevent;

//! Number of MIDI interfaces; less than 1 when there is none.
int mdInit(void);
//! Opens an input port (null: the default input), or null.
MDport mdOpenInPort(const char* name);
//! A descriptor that becomes readable when events wait.
int mdGetFd(MDport port);
//! Chooses how events are stamped (only the receipt time exists here).
void mdSetStampMode(MDport port, int mode);
//! Number of events waiting (reads what the input delivered).
int mdGetWaitingEvents(MDport port);
//! Fills up to count events; the number filled, less than 0 on error.
int mdReceive(MDport port, MDevent* events, int count);
//! Releases the system-exclusive bytes of an event.
void mdCallFree(void* data);
//! Closes the port.
int mdClosePort(MDport port);

#endif
