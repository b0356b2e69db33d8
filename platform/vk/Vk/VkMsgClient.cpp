/*
 * Keeps a list of notice actions, runs the matching ones for a received notice, and builds
 * outgoing notices argument by argument. Actions start inactive; patternNames and deliver pass
 * over them until activatePending has run. A notice is sent by calling composeBegin, composeAdd
 * for each argument and then sendNotice, which leaves the transport to the service.
 */
#include "Vk/VkMsgClient.h"

#include <algorithm>
#include <cstring>

#include "Vk/VkGuard.h"
#include "Vk/VkMsgService.h"

// Only the address matters: it identifies one action, so two actions with the same name can be
// removed separately.
struct VkMsgPatternRec {
    int unused;
};

struct VkMsgReceived {
    const VkMsgWireNotice* notice;
};

VkMsgClient::VkMsgClient(VkMsgService* service) : _service(service), _composeTooLarge(false)
{
    if (_service) _service->addClient(this);
}

VkMsgClient::~VkMsgClient()
{
    if (_service) _service->removeClient(this);
    // The client owns the handles, so a pattern must not be used once its client or action is
    // gone.
    for (Action& a : _actions) delete a.handle;
}

VkMsgPattern VkMsgClient::addAction(const char* name, VkMsgClientAction proc, void* clientData,
                                    VkMsgActionType type, Boolean registerPattern)
{
    if (!name || !*name || !proc) return nullptr;
    VkMsgPatternRec* handle = new VkMsgPatternRec{0};
    _actions.push_back(Action{handle, name, proc, clientData, type, registerPattern, False});
    return handle;
}

void VkMsgClient::removeAction(VkMsgPattern pattern)
{
    for (auto it = _actions.begin(); it != _actions.end(); ++it) {
        if (it->handle == pattern) {
            delete it->handle;
            _actions.erase(it);
            return;
        }
    }
}

void VkMsgClient::activatePending()
{
    for (Action& a : _actions) a.active = True;
}

std::vector<std::string> VkMsgClient::patternNames() const
{
    std::vector<std::string> names;
    for (const Action& a : _actions) {
        if (a.active && a.registerPattern) names.push_back(a.name);
    }
    return names;
}

bool VkMsgClient::hasAction(VkMsgPatternRec* handle) const
{
    return std::any_of(_actions.begin(), _actions.end(),
                       [handle](const Action& a) { return a.handle == handle; });
}

Boolean VkMsgClient::deliver(const VkMsgWireNotice& notice)
{
    // Actions may add or remove actions while they run: work on a snapshot
    // and skip what was removed meanwhile.
    std::vector<Action> snapshot;
    for (const Action& a : _actions) {
        if (a.active && a.name == notice.name) snapshot.push_back(a);
    }
    if (snapshot.empty()) return False;
    std::vector<VkMsgArg> args;
    for (const VkMsgWireArg& a : notice.args) {
        // The value points into the notice's own bytes, so an action must copy what it wants to
        // keep.
        args.push_back(VkMsgArg{static_cast<VkMsgMode>(a.mode), a.bytes.data(),
                                static_cast<int>(a.bytes.size())});
    }
    VkMsgReceived received{&notice};
    // Actions take the name as a writable char pointer, so they get a copy and the notice stays
    // unchanged.
    std::string op = notice.name;
    for (const Action& a : snapshot) {
        if (!hasAction(a.handle)) continue;
        Boolean handled = False;
        vkGuard(op.c_str(), [&] {
            handled = a.proc(a.clientData, VK_MSG_FR_NOTICE_RECEIVED, &received, &op[0],
                             static_cast<int>(args.size()), args.empty() ? nullptr : args.data());
        });
        if (handled) return True;
    }
    return False;
}

void VkMsgClient::composeBegin()
{
    _composing = VkMsgWireNotice();
    _composeTooLarge = false;
}

void VkMsgClient::composeAdd(const char* bytes, int length, VkMsgMode mode)
{
    // A null pointer with length 0 is a valid empty argument. The negative check comes first
    // because the cast to size_t would turn -1 into a huge value.
    if (length < 0 || (length > 0 && !bytes) || static_cast<size_t>(length) > kVkMsgMaxFrame ||
        _composing.args.size() >= kVkMsgMaxArgs) {
        _composeTooLarge = true;
        return;
    }
    _composing.args.push_back(VkMsgWireArg{mode, std::string(bytes ? bytes : "", static_cast<size_t>(length))});
}

void VkMsgClient::composeAdd(const char* text)
{
    composeAdd(text ? text : "", text ? static_cast<int>(strlen(text)) : 0);
}

Boolean VkMsgClient::sendNotice(const char* name)
{
    // One refused argument blocks the whole notice, and the flag stays set until composeBegin
    // clears it.
    if (!name || !_service || _composeTooLarge) return False;
    _composing.name = name;
    Boolean sent = _service->send(_composing);
    // The arguments are cleared even when sending failed, so a retry must compose the notice
    // again.
    composeBegin();
    return sent;
}
