// A stand-in for the debugging plug-in: each call appends whether a window
// was given, the event's X window and the property's atom to the file
// named by TERROV_DEBUG_PLUGIN_LOG.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

class AppHolder;

extern "C" void processMessage(AppHolder* holder, XPropertyEvent* event)
{
    const char* log = std::getenv("TERROV_DEBUG_PLUGIN_LOG");
    if (!log) return;
    if (FILE* file = std::fopen(log, "a")) {
        char* atom = XGetAtomName(event->display, event->atom);
        std::fprintf(file, "%d %lu %s\n", holder != nullptr, event->window, atom);
        XFree(atom);
        std::fclose(file);
    }
}
