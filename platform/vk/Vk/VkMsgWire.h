// Wire form of desktop notices between processes of one display.
//
// One frame per notice, all numbers big-endian:
//   "VKM1" | body length u32 | name length u16 | name | argument count u16 |
//   per argument: mode u8 | length u32 | bytes
// The body length counts the bytes after its own field. Frames follow one
// another in a receiver's mailbox.
#ifndef VK_VKMSGWIRE_H
#define VK_VKMSGWIRE_H

#include <cstddef>
#include <string>
#include <vector>

//! Largest frame accepted or sent, in bytes.
constexpr size_t kVkMsgMaxFrame = 65536;
//! Longest notice name.
constexpr size_t kVkMsgMaxName = 255;
//! Most arguments of one notice.
constexpr size_t kVkMsgMaxArgs = 64;

//! One argument as carried on the wire.
struct VkMsgWireArg {
    int mode;            //!< input mode of the argument (0 in, 1 out, 2 in-out)
    std::string bytes;   //!< the argument's bytes
};

//! One notice as carried on the wire.
struct VkMsgWireNotice {
    std::string name;                 //!< notice name
    std::vector<VkMsgWireArg> args;   //!< arguments in order
};

//! Appends the frame of a notice to out; false (out unchanged) when it is too large.
bool vkMsgEncode(const VkMsgWireNotice& notice, std::string& out);

//! Decodes the frames of a mailbox. A frame whose inside is inconsistent is
//! skipped; a broken frame header ends decoding. *dropped (when given) counts
//! the frames or tails that were not decoded.
std::vector<VkMsgWireNotice> vkMsgDecode(const unsigned char* data, size_t length,
                                         int* dropped = nullptr);

#endif
