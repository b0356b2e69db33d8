// The animation's movement: step deltas toward the next point, advancing
// by one step, and the timer's tick.
#include <algorithm>
#include <cmath>

#include "lib/ovk/twoslider/OvkSliderPath.h"
#include "lib/ovk/twoslider/OvkSliderPathHost.h"
#include "platform/base/FatalAssert.h"

namespace {
// The nominal interval between ticks. A tick's measured time is divided by it, so a factor of 1
// means one regular step.
constexpr float kTickSeconds = 0.05f;
// 0.05 s / 1.5 s: at speed 100 a path as long as the grid takes 1.5 s.
constexpr float kStepPerTick = 1.0f / 30.0f;
// Caps the catch-up after a stall: however late a tick comes, it moves at most four regular steps.
constexpr float kMaxTickFactor = 4.0f;
}  // namespace

void OvkSliderPath::computeDeltas(float step, float travelled, float x, float y)
{
    int next = _currPoint + (_stepForward ? 1 : -1);
    // Beyond either end there is no neighbour. The zero deltas are what ends the loop in
    // getNextAnimatePoint.
    if (next < 0 || next >= _numPoints) {
        _deltaX = _deltaY = _fullDeltaX = _fullDeltaY = 0.0f;
        return;
    }
    FATAL_ASSERT(_lastX >= 0.0);
    FATAL_ASSERT(_lastY >= 0.0);
    _fullDeltaX = _xCoords[next] - x;
    _fullDeltaY = _yCoords[next] - y;
    float length = std::sqrt(_fullDeltaX * _fullDeltaX + _fullDeltaY * _fullDeltaY);
    float remaining = step - travelled;
    // The move is never longer than the way to the neighbour, so one call cannot skip a point.
    // Coinciding points take the other branch, which avoids dividing by zero.
    if (length > 0.0f && remaining <= length) {
        _deltaX = _fullDeltaX * (remaining / length);
        _deltaY = _fullDeltaY * (remaining / length);
    } else {
        _deltaX = _fullDeltaX;
        _deltaY = _fullDeltaY;
    }
}

// Walks up to step along the path, through several points if need be, and returns whether there is
// still path ahead. _currPoint is the last point reached, while _lastX and _lastY may lie between
// it and its neighbour.
bool OvkSliderPath::getNextAnimatePoint(float step)
{
    int last = _numPoints - 1;
    if (_stepForward ? _currPoint >= last : _currPoint <= 0) return false;
    int direction = _stepForward ? 1 : -1;
    float travelled = 0.0f;
    computeDeltas(step, travelled, _lastX, _lastY);
    if (step > 0.0f && (_deltaX != 0.0f || _deltaY != 0.0f)) {
        for (;;) {
            float cx = _lastX + _deltaX;
            float cy = _lastY + _deltaY;
            // Deltas kept from the previous pass can lead past the neighbour. They are then worked
            // out again from the present position with what is left of the step.
            if (std::fabs(cx - _xCoords[_currPoint]) > 1.0f ||
                std::fabs(cy - _yCoords[_currPoint]) > 1.0f) {
                computeDeltas(step, travelled, _lastX, _lastY);
                cx = _lastX + _deltaX;
                cy = _lastY + _deltaY;
            }
            _lastX = cx;
            _lastY = cy;
            travelled += std::sqrt(_deltaX * _deltaX + _deltaY * _deltaY);
            // Neighbouring path points lie one apart along their longer
            // axis: a full unit away from the current point is the next.
            if (std::fabs(_lastX - _xCoords[_currPoint]) >= 1.0f ||
                std::fabs(_lastY - _yCoords[_currPoint]) >= 1.0f) {
                _currPoint += direction;
                // Taking the point's own coordinates drops the rounding error of the additions.
                // The whole-number test in tick relies on this.
                _lastX = _xCoords[_currPoint];
                _lastY = _yCoords[_currPoint];
                _distanceAlong = _totalDistanceTo[_currPoint];
                computeDeltas(step, travelled, _lastX, _lastY);
                // The rest of the step is given up here, so the position stays exactly on the
                // point.
                if (_stopAtPoint) break;
            }
            if (travelled >= step || (_deltaX == 0.0f && _deltaY == 0.0f)) break;
        }
    }
    float ox = _lastX - _xCoords[_currPoint];
    float oy = _lastY - _yCoords[_currPoint];
    float offset = std::sqrt(ox * ox + oy * oy);
    // Going backward, the position lies before _currPoint on the path, so the offset is
    // subtracted.
    _distanceAlong = _totalDistanceTo[_currPoint] + (_stepForward ? offset : -offset);
    return _stepForward ? _currPoint < last : _currPoint > 0;
}

// Rounds to the nearest of the scale's 1000 parts: 2 along a path of 3 gives 667. An empty or
// zero-length path gives 0.
int OvkSliderPath::scaleValueAt(float along) const
{
    float total = totalLength();
    if (total <= 0.0f) return 0;
    return std::min(static_cast<int>(along / total * 1000.0f + 0.5f), 1000);
}

void OvkSliderPath::tick(Microseconds now)
{
    if (!_running) return;
    // Whole milliseconds since the last tick; late ticks step further, so
    // the speed does not depend on how late they come.
    auto elapsed = static_cast<unsigned long>((now - _lastTick) / 1000);
    // Ten milliseconds are taken off first: 60 ms give 0.05 s and a factor of 1, and up to 10 ms
    // give no movement. The comparison keeps the unsigned subtraction from wrapping.
    float seconds = elapsed > 10 ? static_cast<float>(elapsed - 10) / 1000.0f : 0.0f;
    float factor = std::min(seconds / kTickSeconds, kMaxTickFactor);
    _lastTick = now;

    // With a longer side of 30, speed 100, multiplier 1 and factor 1 the step is one grid unit.
    float step = static_cast<float>(std::max(_size1, _size2)) * static_cast<float>(_speed) / 100.0f *
                 kStepPerTick * _speedMultiplier * factor;
    bool goesOn = getNextAnimatePoint(step);
    bool onGridPoint = _lastX == std::round(_lastX) && _lastY == std::round(_lastY);
    if (!goesOn || (_stopAtPoint && onGridPoint)) stopAnimation();

    _lastPathScaleValue = scaleValueAt(_distanceAlong);
    _host->setPathScaleValue(_lastPathScaleValue);
    _host->followPath(_lastX, _lastY);
    _host->redrawPath();
}
