/*
 * Holds process-wide switches that one thread sets and another reads while running. Each is an
 * atomic of its own, so no lock is needed, but changing several, as reset does, is not one step
 * for a reader. The pause differs from the others: reading it also clears it.
 */
#include "platform/board/BoardSwitches.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace BoardSwitches {

namespace {
// The user installs the board for a program by setting ORELANE_JPEG_BOARD
// to 1; unset, empty or 0 leaves it out.
bool installedByEnvironment()
{
    const char* value = std::getenv("ORELANE_JPEG_BOARD");
    if (!value || !*value || std::strcmp(value, "0") == 0) return false;
    if (std::strcmp(value, "1") == 0) return true;
    // Any other text, such as "yes", is reported and counts as not installed.
    std::fprintf(stderr, "ORELANE_JPEG_BOARD=\"%s\": expected 1 (installed) or 0; the board stays out\n",
                 value);
    return false;
}

// The environment is read once, when this flag is initialised; later changes to it have no effect.
std::atomic<bool> installedFlag{installedByEnvironment()};
std::atomic<bool> decodeErrorFlag{false};
std::atomic<int> pendingPauseMs{0};
std::atomic<bool> stallFlag{false};
std::atomic<bool> frameTimeMissingFlag{false};
}  // namespace

void setInstalled(bool on) { installedFlag = on; }
bool installed() { return installedFlag; }
void setDecodeError(bool on) { decodeErrorFlag = on; }
bool decodeError() { return decodeErrorFlag; }
// A new pause replaces one still pending; zero or less cancels it.
void pauseOutput(int ms) { pendingPauseMs = ms > 0 ? ms : 0; }
// exchange reads and clears in one step, so a pause is served once.
int takeOutputPause() { return pendingPauseMs.exchange(0); }
void setOutputStall(bool on) { stallFlag = on; }
bool outputStall() { return stallFlag; }
void setFrameTimeMissing(bool on) { frameTimeMissingFlag = on; }
bool frameTimeMissing() { return frameTimeMissingFlag; }

void reset()
{
    installedFlag = false;
    decodeErrorFlag = false;
    pendingPauseMs = 0;
    stallFlag = false;
    frameTimeMissingFlag = false;
}

}  // namespace BoardSwitches
