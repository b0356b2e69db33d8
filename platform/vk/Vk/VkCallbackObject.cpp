/*
 * Records each object registration on both sides: the sender holds an entry in _callbacks, and the
 * receiver lists the sender in _senders, once per registration. Adding and removing update both
 * lists, and the destructor uses them to detach in both directions. Plain functions have no
 * receiver to track and appear only in _callbacks. callCallbacks works from a copy of the matching
 * entries and uses the shared _alive flag to learn whether a receiver has destroyed the sender.
 */
#include "Vk/VkCallbackObject.h"

#include <algorithm>

VkCallbackObject::VkCallbackObject() : _alive(std::make_shared<bool>(true)) {}

VkCallbackObject::~VkCallbackObject()
{
    *_alive = false;
    // Receivers no longer point back at a dead sender, and senders no longer
    // call a dead receiver.
    for (const Entry& e : _callbacks) {
        if (e.obj && e.obj != this) e.obj->forgetSender(this);
    }
    // removeAllCallbacks calls back into forgetSender, which shrinks _senders, so a copy is
    // walked. A sender listed twice is harmless: its second turn finds nothing left to remove.
    std::vector<VkCallbackObject*> senders = _senders;
    for (VkCallbackObject* s : senders) {
        if (s != this) s->removeAllCallbacks(this);
    }
}

void VkCallbackObject::addCallback(const char* name, VkCallbackObject* obj,
                                   VkCallbackMethod method, void* clientData)
{
    if (!name || !obj || !method) return;
    _callbacks.push_back(Entry{name, obj, method, nullptr, clientData});
    obj->_senders.push_back(this);
}

void VkCallbackObject::addCallback(const char* name, VkCallbackFunction func, void* clientData)
{
    if (!name || !func) return;
    _callbacks.push_back(Entry{name, nullptr, nullptr, func, clientData});
}

void VkCallbackObject::forgetSender(VkCallbackObject* sender)
{
    auto it = std::find(_senders.begin(), _senders.end(), sender);
    // Only one occurrence goes, because a receiver registered twice on a sender lists it twice and
    // removing one registration must leave the other.
    if (it != _senders.end()) _senders.erase(it);
}

void VkCallbackObject::removeCallback(const char* name, VkCallbackObject* obj,
                                      VkCallbackMethod method, void* clientData)
{
    for (auto it = _callbacks.begin(); it != _callbacks.end(); ++it) {
        // The client data is part of the match: a registration made with some is not found by a
        // call that leaves it out.
        if (it->obj == obj && it->method == method && it->clientData == clientData &&
            name && it->name == name) {
            _callbacks.erase(it);
            if (obj) obj->forgetSender(this);
            return;
        }
    }
}

void VkCallbackObject::removeCallback(const char* name, VkCallbackFunction func,
                                      void* clientData)
{
    for (auto it = _callbacks.begin(); it != _callbacks.end(); ++it) {
        if (!it->obj && it->func == func && it->clientData == clientData && name &&
            it->name == name) {
            _callbacks.erase(it);
            return;
        }
    }
}

void VkCallbackObject::removeAllCallbacks()
{
    for (const Entry& e : _callbacks) {
        if (e.obj) e.obj->forgetSender(this);
    }
    _callbacks.clear();
}

void VkCallbackObject::removeAllCallbacks(VkCallbackObject* obj)
{
    for (auto it = _callbacks.begin(); it != _callbacks.end();) {
        if (it->obj == obj) {
            obj->forgetSender(this);
            // erase invalidates the iterator but returns the next position, so only the other
            // branch steps forward.
            it = _callbacks.erase(it);
        } else {
            ++it;
        }
    }
}

void VkCallbackObject::callCallbacks(const char* name, void* callData)
{
    if (!name) return;
    // A receiver may add or remove registrations, or delete this sender:
    // work on a copy and stop when this object is gone.
    std::shared_ptr<bool> alive = _alive;
    std::vector<Entry> entries;
    for (const Entry& e : _callbacks) {
        if (e.name == name) entries.push_back(e);
    }
    for (const Entry& e : entries) {
        // The local shared pointer keeps the flag readable after this object is destroyed. It must
        // be tested before _callbacks is touched again.
        if (!*alive) return;
        // If receiver A removes B's registration, B is still in the copy but no longer in
        // _callbacks, and is skipped. A receiver added during the calls is not in the copy and
        // waits for the next callCallbacks.
        bool stillThere = std::any_of(_callbacks.begin(), _callbacks.end(), [&](const Entry& c) {
            return c.name == e.name && c.obj == e.obj && c.method == e.method &&
                   c.func == e.func && c.clientData == e.clientData;
        });
        if (!stillThere) continue;
        if (e.obj) {
            (e.obj->*(e.method))(this, e.clientData, callData);
        } else {
            e.func(this, e.clientData, callData);
        }
    }
}

int VkCallbackObject::numCallbacks(const char* name) const
{
    if (!name) return 0;
    return static_cast<int>(std::count_if(_callbacks.begin(), _callbacks.end(),
                                          [&](const Entry& e) { return e.name == name; }));
}
