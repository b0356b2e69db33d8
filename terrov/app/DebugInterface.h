// The debugging hook: another process finds a top-level window by the
// selection "_VRL_QNT_TERROV_DEBUG" and signals it by changing a property
// of that name on it; each such event goes to the entry point
// "processMessage" of the plug-in "terrovDebug.so", loaded on first use
// (a failed load is reported and tried again at the next event).
#ifndef TERROV_APP_DEBUGINTERFACE_H
#define TERROV_APP_DEBUGINTERFACE_H

#include <X11/Xlib.h>

class AppHolder;

//! The plug-in's entry point: (window, event).
typedef void (*DebugProcessMessage)(AppHolder* holder, XPropertyEvent* event);

//! Class-wide state of the hook.
class DebugInterface {
public:
    DebugInterface() = delete;
    //! The atom, interned on the application's display on first use.
    static Atom getAtom();
    //! Hands event to the plug-in, loading it when needed.
    static void processMessage(AppHolder* holder, XPropertyEvent* event);

private:
    static Atom atom;               //!< 0 until first asked
    static void* lib;               //!< the loaded plug-in, or null
    static DebugProcessMessage func;  //!< its entry point, or null
};

#endif
