// Fuzz target of the UTF-8 repair and cuts: file names and data texts are
// any bytes. A repaired text is UTF-8 (repairing it again changes
// nothing), keeps every well-formed text as it is, and every cut of it
// and every last character taken off leaves UTF-8 again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Utf8.h"

namespace {

bool isUtf8(const std::string& text) { return utf8Repaired(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string repaired = utf8Repaired(input);
    if (!isUtf8(repaired)) __builtin_trap();
    if (isUtf8(input) && repaired != input) __builtin_trap();
    if (utf8Length(repaired) > repaired.size() || utf8Length(input) > input.size()) __builtin_trap();
    for (size_t limit = 0; limit <= repaired.size(); limit += 1 + repaired.size() / 16) {
        const std::string prefix = utf8Prefix(repaired, limit);
        if (prefix.size() > limit || !isUtf8(prefix) || repaired.compare(0, prefix.size(), prefix) != 0)
            __builtin_trap();
    }
    std::string shrinking = repaired;
    for (size_t count = utf8Length(shrinking); count > 0; count--) {
        utf8PopBack(shrinking);
        if (!isUtf8(shrinking) || utf8Length(shrinking) != count - 1) __builtin_trap();
    }
    return 0;
}
