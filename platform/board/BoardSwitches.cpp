#include "platform/board/BoardSwitches.h"

#include <atomic>

namespace BoardSwitches {

namespace {
std::atomic<bool> installedFlag{false};
std::atomic<bool> decodeErrorFlag{false};
std::atomic<int> pendingPauseMs{0};
std::atomic<bool> stallFlag{false};
std::atomic<bool> frameTimeMissingFlag{false};
}  // namespace

void setInstalled(bool on) { installedFlag = on; }
bool installed() { return installedFlag; }
void setDecodeError(bool on) { decodeErrorFlag = on; }
bool decodeError() { return decodeErrorFlag; }
void pauseOutput(int ms) { pendingPauseMs = ms > 0 ? ms : 0; }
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
