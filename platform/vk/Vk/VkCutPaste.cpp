/*
 * Serves the clipboard from a 4-byte value copied when ownership is taken. registerTarget() must
 * come before own(), which enters the object in a table keyed by widget; Xt's later requests and
 * loss notices find it there. convert() then answers with the list of targets, the value itself,
 * or text made by a registered converter.
 */
#include "Vk/VkCutPaste.h"

#include <X11/Xatom.h>

#include <cstring>
#include <map>

#include "Vk/VkGuard.h"

namespace {

// The object owning the clipboard through each widget (Xt's selection
// procedures carry no client data).
std::map<Widget, VkCutPaste*>& owners()
{
    static std::map<Widget, VkCutPaste*> table;
    return table;
}

// A current server time: the stamp of a property change on the window.
// The last event's time may precede the clipboard's last change, which
// would make the server ignore the request to own it.
Time serverTime(Widget w)
{
    Display* d = XtDisplay(w);
    Window win = XtWindow(w);
    XWindowAttributes attributes;
    XGetWindowAttributes(d, win, &attributes);
    // Adds property changes to the events this client already selects on the window; the former
    // mask is put back once the stamp has arrived.
    XSelectInput(d, win, attributes.your_event_mask | PropertyChangeMask);
    Atom stamp = XInternAtom(d, "_VK_TIMESTAMP", False);
    // Appending zero bytes leaves the property's contents alone but still makes the server send a
    // PropertyNotify carrying its time.
    XChangeProperty(d, win, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    // Blocks until the notice for the stamp arrives; notices for other properties of this window
    // read on the way are dropped.
    do {
        XWindowEvent(d, win, PropertyChangeMask, &event);
    } while (event.xproperty.atom != stamp);
    XSelectInput(d, win, attributes.your_event_mask);
    return event.xproperty.time;
}

}  // namespace

// _private stays None until registerTarget(), and own() refuses as long as it does.
VkCutPaste::VkCutPaste(Widget w)
    : _widget(w), _clipboard(XInternAtom(XtDisplay(w), "CLIPBOARD", False)),
      _targets(XInternAtom(XtDisplay(w), "TARGETS", False)), _private(None), _type(None),
      _format(8), _value{0, 0, 0, 0}, _owned(False)
{
}

VkCutPaste::~VkCutPaste()
{
    disown();
}

void VkCutPaste::registerTarget(const char* target, const char* type, int format, int,
                                XtPointer, XtPointer)
{
    if (!target) return;
    Display* display = XtDisplay(_widget);
    _private = XInternAtom(display, target, False);
    _type = XInternAtom(display, type ? type : target, False);
    _format = format;
}

void VkCutPaste::registerConversion(Atom from, Atom to, VkConvertProc convert,
                                    VkConvertibleProc convertible, XtPointer clientData)
{
    if (!convert) return;
    // A null convertible means the conversion is always on offer. Entries whose from is not the
    // private target are kept but never served.
    _conversions.push_back(Conversion{from, to, convert, convertible, clientData});
}

Boolean VkCutPaste::own(const void* value, Time time)
{
    if (_private == None || !value || !XtIsRealized(_widget)) return False;
    // Reads exactly four bytes, so value must point at that many; the caller's buffer is not
    // needed afterwards.
    std::memcpy(_value, value, sizeof _value);
    if (time == CurrentTime) time = serverTime(_widget);
    if (!XtOwnSelection(_widget, _clipboard, time, convertSelection, loseSelection, nullptr))
        return False;
    owners()[_widget] = this;
    _owned = True;
    return True;
}

void VkCutPaste::disown()
{
    if (!_owned) return;
    // serverTime() needs a window, so an unrealized widget skips the request to the server. The
    // table entry and the flag are cleared either way, so no lookup finds this object later.
    if (XtWindow(_widget)) XtDisownSelection(_widget, _clipboard, serverTime(_widget));
    owners().erase(_widget);
    _owned = False;
}

// Xt calls this when another owner takes the clipboard. Clearing the flag makes a later disown()
// do nothing.
void VkCutPaste::loseSelection(Widget w, Atom*)
{
    auto it = owners().find(w);
    if (it == owners().end()) return;
    it->second->_owned = False;
    owners().erase(it);
}

Boolean VkCutPaste::convertSelection(Widget w, Atom*, Atom* target, Atom* type, XtPointer* value,
                                     unsigned long* length, int* format)
{
    auto it = owners().find(w);
    if (it == owners().end()) return False;
    // Stays False if the conversion does not complete, which tells Xt to refuse the request.
    Boolean answered = False;
    vkGuard("clipboard conversion",
            [&] { answered = it->second->convert(w, *target, type, value, length, format); });
    return answered;
}

Boolean VkCutPaste::convert(Widget w, Atom target, Atom* type, XtPointer* value,
                            unsigned long* length, int* format)
{
    if (target == _targets) {
        // With two conversions from the private target, one of whose tests answers 0, the list
        // holds three atoms: TARGETS, the private target and the other conversion.
        std::vector<Atom> offered = {_targets, _private};
        for (const Conversion& c : _conversions) {
            if (c.from == _private && (!c.convertible || c.convertible(_value) == 1))
                offered.push_back(c.to);
        }
        // own() gives Xt no done procedure, so Xt releases the answer with XtFree; it must come
        // from XtMalloc. The length counts atoms, not bytes.
        Atom* list = reinterpret_cast<Atom*>(XtMalloc(static_cast<Cardinal>(offered.size() * sizeof(Atom))));
        std::memcpy(list, offered.data(), offered.size() * sizeof(Atom));
        *type = XA_ATOM;
        *value = reinterpret_cast<XtPointer>(list);
        *length = offered.size();
        *format = 32;
        return True;
    }
    if (target == _private) {
        char* copy = XtMalloc(sizeof _value);
        std::memcpy(copy, _value, sizeof _value);
        *type = _type;
        *value = copy;
        *length = sizeof _value;
        *format = 8;
        return True;
    }
    for (const Conversion& c : _conversions) {
        if (c.from != _private || c.to != target) continue;
        // Tested again here, because a requestor may ask for a target without having read the
        // list, or after the answer changed.
        if (c.convertible && c.convertible(_value) != 1) return False;
        char* text = nullptr;
        unsigned long size = 0;
        // On success the text passes to Xt, which frees it; on refusal whatever the converter
        // allocated is freed here.
        if (c.convert(w, _value, target, &text, &size) != 1 || !text) {
            XtFree(text);
            return False;
        }
        *type = XA_STRING;
        *value = text;
        *length = size;
        *format = 8;
        return True;
    }
    return False;
}

// Splits at newlines, strips trailing zeros and carriage returns, and keeps lines starting with a
// slash: "/tmp/a\r\nb\n/tmp/c" gives "/tmp/a" and "/tmp/c". Null data gives an empty list.
std::vector<std::string> VkIconDataToFileNames(const char* data, unsigned long length)
{
    std::vector<std::string> names;
    if (!data) return names;
    std::string text(data, length);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\0' || line.back() == '\r')) line.pop_back();
        if (!line.empty() && line[0] == '/') names.push_back(line);
        start = end + 1;
    }
    return names;
}
