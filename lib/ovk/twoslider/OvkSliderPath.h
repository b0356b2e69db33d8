// The path a user draws through the points of the slider grid, and its
// animation: the transport's buttons, the path scale and the speed scale
// move a position along the path, and each movement makes the owner's
// sliders follow. No widgets here: the owner (OvkSliderPathHost) moves
// them, and passes in the time, so the animation runs without a clock of
// its own. Coordinates are grid units: dimension-1 index along x,
// dimension-2 index along y (always 0 with one dimension).
#ifndef LIB_OVK_TWOSLIDER_OVKSLIDERPATH_H
#define LIB_OVK_TWOSLIDER_OVKSLIDERPATH_H

#include <cstdint>
#include <vector>

class OvkSliderPathHost;

//! A drawn path over the grid and its animation.
class OvkSliderPath {
public:
    //! Times are microseconds of a monotonic clock.
    typedef int64_t Microseconds;

    //! An empty path with room for 100 points, speed 50.
    explicit OvkSliderPath(OvkSliderPathHost* host);

    //! The grid's number of points along each dimension (size2 is 1 with
    //! one dimension).
    void setGrid(int size1, int size2);

    //! Pointer input at a whole grid point: eventType is the X event type,
    //! detail the button of a press, 1 for a motion with button 1 held.
    //! Stops a running animation; a button-1 press starts a new path; a
    //! motion with button 1 or a button-2 press extends it to (x, y).
    void handleInput(int eventType, int detail, int x, int y);
    //! Grows the arrays to hold n points (capacity n + 100 when they must
    //! grow); false when memory runs out.
    bool expandCoordsArrays(int n);
    //! Forgets the path (no points).
    void clear();

    //! Places the position at the distance along from the start (reverse:
    //! from the end's side, for stepping backward); the fraction t of the
    //! way from the current point to the next one.
    float locate(float along, bool reverse);
    //! Moves the position by step along the path in the stepping
    //! direction; whether the path goes on.
    bool getNextAnimatePoint(float step);
    //! One timer tick at now: advances by the speed scaled by the time
    //! since the last tick, stops at the path's end, moves the path scale
    //! and the sliders.
    void tick(Microseconds now);
    //! Ends a running animation: the transport shows stop, the timer stops.
    void stopAnimation();

    // The transport's buttons.
    void play(Microseconds now);
    void reverse(Microseconds now);
    void stop();
    void fastForward();
    void fastReverse();
    void forwardOne();
    void backOne();
    //! The path scale moved to value (final: released, not dragged).
    void pathScaleMoved(int value, bool final, Microseconds now);
    //! The speed scale's value (1 to 100).
    void setSpeed(int speed) { _speed = speed; }

    int numPoints() const { return _numPoints; }           //!< points of the path
    int currentPoint() const { return _currPoint; }        //!< the point last reached
    float x(int i) const { return _xCoords[i]; }           //!< point i
    float y(int i) const { return _yCoords[i]; }           //!< point i
    float distanceTo(int i) const { return _totalDistanceTo[i]; }  //!< from point 0 to i
    float lastX() const { return _lastX; }                 //!< the position
    float lastY() const { return _lastY; }                 //!< the position
    float distanceAlong() const { return _distanceAlong; }  //!< of the position
    int lastPathScaleValue() const { return _lastPathScaleValue; }  //!< -1 after a change
    int speed() const { return _speed; }                   //!< 1 to 100
    float speedMultiplier() const { return _speedMultiplier; }  //!< doubled by fast buttons
    bool isRunning() const { return _running; }            //!< animating
    bool playsForward() const { return _playForward; }     //!< play direction
    bool stepsForward() const { return _stepForward; }     //!< stepping direction
    bool stopsAtPoint() const { return _stopAtPoint; }     //!< stop pressed while running

private:
    float totalLength() const { return _totalDistanceTo[_numPoints - 1]; }
    void extendTo(int x, int y);
    void computeDeltas(float step, float travelled, float x, float y);
    void start(bool forward, Microseconds now);
    void jumpTo(int point, int scaleValue);
    void stepBy(int direction);
    int scaleValueAt(float along) const;
    void moveToPoint(int point);
    bool warnUnlessAnimatable();

    OvkSliderPathHost* _host;
    int _size1, _size2;
    float _max1, _max2;

    std::vector<float> _xCoords, _yCoords, _totalDistanceTo;
    int _numPoints;
    int _currPoint;
    float _lastX, _lastY;
    float _deltaX, _deltaY;
    float _fullDeltaX, _fullDeltaY;
    bool _stepForward;
    bool _playForward;

    float _distanceAlong;
    int _lastPathScaleValue;
    int _speed;
    float _speedMultiplier;
    bool _running;
    bool _stopAtPoint;
    Microseconds _lastTick;
    bool _pathWarningPosted;
    int64_t _pathWarningSecond;  //!< whole second of the last "pathNeedsPoints"
};

#endif
