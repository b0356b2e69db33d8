// Drawing the path and placing a position on it.
#include "lib/ovk/twoslider/OvkSliderPath.h"

#include <X11/X.h>

#include <cmath>
#include <new>
#include <stdexcept>

#include "lib/ovk/twoslider/OvkSliderPathHost.h"
#include "platform/base/FatalAssert.h"

namespace {
// Spare points added on top of a request, so that a drag does not reallocate at each extension.
constexpr int kGrowth = 100;
}  // namespace

OvkSliderPath::OvkSliderPath(OvkSliderPathHost* host)
    : _host(host),
      _size1(0),
      _size2(0),
      _max1(0.0f),
      _max2(0.0f),
      _numPoints(0),
      _currPoint(0),
      _lastX(0.0f),
      _lastY(0.0f),
      _deltaX(0.0f),
      _deltaY(0.0f),
      _fullDeltaX(0.0f),
      _fullDeltaY(0.0f),
      _stepForward(true),
      _playForward(true),
      _distanceAlong(0.0f),
      _lastPathScaleValue(-1),
      _speed(50),
      _speedMultiplier(1.0f),
      _running(false),
      _stopAtPoint(false),
      _lastTick(0),
      _pathWarningPosted(false),
      _pathWarningSecond(0)
{
    // Room for kGrowth points to begin with.
    if (!expandCoordsArrays(0)) FATAL_ASSERT_TEXT("_xCoords && _yCoords && _totalDistanceTo");
    // Point 0 lies at distance 0; extendTo() adds up all later distances from there.
    _xCoords[0] = _yCoords[0] = _totalDistanceTo[0] = 0.0f;
}

void OvkSliderPath::setGrid(int size1, int size2)
{
    _size1 = size1;
    _size2 = size2;
    _max1 = static_cast<float>(size1 - 1);
    // A second dimension of one point or fewer gives a highest index of 0, not a negative one.
    _max2 = size2 > 1 ? static_cast<float>(size2 - 1) : 0.0f;
}

