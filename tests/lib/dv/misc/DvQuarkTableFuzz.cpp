// Fuzz target of quark sections read directly: a table loaded from any bytes
// either refuses them with an error code or works, and what it saves loads
// again into a table that saves the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvQuarkTable.h"

namespace {

std::vector<char> saved(const DvQuarkTable& table)
{
    char* bytes = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&bytes, &size);
    if (!f) std::abort();
    uint32_t length = table.save(f);
    std::fclose(f);
    std::vector<char> out(bytes, bytes + size);
    std::free(bytes);
    if (length != out.size()) __builtin_trap();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!f) return 0;
    DvQuarkTable table(f);
    std::fclose(f);
    if (table.getLoadError() != DVE_NO_ERROR) return 0;

    // A loaded table interns and finds texts as a new one does.
    const char* text = table.add("a text the section may not hold");
    if (!text || table.quark2string(table.string2quark(text)) != text) __builtin_trap();
    if (table.add("?") == nullptr) __builtin_trap();

    std::vector<char> first = saved(table);
    std::FILE* again = fmemopen(first.data(), first.size(), "r");
    if (!again) std::abort();
    DvQuarkTable reloaded(again);
    std::fclose(again);
    if (reloaded.getLoadError() != DVE_NO_ERROR || reloaded.nEntries() != table.nEntries())
        __builtin_trap();
    if (saved(reloaded) != first) __builtin_trap();
    return 0;
}
