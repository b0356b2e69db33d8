// Fuzz target of the player's command line and start-up resources: the
// input's zero-separated texts are the default loop mode, an entry list, a
// picture height and the arguments. Whatever they say, the flags end inside
// the arguments, and a geometry is empty or two integers of an int each.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kinetrope/app/PlayArguments.h"

namespace {

std::vector<std::string> texts(const uint8_t* data, size_t size)
{
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            out.emplace_back();
        else
            out.back().push_back(char(data[i]));
    }
    while (out.size() < 4) out.emplace_back();
    return out;
}

// The integer at `*p` up to one of `stops`, which must fit an int.
void expectInt(const char** p, const char* stops)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(*p, &end, 10);
    if (end == *p || errno == ERANGE || v < INT_MIN || v > INT_MAX) __builtin_trap();
    if (!std::strchr(stops, *end)) __builtin_trap();
    *p = end;
}

void checkGeometry(const std::string& geometry)
{
    if (geometry.empty()) return;
    if (geometry.compare(0, 2, "=+") != 0) __builtin_trap();
    const char* p = geometry.c_str() + 2;
    expectInt(&p, "-");
    ++p;
    expectInt(&p, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> t = texts(data, size);
    std::vector<char*> argv = {const_cast<char*>("kinetrope")};
    for (size_t i = 3; i < t.size(); ++i) argv.push_back(&t[i][0]);
    argv.push_back(nullptr);
    int argc = int(argv.size()) - 1;
    PlayFlags flags;
    scanPlayFlags(argc, argv.data(), flags);
    if (flags.firstName < 1 || flags.firstName > argc) __builtin_trap();

    LoopState loop = deriveLoopState(flags.loopCount, flags.swingCount, t[0].c_str(), LoopState{});
    if (loop.playMode != MV_LOOP_NONE && loop.playMode != MV_LOOP_CONTINUOUSLY &&
        loop.playMode != MV_LOOP_SWINGING)
        __builtin_trap();
    parseEntries(t[1].c_str());
    parseEntries(flags.audioBandwidth.c_str());
    openModeFor(flags.audioBandwidth.c_str());

    int height = std::atoi(t[2].c_str());
    int x = 0, y = 0;
    bool parsed = parseScreenLocation(flags.screenLocation.c_str(), &x, &y);
    for (bool menu : {true, false}) {
        std::string geometry = windowGeometry(flags.screenLocation.c_str(), height, menu);
        if (geometry.empty() == parsed) __builtin_trap();
        checkGeometry(geometry);
    }
    return 0;
}
