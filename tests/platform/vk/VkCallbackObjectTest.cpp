// Named callbacks: every receiver under a name is called with its own client
// data and the sender's call data; deleted receivers and senders are safe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vk/VkCallbackObject.h"

namespace {

// Notes each call as "client:call", so a test can check both pointers and the order of calls at
// once. With deleteOnCall set, it deletes that object from inside the callback.
struct Receiver : VkCallbackObject {
    std::vector<std::string> got;
    VkCallbackObject* deleteOnCall = nullptr;
    void handle(VkCallbackObject*, void* clientData, void* callData)
    {
        got.push_back(std::string(static_cast<const char*>(clientData)) + ":" +
                      static_cast<const char*>(callData));
        if (deleteOnCall) {
            VkCallbackObject* victim = deleteOnCall;
            // Cleared before the delete, so a later call does not delete the same object again.
            deleteOnCall = nullptr;
            delete victim;
        }
    }
};

std::vector<std::string> plainCalls;
void plain(VkCallbackObject*, void* clientData, void* callData)
{
    plainCalls.push_back(std::string(static_cast<const char*>(clientData)) + ":" +
                         static_cast<const char*>(callData));
}

TEST(VkCallbackObject, CallsEveryReceiverOfTheNameWithItsClientData)
{
    // The list is global and outlives a test, so it has to start out empty here.
    plainCalls.clear();
    VkCallbackObject sender;
    Receiver a, b;
    char ca[] = "a1", ca2[] = "a2", cb[] = "b", cp[] = "p", data[] = "data";
    sender.addCallback("changed", &a, (VkCallbackMethod)&Receiver::handle, ca);
    sender.addCallback("changed", &a, (VkCallbackMethod)&Receiver::handle, ca2);
    sender.addCallback("other", &b, (VkCallbackMethod)&Receiver::handle, cb);
    sender.addCallback("changed", plain, cp);
    // The same receiver and method count twice when their client data differ; with the plain
    // function that makes 3. The one under "other" is not counted.
    EXPECT_EQ(sender.numCallbacks("changed"), 3);
    sender.callCallbacks("changed", data);
    EXPECT_EQ(a.got, (std::vector<std::string>{"a1:data", "a2:data"}));
    EXPECT_TRUE(b.got.empty());
    EXPECT_EQ(plainCalls, std::vector<std::string>{"p:data"});

    // Removal goes by the client data too: the entry with ca goes and the one with ca2 stays, so
    // a.got grows from 2 to 3.
    sender.removeCallback("changed", &a, (VkCallbackMethod)&Receiver::handle, ca);
    sender.removeCallback("changed", plain, cp);
    sender.callCallbacks("changed", data);
    EXPECT_EQ(a.got.size(), 3u);
    EXPECT_EQ(a.got.back(), "a2:data");
    EXPECT_EQ(plainCalls.size(), 1u);
}

TEST(VkCallbackObject, DeletedReceiverIsNoLongerCalled)
{
    VkCallbackObject sender;
    char c[] = "c", d[] = "d";
    {
        // The inner block ends the receiver's life while the sender lives on, without a
        // removeCallback.
        Receiver gone;
        sender.addCallback("x", &gone, (VkCallbackMethod)&Receiver::handle, c);
        EXPECT_EQ(sender.numCallbacks("x"), 1);
    }
    EXPECT_EQ(sender.numCallbacks("x"), 0);
    sender.callCallbacks("x", d);
}

TEST(VkCallbackObject, ReceiverMayDeleteTheSenderOrAnotherReceiver)
{
    char c[] = "c", d[] = "d";
    auto* sender = new VkCallbackObject;
    Receiver first;
    auto* second = new Receiver;
    sender->addCallback("x", &first, (VkCallbackMethod)&Receiver::handle, c);
    sender->addCallback("x", second, (VkCallbackMethod)&Receiver::handle, c);
    // The list changes while it is being walked: calling second after this would reach into freed
    // memory.
    first.deleteOnCall = second;  // the second receiver goes before its turn
    sender->callCallbacks("x", d);
    EXPECT_EQ(first.got.size(), 1u);

    Receiver killer;
    sender->addCallback("y", &killer, (VkCallbackMethod)&Receiver::handle, c);
    sender->addCallback("y", &first, (VkCallbackMethod)&Receiver::handle, c);
    // first is registered after killer, so its count staying at 1 shows that the call stopped with
    // the sender. Both receivers are destroyed after the sender is gone, so this also covers their
    // clean-up without it.
    killer.deleteOnCall = sender;  // the sender goes in the middle of its call
    sender->callCallbacks("y", d);
    EXPECT_EQ(killer.got.size(), 1u);
    EXPECT_EQ(first.got.size(), 1u);
}

}  // namespace
