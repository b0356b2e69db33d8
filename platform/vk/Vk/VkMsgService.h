// Desktop message transport over the X server: no daemon, nothing installed.
//
// Each process has a hidden window. Its id is listed in the root window
// property "_ORELANE_VKMSG_CLIENTS"; its property "_ORELANE_VKMSG_PATTERNS"
// lists the notice names it takes ('\0'-separated). A sender appends the
// notice's frame (VkMsgWire) to the receiver's "_ORELANE_VKMSG_INBOX"
// property; appends are atomic in the server. The receiver, told by the
// property-change event, reads and deletes the whole mailbox in one request
// and delivers each notice. Windows that are gone are pruned from the list;
// a mailbox left with another type or format is replaced, not given up.
#ifndef VK_VKMSGSERVICE_H
#define VK_VKMSGSERVICE_H

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "Vk/VkMsgWire.h"

class VkMsgClient;

//! The process's connection to the desktop message exchange.
class VkMsgService {
public:
    //! Joins the exchange on the display of parent (a realized shell).
    explicit VkMsgService(Widget parent);
    virtual ~VkMsgService();

    //! Activates actions added since the last call and announces the names.
    void updatePatterns();
    //! Sends a notice to every process registered for its name (this one
    //! included); False when a receiver that takes it did not get it (its
    //! mailbox full, or its window gone meanwhile).
    Boolean send(const VkMsgWireNotice& notice);
    //! The hidden window that receives notices.
    Window window() const { return _window; }
    //! Frames received that could not be decoded (for diagnostics and tests).
    int droppedCount() const { return _dropped; }

    //! Called by a client as it is made.
    void addClient(VkMsgClient* client);
    //! Called by a client as it is deleted.
    void removeClient(VkMsgClient* client);

private:
    static void propertyHandler(Widget, XtPointer clientData, XEvent* event, Boolean*);
    void receive();
    std::vector<Window> readRegistry();
    void pruneRegistry(const std::vector<Window>& gone);
    bool takesNotice(Window w, const std::string& name, bool* gone);
    //! What became of one frame sent to one receiver.
    enum class Delivery { Delivered, Refused, Gone };
    //! Appends frame to w's mailbox; locked: under a server grab, replacing
    //! a mailbox of another type.
    Delivery appendToMailbox(Window w, const std::string& frame, bool locked);

    Widget _shell;
    Display* _display;
    Window _window;
    Atom _registryAtom;
    Atom _patternsAtom;
    Atom _inboxAtom;
    Atom _typeAtom;
    int _dropped;
    std::vector<VkMsgClient*> _clients;
};

//! The process's message service (NULL without a message application).
extern VkMsgService* theMessageService;

#endif
