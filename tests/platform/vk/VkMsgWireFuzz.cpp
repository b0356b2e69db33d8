// Fuzz target of the desktop-message frame decoder: a mailbox's bytes come
// from other processes. Whatever decodes must encode again into frames that
// decode to the same notices, and a mailbox decoded without a drop must be
// exactly the frames of its notices.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Vk/VkMsgWire.h"

namespace {

bool same(const VkMsgWireNotice& a, const VkMsgWireNotice& b)
{
    if (a.name != b.name || a.args.size() != b.args.size()) return false;
    for (size_t i = 0; i < a.args.size(); ++i) {
        if (a.args[i].mode != b.args[i].mode || a.args[i].bytes != b.args[i].bytes) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int dropped = -1;
    std::vector<VkMsgWireNotice> notices = vkMsgDecode(data, size, &dropped);
    if (dropped < 0) __builtin_trap();
    std::string again;
    for (const VkMsgWireNotice& n : notices) {
        if (!vkMsgEncode(n, again)) __builtin_trap();  // decoded, so within the limits
    }
    int droppedAgain = -1;
    std::vector<VkMsgWireNotice> back =
        vkMsgDecode(reinterpret_cast<const unsigned char*>(again.data()), again.size(), &droppedAgain);
    if (droppedAgain != 0 || back.size() != notices.size()) __builtin_trap();
    for (size_t i = 0; i < back.size(); ++i) {
        if (!same(back[i], notices[i])) __builtin_trap();
    }
    if (dropped == 0 && again != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    return 0;
}
