/*
 * Carries notices between processes through X window properties. A property on the root window
 * lists the window of each service; that window holds a list of accepted notice names and a
 * mailbox. send encodes a notice once, appends it to the mailbox of each window that lists its
 * name, and then prunes windows found gone. On the receiving side a property event leads to
 * receive, which empties the mailbox and offers each notice to the clients in order until one
 * handles it. New actions take part only after updatePatterns.
 */
#include "Vk/VkMsgService.h"

#include <X11/Shell.h>
#include <X11/Xatom.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "Vk/VkGuard.h"
#include "Vk/VkMsgClient.h"

VkMsgService* theMessageService = nullptr;

namespace {

// A stalled receiver's mailbox is not grown beyond this.
constexpr unsigned long kMaxMailbox = 16 * kVkMsgMaxFrame;
// "Everything" for XGetWindowProperty, in 32-bit units.
constexpr long kWholeProperty = 0x1fffffff;

// Shared by all traps and cleared when one opens, so traps must not overlap.
int trappedError = 0;

int trapHandler(Display*, XErrorEvent* event)
{
    trappedError = event->error_code;
    return 0;
}

// Requests between begin and end may fail (windows of other processes come
// and go); their errors are collected instead of ending the process.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : _display(d)
    {
        // Lets errors of earlier requests reach the previous handler, so they are not counted
        // against the trapped ones.
        XSync(_display, False);
        trappedError = 0;
        _old = XSetErrorHandler(trapHandler);
    }
    int end()
    {
        // X errors arrive asynchronously; without this round trip they could reach the restored
        // handler instead of the trap.
        XSync(_display, False);
        XSetErrorHandler(_old);
        return trappedError;
    }

private:
    Display* _display;
    XErrorHandler _old;
};

}  // namespace

VkMsgService::VkMsgService(Widget parent)
    : _shell(nullptr), _display(XtDisplay(parent)), _window(None), _dropped(0)
{
    _registryAtom = XInternAtom(_display, "_ORELANE_VKMSG_CLIENTS", False);
    _patternsAtom = XInternAtom(_display, "_ORELANE_VKMSG_PATTERNS", False);
    _inboxAtom = XInternAtom(_display, "_ORELANE_VKMSG_INBOX", False);
    _typeAtom = XInternAtom(_display, "_ORELANE_VKMSG", False);
    _shell = XtVaCreatePopupShell("vkMsgService", overrideShellWidgetClass, parent, XmNwidth, 1,
                                  XmNheight, 1, nullptr);
    // The shell is realized but not popped up: its window is needed only to hold properties and
    // receive their events.
    XtRealizeWidget(_shell);
    _window = XtWindow(_shell);
    XtAddEventHandler(_shell, PropertyChangeMask, False, propertyHandler, this);
    // The empty list must be in place before the window enters the registry, because takesNotice
    // treats a window without it as gone.
    XChangeProperty(_display, _window, _patternsAtom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(""), 0);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
    long id = static_cast<long>(_window);
    XChangeProperty(_display, DefaultRootWindow(_display), _registryAtom, XA_WINDOW, 32,
                    PropModeAppend, reinterpret_cast<unsigned char*>(&id), 1);
    XFlush(_display);
    if (!theMessageService) theMessageService = this;
}

VkMsgService::~VkMsgService()
{
    _clients.clear();
    // The window leaves the registry before it is destroyed, so that senders stop finding it.
    pruneRegistry({_window});
    XtDestroyWidget(_shell);
    if (theMessageService == this) theMessageService = nullptr;
}

void VkMsgService::addClient(VkMsgClient* client) { _clients.push_back(client); }

void VkMsgService::removeClient(VkMsgClient* client)
{
    _clients.erase(std::remove(_clients.begin(), _clients.end(), client), _clients.end());
}

void VkMsgService::updatePatterns()
{
    // The set merges names that several clients share. If one client announces open and another
    // announces save and open, the property holds open and save, each followed by a NUL, 10 bytes
    // in all.
    std::set<std::string> names;
    for (VkMsgClient* c : _clients) {
        c->activatePending();
        for (const std::string& n : c->patternNames()) names.insert(n);
    }
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    XChangeProperty(_display, _window, _patternsAtom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()),
                    static_cast<int>(list.size()));
    XFlush(_display);
}

std::vector<Window> VkMsgService::readRegistry()
{
    std::vector<Window> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(_display, DefaultRootWindow(_display), _registryAtom, 0, kWholeProperty,
                           False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && data) {
        const long* ids = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            Window w = static_cast<Window>(ids[i]);
            // A window listed twice would otherwise get the same notice twice.
            if (std::find(windows.begin(), windows.end(), w) == windows.end()) windows.push_back(w);
        }
    }
    if (data) XFree(data);
    return windows;
}

void VkMsgService::pruneRegistry(const std::vector<Window>& gone)
{
    if (gone.empty()) return;
    // Read-modify-write of a shared property: nobody may append meanwhile.
    XGrabServer(_display);
    std::vector<Window> windows = readRegistry();
    std::vector<long> keep;
    for (Window w : windows) {
        if (std::find(gone.begin(), gone.end(), w) == gone.end()) keep.push_back(static_cast<long>(w));
    }
    XChangeProperty(_display, DefaultRootWindow(_display), _registryAtom, XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(keep.data()),
                    static_cast<int>(keep.size()));
    XUngrabServer(_display);
    XFlush(_display);
}

