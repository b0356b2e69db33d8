// The desktop notices that keep the slider forms of several processes in
// step. Every argument is 4 bytes, big-endian: the sender's process id
// (signed), the sender's form id (unsigned), then for "SyncTerrovSliders"
// the two positions (IEEE single floats, 0 to 1). Any process on the
// display can send these: reading checks counts, lengths and positions.
#ifndef LIB_OVK_TWOSLIDER_OVKSYNCNOTICE_H
#define LIB_OVK_TWOSLIDER_OVKSYNCNOTICE_H

#include <cstdint>

#include "Vk/VkMsgClient.h"

//! One slider notice's contents.
class OvkSyncNotice {
public:
    static const char* const syncName;   //!< "SyncTerrovSliders"
    static const char* const queryName;  //!< "QuerySyncTerrovSliders"

    int32_t processId = 0;   //!< sender's process
    uint32_t formId = 0;     //!< sender's form in that process
    float position1 = 0.0f;  //!< 0 to 1
    float position2 = 0.0f;  //!< 0 to 1; 0 from a one-dimension form

    //! Sends "SyncTerrovSliders" with all four fields.
    void sendSync(VkMsgClient* client) const;
    //! Sends "QuerySyncTerrovSliders" with the sender's ids.
    void sendQuery(VkMsgClient* client) const;
    //! Reads a sync notice; false unless there are four 4-byte arguments
    //! and both positions are numbers in 0..1.
    bool readSync(int argc, const VkMsgArg* argv);
    //! Reads a query; false unless there are two 4-byte arguments.
    bool readQuery(int argc, const VkMsgArg* argv);
    //! Whether both ids are those of other.
    bool sameSender(const OvkSyncNotice& other) const
    {
        return processId == other.processId && formId == other.formId;
    }

private:
    void composeIds(VkMsgClient* client) const;
    bool readIds(int argc, int expected, const VkMsgArg* argv);
};

#endif
