#include "kinetrope/transport/MediaTransport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "platform/mediaparams/Timecode.h"

const char* const MediaTransport::beginPlayingCallback = "beginPlayingCallback";
const char* const MediaTransport::stopPlayingCallback = "stopPlayingCallback";
const char* const MediaTransport::currentTimeChangedCallback = "currentTimeChangedCallback";
const char* const MediaTransport::selectionChangedCallback = "selectionChangedCallback";

namespace {
// Truncation toward zero that stays defined for values out of range.
int64_t truncateToInt64(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(v);
}

// time in common, a multiple of its scale: an exact product, where rounding
// half up would take a unit off every move back. Out of range it saturates.
int64_t multipleIn(int64_t time, int64_t scale, int64_t common)
{
    int64_t product = 0;
    if (__builtin_mul_overflow(time, common / scale, &product)) return time < 0 ? INT64_MIN : INT64_MAX;
    return product;
}

// A time's scale travels in 32 bits: a reduced fraction whose scale is
// wider is counted in the finest scale of 32 bits that divides into it,
// rounded to the nearest unit, and reduced again.
void countIn32Bits(int64_t* time, int64_t* scale)
{
    int64_t narrower = *scale / (*scale / UINT32_MAX + 1);
    __int128 scaled = static_cast<__int128>(*time) * narrower + *scale / 2;
    int64_t t = static_cast<int64_t>(scaled / *scale);
    int64_t g = std::gcd(t, narrower);
    *time = t / g;
    *scale = narrower / g;
}
}  // namespace

MediaTransport::MediaTransport(const char* name) : VkComponent(name) {}

const char* MediaTransport::className() { return "MediaTransport"; }

void MediaTransport::newCurrentTime_CB(VkCallbackObject*, void*, void* callData)
{
    auto* t = static_cast<MediaTime_CBStruct*>(callData);
    if (!t) return;
    // A time from elsewhere (another player's relay) may lie anywhere: it is
    // kept within the movie, as every move from here on starts from it.
    _currentTime = std::max<int64_t>(t->time, 0);
    _timeScale = t->timeScale;
    if (_durationTimeScale != 0 && _timeScale != 0) {
        int64_t end = convertTime(_mediaDuration, _durationTimeScale, _timeScale);
        _currentTime = std::min(_currentTime, std::max<int64_t>(end, 0));
    }
}

void MediaTransport::newSelection_CB(VkCallbackObject*, void*, void*) {}

void MediaTransport::newTimeUnit_CB(VkCallbackObject*, void*, void* callData)
{
    if (callData) _timeUnit = *static_cast<TimeUnitType*>(callData);
}

void MediaTransport::newMediaDuration_CB(VkCallbackObject*, void*, void* callData)
{
    auto* d = static_cast<MediaDuration_CBStruct*>(callData);
    if (!d) return;
    _mediaDuration = d->duration;
    _durationTimeScale = d->timeScale;
}

void MediaTransport::play()
{
    double speed = 1.0;
    callCallbacks(beginPlayingCallback, &speed);
}

void MediaTransport::reversePlay()
{
    double speed = -1.0;
    callCallbacks(beginPlayingCallback, &speed);
}

void MediaTransport::stop() { callCallbacks(stopPlayingCallback, nullptr); }

void MediaTransport::rewind() {}

void MediaTransport::fastFwd() {}

void MediaTransport::gotoRelativeTime(int64_t delta, int64_t scale)
{
    if (scale <= 0 || _timeScale == 0) return;  // no time is counted in such a scale
    int64_t common = calculateLCM(scale, _timeScale);
    int64_t sum = 0;
    // Far out of range the move stops at the end it heads for.
    if (__builtin_add_overflow(multipleIn(delta, scale, common),
                               multipleIn(_currentTime, _timeScale, common), &sum))
        sum = delta < 0 ? INT64_MIN : INT64_MAX;
    gotoAbsoluteTime(sum, common);
}

void MediaTransport::gotoAbsoluteTime(int64_t time, int64_t scale)
{
    if (scale == 1) scale = _timeScale;
    if (scale <= 0) return;  // no time is counted in such a scale
    if (time < 0) {
        time = 0;
    } else if (_durationTimeScale != 0) {
        int64_t end = convertTime(_mediaDuration, _durationTimeScale, scale);
        if (time >= end) {
            time = _mediaDuration;
            scale = _durationTimeScale;
        }
    }
    int64_t g = calculateGCD(time, scale);
    time /= g;
    scale /= g;
    if (scale > UINT32_MAX) countIn32Bits(&time, &scale);
    _currentTime = time;
    _timeScale = static_cast<uint32_t>(scale);
    MediaTime_CBStruct payload{_currentTime, _timeScale, false};
    callCallbacks(currentTimeChangedCallback, &payload);
}

void MediaTransport::timeUnitString(char* buffer, int64_t time, int64_t scale, double imageRate)
{
    switch (_timeUnit) {
    case TIME_UNIT_FRAMES: {
        double frames = static_cast<double>(time) / (static_cast<double>(scale) / imageRate);
        int64_t n = truncateToInt64(frames);
        std::snprintf(buffer, kTimeTextSize, "%d", static_cast<int>(n));
        break;
    }
    case TIME_UNIT_SECONDS:
        std::snprintf(buffer, kTimeTextSize, "%.2f",
                      static_cast<double>(static_cast<float>(time) / static_cast<float>(scale)));
        break;
    case TIME_UNIT_TIMECODE: {
        double seconds = static_cast<double>(static_cast<float>(time)) / scale;
        DMtimecode tc;
        char text[kTimeTextSize] = "";
        if (dmTCFromSeconds(&tc, DM_TC_30_ND, seconds) == DM_SUCCESS) dmTCToString(text, &tc);
        std::snprintf(buffer, kTimeTextSize, "%s", text);
        break;
    }
    }
}

int64_t MediaTransport::convertTime(int64_t time, int64_t fromScale, int64_t toScale)
{
    if (toScale == fromScale) return time;
    if (fromScale == 0) return 0;
    double ratio = static_cast<double>(toScale) / fromScale;
    return truncateToInt64(static_cast<double>(time) * ratio + 0.5);
}

int64_t MediaTransport::calculateGCD(int64_t a, int64_t b)
{
    if (a <= 0) return b;
    if (b == 0) return a;
    if (b < 0) b = -b;
    // By remainders: repeated subtraction takes forever on a large time.
    while (b != 0) {
        int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

int64_t MediaTransport::calculateLCM(int64_t a, int64_t b)
{
    int64_t g = calculateGCD(a, b);
    if (g == 0) return 0;
    int64_t lcm = 0;
    return __builtin_mul_overflow(a, b / g, &lcm) ? INT64_MAX : lcm;
}