// All three arrays share one size. The empty test makes the constructor's request for 0 points
// allocate 100; after that, a request for 101 points yields 201.
bool OvkSliderPath::expandCoordsArrays(int n)
{
    if (n <= static_cast<int>(_xCoords.size()) && !_xCoords.empty()) return true;
    size_t capacity = static_cast<size_t>(n) + kGrowth;
    try {
        // Grown one by one, so that a failure leaves the arrays' common
        // capacity as it was.
        std::vector<float> x(_xCoords), y(_yCoords), d(_totalDistanceTo);
        // The resizing, which can throw, works on copies; the swaps below cannot throw, so the
        // members change together or not at all.
        x.resize(capacity);
        y.resize(capacity);
        d.resize(capacity);
        _xCoords.swap(x);
        _yCoords.swap(y);
        _totalDistanceTo.swap(d);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// Resets the count alone: coordinates and capacity stay for reuse, and the current point and
// position keep their old values until a button-1 press sets them.
void OvkSliderPath::clear() { _numPoints = 0; }

void OvkSliderPath::stopAnimation()
{
    if (!_running) return;
    // Cleared before the host is called, so a call back into stopAnimation() returns at once.
    _running = false;
    _host->setTransportStopped();
    _host->scheduleAnimation(false);
}

void OvkSliderPath::handleInput(int eventType, int detail, int x, int y)
{
    stopAnimation();
    if (eventType == ButtonPress && detail == 1) {
        // Point 0 is overwritten in place. The constructor's allocation guarantees its slot, so no
        // capacity check is needed.
        _numPoints = 1;
        _xCoords[0] = static_cast<float>(x);
        _yCoords[0] = static_cast<float>(y);
        _totalDistanceTo[0] = 0.0f;
        _currPoint = 0;
        _lastX = _xCoords[0];
        _lastY = _yCoords[0];
        _host->setPathScaleValue(0);
        _host->redrawPath();
        return;
    }
    if (_numPoints < 1) return;
    bool extends = (eventType == MotionNotify && detail == 1) || (eventType == ButtonPress && detail == 2);
    if (!extends) return;
    // Measured from the last stored point, not from the last event, so small moves add up until
    // they count. With 241 points along dimension 1 the threshold is 240 / 120 = 2, and a move to
    // the neighbouring point is held back.
    float dx = static_cast<float>(x) - _xCoords[_numPoints - 1];
    float dy = static_cast<float>(y) - _yCoords[_numPoints - 1];
    // Short moves add nothing, so the pointer's jitter draws no points.
    if (std::sqrt(dx * dx + dy * dy) < _max1 / 120.0f) return;
    extendTo(x, y);
}

// Adds the grid points on the straight line from the last point to (x, y):
// one per whole step along the longer axis.
void OvkSliderPath::extendTo(int x, int y)
{
    float lx = _xCoords[_numPoints - 1];
    float ly = _yCoords[_numPoints - 1];
    float distanceX = static_cast<float>(x) - lx;
    float distanceY = static_cast<float>(y) - ly;
    float stepX, stepY;
    int n;
    // The longer axis steps by exactly 1 and the other by the slope, at most 1. From (0, 0) to (4,
    // 2) the steps are 1 and 0.5 and n is 4, giving (1, 1), (2, 1), (3, 2), (4, 2).
    if (std::fabs(distanceY) <= std::fabs(distanceX)) {
        FATAL_ASSERT(distanceX != 0.0);
        stepX = distanceX > 0 ? 1.0f : -1.0f;
        stepY = std::copysign(std::fabs(distanceY / distanceX), distanceY);
        n = static_cast<int>(std::fabs(distanceX));
    } else {
        FATAL_ASSERT(distanceY != 0.0);
        stepY = distanceY > 0 ? 1.0f : -1.0f;
        stepX = std::copysign(std::fabs(distanceX / distanceY), distanceX);
        n = static_cast<int>(std::fabs(distanceY));
    }
    // Room for the whole line is secured before anything is written; on failure the path stays as
    // it was.
    if (!expandCoordsArrays(_numPoints + n)) return;
    float fx = lx, fy = ly;
    for (int k = 0; k < n; ++k) {
        // The unrounded sums carry on to the next step. Stepping from the rounded points instead
        // would lose the slope and miss (x, y).
        fx += stepX;
        fy += stepY;
        int i = _numPoints;
        _xCoords[i] = std::round(fx);
        _yCoords[i] = std::round(fy);
        float ddx = _xCoords[i] - _xCoords[i - 1];
        float ddy = _yCoords[i] - _yCoords[i - 1];
        float dist = std::sqrt(ddx * ddx + ddy * ddy);
        // Holds because the longer axis moves a whole unit each time, so neighbouring points are 1
        // or about 1.41 apart. locate() divides by this length and relies on it.
        FATAL_ASSERT(dist != 0.0);
        _totalDistanceTo[i] = _totalDistanceTo[i - 1] + dist;
        ++_numPoints;
    }
    _currPoint = _numPoints - 1;
    _lastX = _xCoords[_currPoint];
    _lastY = _yCoords[_currPoint];
    _host->setPathScaleValue(_numPoints == 1 ? 0 : 1000);
    // -1 matches no scale value, so the next start() works out the distance anew from the scale
    // instead of keeping one from the shorter path.
    _lastPathScaleValue = -1;
    _host->redrawPath();
}

// Needs at least one point and along >= 0. The current point becomes the one being left in the
// direction of travel: with distances 0, 1, 2 and along 0.25, forward gives point 0 and t 0.25,
// reverse gives point 1 and t 0.75.
float OvkSliderPath::locate(float along, bool reverse)
{
    int last = _numPoints - 1;
    // Stands when no segment matches, which is the case at or beyond the path's end: the position
    // is then the last point and t is 0.
    _currPoint = last;
    float t = 0.0f;
    int toward = last;
    for (int k = 1; k <= last; ++k) {
        // The comparisons differ so that a distance exactly on a point yields that point with t 0
        // both ways. With distances 0, 1, 2 and along 1, forward stops at k = 2 and reverse at k =
        // 1, and both make point 1 current.
        bool found = reverse ? _totalDistanceTo[k] >= along : _totalDistanceTo[k] > along;
        if (!found) continue;
        float segment = _totalDistanceTo[k] - _totalDistanceTo[k - 1];
        float midRelativeDistance = (along - _totalDistanceTo[k - 1]) / segment;
        FATAL_ASSERT(midRelativeDistance >= 0.0 && midRelativeDistance <= 1.0);
        if (reverse) {
            _currPoint = k;
            toward = k - 1;
            t = 1.0f - midRelativeDistance;
        } else {
            _currPoint = k - 1;
            toward = k;
            t = midRelativeDistance;
        }
        break;
    }
    _lastX = _xCoords[_currPoint];
    _lastY = _yCoords[_currPoint];
    if (t != 0.0f && toward != _currPoint) {
        _lastX += t * (_xCoords[toward] - _xCoords[_currPoint]);
        _lastY += t * (_yCoords[toward] - _yCoords[_currPoint]);
    }
    return t;
}
