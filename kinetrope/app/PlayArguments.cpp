#include "kinetrope/app/PlayArguments.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Flags that take the next text (the rest of the argument, else the next one).
bool takesArgument(char c) { return std::strchr("lWzSbF", c) != nullptr; }

// A number as atof reads it, held to a float's range: a double beyond it
// has no float.
float floatOf(const char* text)
{
    double v = std::atof(text);
    if (std::isnan(v)) return static_cast<float>(v);
    return static_cast<float>(std::clamp<double>(v, -FLT_MAX, FLT_MAX));
}

void applyFlag(char c, const char* arg, PlayFlags& f)
{
    switch (c) {
    case 'D': break;
    case 'e': f.exitOnError = true; break;
    case 'f': f.nofork = true; break;
    case 'N': f.noWindowBorders = true; break;
    case 'v': f.viewOnly = true; break;
    case 'l': f.loopCount = std::atoi(arg); break;
    case 'W': f.swingCount = std::atoi(arg); break;
    case 'z': f.zoomFactor = floatOf(arg); break;
    case 'S': f.screenLocation = arg; break;
    case 'b': f.audioBandwidth = arg; break;
    default: f.unknownFlag = true; break;
    }
}

}  // namespace

void scanPlayFlags(int argc, char** argv, PlayFlags& flags)
{
    int i = 1;
    while (i < argc && argv[i] && argv[i][0] == '-' && argv[i][1] != '\0') {
        if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        const char* p = argv[i] + 1;
        ++i;
        for (; *p; ++p) {
            char c = *p;
            if (!takesArgument(c)) {
                applyFlag(c, nullptr, flags);
                continue;
            }
            const char* arg = p[1] ? p + 1 : (i < argc ? argv[i++] : nullptr);
            if (!arg) {
                flags.unknownFlag = true;  // an argument is missing
            } else {
                applyFlag(c, arg, flags);
            }
            break;
        }
    }
    flags.firstName = i;
}

std::vector<float> parseEntries(const char* text)
{
    std::vector<float> values;
    if (!text || !*text) return values;
    const char* p = text;
    for (;;) {
        values.push_back(floatOf(p));
        p = std::strchr(p, ',');
        if (!p) break;
        ++p;
    }
    return values;
}

__MVloopmode loopModeNamed(const char* name)
{
    if (name && strcasecmp(name, "Loop") == 0) return MV_LOOP_CONTINUOUSLY;
    if (name && strcasecmp(name, "Swing") == 0) return MV_LOOP_SWINGING;
    return MV_LOOP_NONE;
}

LoopState deriveLoopState(int loopCount, int swingCount, const char* defaultLoopMode,
                          LoopState s)
{
    if (loopCount < 0 && swingCount < 0) {
        s.playMode = loopModeNamed(defaultLoopMode);
        s.loopCount = s.playMode == MV_LOOP_NONE ? -1 : 0;
        return s;
    }
    if (loopCount >= 0) {
        s.playMode = MV_LOOP_CONTINUOUSLY;
        s.loopCount = loopCount;
    } else {
        s.playMode = MV_LOOP_SWINGING;
        s.loopCount = swingCount;
    }
    s.autoPlay = true;
    s.quitWhenDone = s.loopCount >= 1;
    s.showMenu = s.showTransport = false;
    return s;
}

unsigned openModeFor(const char* audioBandwidth)
{
    // Bit 0x10000: no prescan of MPEG-1 files; the bits 0x60000 choose how
    // much of their sound is decoded.
    char c = audioBandwidth ? audioBandwidth[0] : '\0';
    if (c == 'F' || c == 'f') return 0x70000;
    if (c == 'Q' || c == 'q') return 0x10000;
    return 0x50000;
}

namespace {

// One whole int of `text` up to `stop`; false for anything else, a number
// beyond an int included.
bool parseInt(const char* text, char stop, int* value, const char** rest)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != stop || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    *rest = end;
    return true;
}

}  // namespace

bool parseScreenLocation(const char* text, int* x, int* y)
{
    if (!text) return false;
    int a = 0, b = 0;
    const char* rest = nullptr;
    if (!parseInt(text, ',', &a, &rest) || !parseInt(rest + 1, '\0', &b, &rest)) return false;
    *x = a;
    *y = b;
    return true;
}

std::string windowGeometry(const char* screenLocation, int imageHeight, bool menuShown)
{
    int x = 0, y = 0;
    if (!parseScreenLocation(screenLocation, &x, &y)) return "";
    // Summed wide and held to an int, which is what a geometry's numbers are.
    long long bottom = static_cast<long long>(y) + imageHeight - (menuShown ? 0 : 32);
    bottom = std::clamp<long long>(bottom, INT_MIN, INT_MAX);
    return "=+" + std::to_string(x) + "-" + std::to_string(bottom);
}
