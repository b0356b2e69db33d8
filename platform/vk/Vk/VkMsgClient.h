// A desktop message client: registers actions for notice names and composes
// and sends notices to every registered process on the display.
#ifndef VK_VKMSGCLIENT_H
#define VK_VKMSGCLIENT_H

#include <X11/Intrinsic.h>

#include <memory>
#include <string>
#include <vector>

#include "Vk/VkMsgWire.h"

class VkMsgService;

//! How an action takes part in message exchange.
enum VkMsgActionType { VK_MSG_ACTION_NOTICE = 0, VK_MSG_ACTION_REQUEST = 1 };
//! Why an action is called.
enum VkMsgFacilityReason { VK_MSG_FR_NOTICE_RECEIVED = 0 };
//! Input mode of an argument.
enum VkMsgMode { VK_MSG_IN = 0, VK_MSG_OUT = 1, VK_MSG_INOUT = 2 };

//! One received argument: its bytes (not terminated) and their count.
struct VkMsgArg {
    VkMsgMode mode;
    const char* value;
    int length;
};

struct VkMsgReceived;
//! The received notice an action is called for.
typedef VkMsgReceived* VkMsgMessage;
struct VkMsgPatternRec;
//! Handle of a registered action.
typedef VkMsgPatternRec* VkMsgPattern;

//! Action: (client data, reason, message, notice name, argument count, arguments);
//! true marks the notice handled, which ends its delivery in this process.
typedef Boolean (*VkMsgClientAction)(void* clientData, VkMsgFacilityReason reason,
                                     VkMsgMessage message, char* op, int argc, VkMsgArg* argv);

//! Message client of one application or window.
class VkMsgClient {
public:
    explicit VkMsgClient(VkMsgService* service);
    virtual ~VkMsgClient();

    //! Registers an action for a notice name. With registerPattern the name
    //! is announced to other processes at the next updatePatterns.
    VkMsgPattern addAction(const char* name, VkMsgClientAction proc, void* clientData,
                           VkMsgActionType type = VK_MSG_ACTION_NOTICE,
                           Boolean registerPattern = True);
    //! Drops an action.
    void removeAction(VkMsgPattern pattern);
    //! Starts a new notice.
    void composeBegin();
    //! Adds one argument of length bytes.
    void composeAdd(const char* bytes, int length, VkMsgMode mode = VK_MSG_IN);
    //! Adds a text argument (without its terminator).
    void composeAdd(const char* text);
    //! Sends the composed notice to every process registered for name; false
    //! when it is too large or the display refused it.
    Boolean sendNotice(const char* name);

    //! Names this client announces (active, registered actions).
    std::vector<std::string> patternNames() const;
    //! Calls the active actions for a received notice; true when one handled it.
    Boolean deliver(const VkMsgWireNotice& notice);
    //! Makes actions added since the last call active.
    void activatePending();

private:
    struct Action {
        VkMsgPatternRec* handle;
        std::string name;
        VkMsgClientAction proc;
        void* clientData;
        VkMsgActionType type;
        Boolean registerPattern;
        Boolean active;
    };
    bool hasAction(VkMsgPatternRec* handle) const;

    VkMsgService* _service;
    std::vector<Action> _actions;
    VkMsgWireNotice _composing;
    bool _composeTooLarge;
};

#endif
