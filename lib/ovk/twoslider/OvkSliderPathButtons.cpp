// The transport's buttons and the path scale acting on the path.
#include <algorithm>
#include <cmath>

#include "lib/ovk/twoslider/OvkSliderPath.h"
#include "lib/ovk/twoslider/OvkSliderPathHost.h"

namespace {
// The path-scale warning is posted again only after this many whole seconds.
constexpr int64_t kPathWarningSeconds = 5;
}  // namespace

// True means that the warning was posted and the caller must give up. Two points are the least
// that form a segment to move along.
bool OvkSliderPath::warnUnlessAnimatable()
{
    if (_numPoints >= 2) return false;
    _host->pathWarning("animateNeedsPoints");
    return true;
}

void OvkSliderPath::start(bool forward, Microseconds now)
{
    _stepForward = _playForward = forward;
    int value = _host->pathScaleValue();
    // From the end the path is played again from its other end.
    int restartAt = forward ? 1000 : 0;
    if (value == restartAt) {
        // The opposite end: 0 when playing forward from 1000, 1000 when playing backward from 0.
        value = 1000 - restartAt;
        _host->setPathScaleValue(value);
    }
    // The scale resolves just a thousandth of the path, so the exact distance is kept unless the
    // scale has changed. At 250 on a path of length 8 the new distance is 2.
    if (value != _lastPathScaleValue) _distanceAlong = value / 1000.0f * totalLength();
    _lastPathScaleValue = value;
    _distanceAlong = std::min(_distanceAlong, totalLength());
    locate(_distanceAlong, !forward);
    _stopAtPoint = false;
    _running = true;
    // Elapsed time counts from the start, not from the last tick of an earlier run.
    _lastTick = now;
    _host->scheduleAnimation(true);
}

void OvkSliderPath::play(Microseconds now)
{
    if (warnUnlessAnimatable()) {
        _host->setTransportStopped();
        return;
    }
    // Also undoes the fast buttons' doubling when the path is already playing forward.
    _speedMultiplier = 1.0f;
    if (!_running) {
        start(true, now);
    } else if (!_stepForward) {
        // Turning round between two points: the one behind becomes current.
        _stepForward = _playForward = true;
        // Going backward from point 4 to 3 the current point is 4; going forward on the same
        // segment it has to be 3.
        _currPoint -= 1;
    }
}

void OvkSliderPath::reverse(Microseconds now)
{
    if (warnUnlessAnimatable()) {
        _host->setTransportStopped();
        return;
    }
    _speedMultiplier = 1.0f;
    if (!_running) {
        start(false, now);
    } else if (_stepForward) {
        _stepForward = _playForward = false;
        // The mirror case: between points 3 and 4 the current point changes from 3 to 4.
        _currPoint += 1;
    }
}

// Does not halt at once: _running stays set and _stopAtPoint asks for a halt at a path point, here
// chosen as the nearer end of the current segment.
void OvkSliderPath::stop()
{
    if (!_running) return;
    _stopAtPoint = true;
    int next = _currPoint + (_stepForward ? 1 : -1);
    if (next < 0 || next >= _numPoints) return;
    float cx = _lastX - _xCoords[_currPoint], cy = _lastY - _yCoords[_currPoint];
    float nx = _lastX - _xCoords[next], ny = _lastY - _yCoords[next];
    if (cx * cx + cy * cy < nx * nx + ny * ny) {
        // The point behind is nearer: go back to it.
        _stepForward = !_stepForward;
        // The direction is already flipped here. Moving forward just past point 3, the current
        // point becomes 4 and the target 3. _playForward keeps the direction the user chose.
        _currPoint += _stepForward ? -1 : 1;
    }
}

// Leaves the distance and the path scale alone; callers set both first so that they agree with the
// point.
void OvkSliderPath::moveToPoint(int point)
{
    _currPoint = point;
    _lastX = _xCoords[point];
    _lastY = _yCoords[point];
    _host->followPath(_lastX, _lastY);
    _host->redrawPath();
}

// The scale value must match the point, as 1000 does for the last and 0 for the first. Recording
// it lets a later start() see an unchanged scale.
void OvkSliderPath::jumpTo(int point, int scaleValue)
{
    _distanceAlong = _totalDistanceTo[point];
    _lastPathScaleValue = scaleValue;
    _host->setPathScaleValue(scaleValue);
    moveToPoint(point);
    _host->setTransportStopped();
}

void OvkSliderPath::fastForward()
{
    if (_running) {
        // Doubles the speed in whichever direction the path is playing; two presses give 4 times,
        // until play() or reverse() resets it.
        _speedMultiplier *= 2.0f;
        return;
    }
    if (warnUnlessAnimatable()) return;
    jumpTo(_numPoints - 1, 1000);
}

void OvkSliderPath::fastReverse()
{
    if (_running) {
        _speedMultiplier *= 2.0f;
        return;
    }
    if (warnUnlessAnimatable()) return;
    jumpTo(0, 0);
}

void OvkSliderPath::stepBy(int direction)
{
    if (_running) return;
    if (warnUnlessAnimatable()) return;
    // Wraps round at both ends: with 5 points, a step forward from 4 leads to 0 and a step back
    // from 0 leads to 4.
    int point = _currPoint + direction;
    if (point >= _numPoints) point = 0;
    if (point < 0) point = _numPoints - 1;
    _distanceAlong = _totalDistanceTo[point];
    _lastPathScaleValue = scaleValueAt(_distanceAlong);
    _host->setPathScaleValue(_lastPathScaleValue);
    moveToPoint(point);
}

void OvkSliderPath::forwardOne() { stepBy(1); }

void OvkSliderPath::backOne() { stepBy(-1); }

void OvkSliderPath::pathScaleMoved(int value, bool final, Microseconds now)
{
    // While the animation runs it owns the position, so scale movements are ignored.
    if (_running) return;
    if (_numPoints < 2) {
        int64_t second = now / 1000000;
        // The flag lets the first warning through whatever the clock reads. After one in second
        // 10, the next can come in second 16.
        if (!_pathWarningPosted || second - _pathWarningSecond > kPathWarningSeconds) {
            _pathWarningPosted = true;
            _pathWarningSecond = second;
            _host->pathWarning("pathNeedsPoints");
        }
        _host->setPathScaleValue(0);
        return;
    }
    _stepForward = _playForward = true;
    _distanceAlong = value / 1000.0f * totalLength();
    _lastPathScaleValue = value;
    // While dragging, the position may lie between two points. With points 1 apart and a length of
    // 4, value 400 gives distance 1.6: current point 1, t about 0.6, and on release point 2. At
    // the path's end t is 0, so the increment below cannot pass the last point.
    float t = locate(_distanceAlong, false);
    if (final) {
        // Released: onto the nearer path point.
        if (t > 0.5f) _currPoint += 1;
        _lastX = _xCoords[_currPoint];
        _lastY = _yCoords[_currPoint];
        // Distance and scale are brought back in line with the point chosen, so that playing
        // starts from it.
        _distanceAlong = _totalDistanceTo[_currPoint];
        _lastPathScaleValue = scaleValueAt(_distanceAlong);
        _host->setPathScaleValue(_lastPathScaleValue);
    }
    _host->followPath(_lastX, _lastY);
    _host->redrawPath();
}
