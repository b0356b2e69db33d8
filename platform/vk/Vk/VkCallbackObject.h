// Named callbacks between objects: a sender calls every receiver registered
// under a name with the receiver's client data and the sender's call data.
#ifndef VK_VKCALLBACKOBJECT_H
#define VK_VKCALLBACKOBJECT_H

#include <memory>
#include <string>
#include <vector>

class VkCallbackObject;

//! A receiver's member function: (caller, client data, call data).
typedef void (VkCallbackObject::*VkCallbackMethod)(VkCallbackObject* caller, void* clientData,
                                                    void* callData);
//! A plain receiver function: (caller, client data, call data).
typedef void (*VkCallbackFunction)(VkCallbackObject* caller, void* clientData, void* callData);

//! Base of every object that sends or receives named callbacks.
class VkCallbackObject {
public:
    VkCallbackObject();
    virtual ~VkCallbackObject();

    //! Registers obj's member function under name.
    void addCallback(const char* name, VkCallbackObject* obj, VkCallbackMethod method,
                     void* clientData = nullptr);
    //! Registers a plain function under name.
    void addCallback(const char* name, VkCallbackFunction func, void* clientData = nullptr);
    //! Drops one registration made with the same arguments.
    void removeCallback(const char* name, VkCallbackObject* obj, VkCallbackMethod method,
                        void* clientData = nullptr);
    //! Drops one registration of a plain function.
    void removeCallback(const char* name, VkCallbackFunction func, void* clientData = nullptr);
    //! Drops every registration this object holds as a sender.
    void removeAllCallbacks();
    //! Drops every registration of obj as a receiver on this object.
    void removeAllCallbacks(VkCallbackObject* obj);
    //! Calls every receiver registered under name, in registration order.
    void callCallbacks(const char* name, void* callData);
    //! Number of receivers registered under name.
    int numCallbacks(const char* name) const;

private:
    struct Entry {
        std::string name;
        VkCallbackObject* obj;
        VkCallbackMethod method;
        VkCallbackFunction func;
        void* clientData;
    };
    void forgetSender(VkCallbackObject* sender);

    std::vector<Entry> _callbacks;
    std::vector<VkCallbackObject*> _senders;  // objects this one is registered on
    std::shared_ptr<bool> _alive;             // lets callCallbacks notice its own deletion
};

#endif