// Looks for name in the list published on w. An X error other than BadWindow gives false without
// setting gone, so the window is skipped this time but keeps its registration.
bool VkMsgService::takesNotice(Window w, const std::string& name, bool* gone)
{
    *gone = false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(_display);
    int status = XGetWindowProperty(_display, w, _patternsAtom, 0, kWholeProperty, False,
                                    XA_STRING, &type, &format, &count, &after, &data);
    int error = trap.end();
    bool takes = false;
    if (error == BadWindow || (!error && (status != Success || type != XA_STRING || format != 8))) {
        // Gone, or a recycled id that is no longer one of ours.
        *gone = true;
    } else if (!error) {
        std::string list(reinterpret_cast<const char*>(data), count);
        size_t start = 0;
        while (start < list.size()) {
            size_t end = list.find('\0', start);
            if (end == std::string::npos) end = list.size();
            // Whole names must match, not prefixes. With open and save in the list, start is 0 and
            // then 5, and the second pass compares the 4 bytes before offset 9.
            if (list.compare(start, end - start, name) == 0 && end - start == name.size()) {
                takes = true;
                break;
            }
            start = end + 1;
        }
    }
    if (data) XFree(data);
    return takes;
}

VkMsgService::Delivery VkMsgService::appendToMailbox(Window w, const std::string& frame,
                                                     bool locked)
{
    ErrorTrap trap(_display);
    // On the second attempt the grab keeps other clients from changing the mailbox between the
    // check and the write.
    if (locked) XGrabServer(_display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A read of length 0 fetches no content but still reports the type, the format and, in after,
    // the mailbox size in bytes.
    XGetWindowProperty(_display, w, _inboxAtom, 0, 0, False, AnyPropertyType, &type, &format,
                       &count, &after, &data);
    if (data) XFree(data);
    bool ours = type == None || (type == _typeAtom && format == 8);
    // A frame that fills the mailbox exactly to the limit is still accepted; one byte more is
    // refused.
    bool full = ours && after + frame.size() > kMaxMailbox;
    // A mailbox of another type or format is replaced, and only while no
    // other sender can append in between.
    bool write = !full && (ours || locked);
    if (write) {
        XChangeProperty(_display, w, _inboxAtom, _typeAtom, 8, ours ? PropModeAppend : PropModeReplace,
                        reinterpret_cast<const unsigned char*>(frame.data()),
                        static_cast<int>(frame.size()));
    }
    if (locked) XUngrabServer(_display);
    // Must come before the retry below, which opens a trap of its own.
    int error = trap.end();
    if (error == BadWindow) return Delivery::Gone;
    if (full) return Delivery::Refused;
    if (write && !error) return Delivery::Delivered;
    // Garbage in the mailbox (or it changed type under us: BadMatch).
    return locked ? Delivery::Refused : appendToMailbox(w, frame, true);
}

Boolean VkMsgService::send(const VkMsgWireNotice& notice)
{
    std::string frame;
    if (!vkMsgEncode(notice, frame)) return False;
    std::vector<Window> gone;
    bool allDelivered = true;
    // The sender's own window is in the registry too, so a process gets its own notice when it has
    // announced the name.
    for (Window w : readRegistry()) {
        bool isGone = false;
        if (!takesNotice(w, notice.name, &isGone)) {
            // A registration left by an ended process is not a lost notice.
            if (isGone) gone.push_back(w);
            continue;
        }
        Delivery d = appendToMailbox(w, frame, false);
        // A window that vanished after its list was read does count as a failed delivery, unlike
        // one already gone at the check above.
        if (d == Delivery::Gone) gone.push_back(w);
        if (d != Delivery::Delivered) allDelivered = false;
    }
    // Gone windows are collected first, so a single server grab removes them all.
    pruneRegistry(gone);
    XFlush(_display);
    return allDelivered ? True : False;
}

void VkMsgService::propertyHandler(Widget, XtPointer clientData, XEvent* event, Boolean*)
{
    VkMsgService* s = static_cast<VkMsgService*>(clientData);
    // The delete made by receive raises a PropertyNotify too, but with a different state, so it
    // ends here.
    if (event->type != PropertyNotify || event->xproperty.atom != s->_inboxAtom ||
        event->xproperty.state != PropertyNewValue) {
        return;
    }
    vkGuard("desktop message", [s] { s->receive(); });
}

void VkMsgService::receive()
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reading with delete takes the whole mailbox atomically; later appends
    // start a new one and a new event.
    if (XGetWindowProperty(_display, _window, _inboxAtom, 0, kWholeProperty, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success) {
        return;
    }
    std::vector<VkMsgWireNotice> notices;
    if (type == _typeAtom && format == 8 && data) {
        int dropped = 0;
        notices = vkMsgDecode(data, count, &dropped);
        _dropped += dropped;
    } else if (type != None) {
        // A mailbox of a foreign type or format counts as one dropped notice, whatever its size.
        ++_dropped;
    }
    if (data) XFree(data);
    // The server deletes on read only when nothing is left unread, so a mailbox with a remainder
    // is removed explicitly.
    if (after > 0) XDeleteProperty(_display, _window, _inboxAtom);
    for (const VkMsgWireNotice& n : notices) {
        // An action may add or remove clients while it runs. The loop walks a copy, and the check
        // against _clients skips a removed client before its pointer is used.
        std::vector<VkMsgClient*> clients = _clients;
        for (VkMsgClient* c : clients) {
            if (std::find(_clients.begin(), _clients.end(), c) == _clients.end()) continue;
            if (c->deliver(n)) break;
        }
    }
}
