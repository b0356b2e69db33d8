/*
 * Converts X button, motion and key events into Coin events by filling one of three member objects
 * and returning its address. translate picks the object from the event type and sets what is
 * specific to it, then setCommon adds time, modifiers and position. Because the objects are
 * reused, a caller that needs an event for longer must copy it.
 */
#include "Inventor/Xt/SoXtEventTranslator.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

void SoXtEventTranslator::setCommon(SoEvent& ev, Time time, unsigned int state, int x, int y,
                                    const SbVec2s& windowSize)
{
    // X time is in milliseconds and SbTime takes seconds and microseconds: 12345 becomes 12 s and
    // 345000 us.
    ev.setTime(SbTime(time / 1000, (time % 1000) * 1000));
    // X reports the modifiers as they were just before the event, so pressing Shift itself still
    // gives shift up.
    ev.setShiftDown((state & ShiftMask) != 0);
    ev.setCtrlDown((state & ControlMask) != 0);
    ev.setAltDown((state & Mod1Mask) != 0);
    // In a window 400 pixels high, y 0 at the top becomes 399 and y 399 becomes 0.
    ev.setPosition(SbVec2s(static_cast<short>(x), static_cast<short>(windowSize[1] - 1 - y)));
}

const SoEvent* SoXtEventTranslator::translate(const XAnyEvent* any, const SbVec2s& windowSize)
{
    const XEvent* event = reinterpret_cast<const XEvent*>(any);
    switch (event->type) {
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& b = event->xbutton;
        SoMouseButtonEvent::Button button;
        switch (b.button) {
        case Button1: button = SoMouseButtonEvent::BUTTON1; break;
        case Button2: button = SoMouseButtonEvent::BUTTON2; break;
        case Button3: button = SoMouseButtonEvent::BUTTON3; break;
        case Button4: button = SoMouseButtonEvent::BUTTON4; break;
        case Button5: button = SoMouseButtonEvent::BUTTON5; break;
        // Buttons above the fifth have no case here and yield no event.
        default: return nullptr;
        }
        _button.setButton(button);
        _button.setState(event->type == ButtonPress ? SoButtonEvent::DOWN : SoButtonEvent::UP);
        setCommon(_button, b.time, b.state, b.x, b.y, windowSize);
        return &_button;
    }
    case MotionNotify: {
        const XMotionEvent& m = event->xmotion;
        setCommon(_location, m.time, m.state, m.x, m.y, windowSize);
        return &_location;
    }
    case KeyPress:
    case KeyRelease: {
        XKeyEvent key = event->xkey;
        char text[8] = {};
        KeySym sym = NoSymbol;
        // XLookupString does not terminate its text, so one byte of the zeroed buffer is held
        // back.
        int n = XLookupString(&key, text, sizeof text - 1, &sym, nullptr);
        // Coin's key codes are the X keysyms of the unshifted keys.
        KeySym base = XLookupKeysym(&key, 0);
        // Shift+a gives key code a but printable character A. The modified keysym is used only
        // when the key has no unshifted one.
        if (base == NoSymbol)
            base = sym;
        _keyboard.setKey(static_cast<SoKeyboardEvent::Key>(base));
        _keyboard.setPrintableCharacter(n == 1 ? text[0] : '\0');
        _keyboard.setState(event->type == KeyPress ? SoButtonEvent::DOWN : SoButtonEvent::UP);
        setCommon(_keyboard, key.time, key.state, key.x, key.y, windowSize);
        return &_keyboard;
    }
    default:
        return nullptr;
    }
}
