// A second X client for the clipboard tests: asks the "CLIPBOARD" owner for
// each target named on the command line and prints one line a target:
// "<target> <length> <data>", the data being atom names for "TARGETS" and
// the text (without its ending zero) otherwise; "<target> none" when
// refused.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <string>

namespace {

// The SelectionNotify of our request, waiting up to 60 s.
bool awaitNotify(Display* d, Window w, XEvent* event)
{
    for (int waited = 0; waited < 60000;) {
        while (XPending(d)) {
            XNextEvent(d, event);
            if (event->type == SelectionNotify && event->xselection.requestor == w) return true;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 100);
        waited += 100;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    Atom property = XInternAtom(d, "REQUESTOR_VALUE", False);
    for (int i = 1; i < argc; ++i) {
        Atom target = XInternAtom(d, argv[i], False);
        XConvertSelection(d, clipboard, target, property, w, CurrentTime);
        XEvent event;
        if (!awaitNotify(d, w, &event) || event.xselection.property == None) {
            std::printf("%s none\n", argv[i]);
            continue;
        }
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, w, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                           &items, &after, &data);
        std::string text;
        if (type == XA_ATOM && format == 32) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long k = 0; k < items; ++k) {
                char* name = XGetAtomName(d, atoms[k]);
                text += std::string(k ? " " : "") + (name ? name : "?");
                if (name) XFree(name);
            }
        } else if (format == 8 && data) {
            text.assign(reinterpret_cast<const char*>(data), items);
            if (!text.empty() && text.back() == '\0') text.pop_back();
        }
        std::printf("%s %lu %s\n", argv[i], items, text.c_str());
        if (data) XFree(data);
    }
    XCloseDisplay(d);
    return 0;
}
