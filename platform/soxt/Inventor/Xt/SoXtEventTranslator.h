// Turns the X events of a GL window into Coin events (mouse, motion,
// keyboard), with positions flipped to Coin's bottom-left origin.
#ifndef SOXT_EVENT_TRANSLATOR_H
#define SOXT_EVENT_TRANSLATOR_H

#include <Inventor/SbLinear.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <X11/Xlib.h>

class SoXtEventTranslator {
public:
    //! The Coin event for an X event, or null for events that have none; valid until the next call.
    const SoEvent* translate(const XAnyEvent* event, const SbVec2s& windowSize);

private:
    void setCommon(SoEvent& ev, Time time, unsigned int state, int x, int y,
                   const SbVec2s& windowSize);

    SoMouseButtonEvent _button;
    SoLocation2Event _location;
    SoKeyboardEvent _keyboard;
};

#endif
