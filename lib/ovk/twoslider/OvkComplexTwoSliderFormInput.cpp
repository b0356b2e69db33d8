// What the user does to the form: the two scales, pointer input on the grid,
// the transport's buttons and the path scale; and what the path asks back.
#include <Inventor/sensors/SoTimerSensor.h>
#include <Xm/Scale.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Vk/VkWarningDialog.h"
#include "Inventor/Xt/SoXtGLwDrawingArea.h"
#include "lib/ovk/transport/AvTransport.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "platform/base/FatalAssert.h"

// The steady clock does not jump when the system time is set. Starts and ticks both take their
// time from here, so the path can subtract one from the other.
OvkSliderPath::Microseconds OvkComplexTwoSliderForm::now()
{
    auto t = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(t).count();
}

// Values are clamped to the range create() gives both scales. XmScaleSetValue calls no callbacks,
// so setting a scale from here does not come back through scaleMoved().
void OvkComplexTwoSliderForm::setScale(int dimension, int value)
{
    XmScaleSetValue(sliderScale(dimension), std::min(std::max(value, 0), 1000));
}

// Fires the callback with the record, whose last announced positions are
// still the previous ones, then remembers these and tells the other
// processes.
void OvkComplexTwoSliderForm::announce(const char* callbackName)
{
    callCallbacks(callbackName, _sliderPositions);
    _sliderPositions[1] = _sliderPositions[0];
    _sliderPositions[3] = _sliderPositions[2];
    if (_syncEnabled) sendSyncTerrovSlidersNotice(_sliderPositions[0], _sliderPositions[2]);
}

void OvkComplexTwoSliderForm::scaleMoved(int dimension, XtPointer callData)
{
    // A running animation moves the scales itself, so the user's drag is ignored until it stops.
    if (_path.isRunning()) return;
    auto* cb = static_cast<XmScaleCallbackStruct*>(callData);
    int index = dimension - 1;
    float max = _max[index];
    float p = static_cast<float>(cb->value) / 1000.0f;
    // With 5 points max is 4: scale value 610 gives p 0.61 and g 2. While dragging, the position
    // stays 0.61; on release it becomes 0.5 and the scale jumps to 500.
    float g = std::round(p * max);
    if (cb->reason == XmCR_VALUE_CHANGED) {
        // Released: onto the nearest grid point.
        p = max > 0.0f ? g / max : 0.0f;
        setScale(dimension, static_cast<int>(std::lround(p * 1000.0f)));
    }
    // Dimension 1 uses entries 0 and 1 of the record, dimension 2 entries 2 and 3.
    float& position = _sliderPositions[2 * index];
    const float& announced = _sliderPositions[2 * index + 1];
    position = p;
    // A release where the drag already announced the same position fires nothing and adds nothing
    // to the path.
    if (p == announced) return;
    announce(dimension == 1 ? complexTwoSlider1Callback : complexTwoSlider2Callback);
    // Only a path whose current point is its last one grows; an empty path is not started from a
    // scale.
    int last = _path.numPoints() - 1;
    if (last >= 0 && _path.currentPoint() == last) {
        // The path grows with the scale, as a button-2 click at the point would.
        int x = dimension == 1 ? static_cast<int>(g) : static_cast<int>(_path.lastX());
        int y = dimension == 2 ? static_cast<int>(g) : static_cast<int>(_path.lastY());
        _path.handleInput(ButtonPress, 2, x, y);
    }
}

// Drags and releases both arrive here; scaleMoved() tells them apart by the reason in callData.
void OvkComplexTwoSliderForm::complexSliderScale1Callback(Widget, XtPointer callData)
{
    scaleMoved(1, callData);
}

void OvkComplexTwoSliderForm::complexSliderScale2Callback(Widget, XtPointer callData)
{
    scaleMoved(2, callData);
}

void OvkComplexTwoSliderForm::GLinputCallback(Widget, XtPointer callData)
{
    auto* cb = static_cast<GLwDrawingAreaCallbackStruct*>(callData);
    // Nothing maps onto the grid before it has dimensions and a size.
    if (!cb || !cb->event || !_nDimensions || !_glxContext || !_glWidth || !_glHeight) return;
    XEvent* event = cb->event;
    // detail is the button number for a press, 1 for motion with button 1 held, and 0 for
    // everything else, releases included.
    int ex = 0, ey = 0, detail = 0;
    switch (event->type) {
    case KeyPress:
    case KeyRelease:
        ex = event->xkey.x;
        ey = event->xkey.y;
        break;
    case ButtonPress:
    case ButtonRelease:
        ex = event->xbutton.x;
        ey = event->xbutton.y;
        if (event->type == ButtonPress) detail = static_cast<int>(event->xbutton.button);
        break;
    case MotionNotify:
        ex = event->xmotion.x;
        ey = event->xmotion.y;
        detail = (event->xmotion.state & Button1Mask) ? 1 : 0;
        break;
    default:
        return;
    }
    bool release = event->type == ButtonRelease;

    // The pointer can leave the area while a button is held, so the result is clamped. In a width
    // of 156 with max 4, x 78 gives 2.0 and x -5 gives 0.
    float gx = std::clamp(static_cast<float>(ex) / _glWidth * _max[0], 0.0f, _max[0]);
    float p1 = gx / _max[0];
    FATAL_ASSERT(p1 >= 0.0 && p1 <= 1.0);
    // The path gets whole grid points, while the position follows the pointer and snaps only on
    // release: with max 4, gx 2.3 gives 0.575 while moving and 0.5 on release.
    float ix = std::round(gx);
    if (release) p1 = ix / _max[0];

    float p2 = 0.0f, iy = 0.0f;
    if (_nDimensions == 1) {
        // p2 stays 0 with one dimension, so clearing the last announced value keeps changed2 false
        // and scale 2 untouched.
        _sliderPositions[3] = 0.0f;
    } else {
        // Window y grows downwards and grid y upwards, hence the flip: y 0 gives _max[1], the
        // bottom edge gives 0.
        float gy = std::clamp((1.0f - static_cast<float>(ey) / _glHeight) * _max[1], 0.0f, _max[1]);
        p2 = _max[1] > 0.0f ? gy / _max[1] : 0.0f;
        FATAL_ASSERT(p2 >= 0.0 && p2 <= 1.0);
        iy = std::round(gy);
        if (release && _max[1] > 0.0f) p2 = iy / _max[1];
    }
    bool changed1 = p1 != _sliderPositions[1];
    bool changed2 = p2 != _sliderPositions[3];
    if (changed1 || changed2) {
        if (changed1) setScale(1, static_cast<int>(p1 * 1000.0f + 0.5f));
        if (changed2) setScale(2, static_cast<int>(p2 * 1000.0f + 0.5f));
        _sliderPositions[0] = p1;
        _sliderPositions[2] = p2;
        // A move along either dimension, or both, is announced once through the first callback,
        // with the complete record.
        announce(complexTwoSlider1Callback);
    }
    // The path gets the event even when the position did not change, as a press or release on the
    // spot still counts for it.
    _path.handleInput(event->type, detail, static_cast<int>(ix), static_cast<int>(iy));
}

// x and y must lie inside the grid, or the assertions stop the program. With max 4, x 3 gives
// position 0.75 and scale value 750. Unlike the scale and pointer handlers, it announces even when
// nothing moved.
void OvkComplexTwoSliderForm::mapXYtoSliderPositions(float x, float y)
{
    float sliderPos1 = _max[0] > 0.0f ? x / _max[0] : 0.0f;
    FATAL_ASSERT(sliderPos1 >= 0.0 && sliderPos1 <= 1.0);
    if (sliderPos1 != _sliderPositions[1]) setScale(1, static_cast<int>(sliderPos1 * 1000.0f));
    float sliderPos2 = y;
    // A second dimension with one point has a maximum of 0, so y is passed on undivided and scale
    // 2 stays where it is.
    if (_dimensions[1] > 1) {
        sliderPos2 = y / _max[1];
        FATAL_ASSERT(sliderPos2 >= 0.0 && sliderPos2 <= 1.0);
        if (sliderPos2 != _sliderPositions[3]) setScale(2, static_cast<int>(sliderPos2 * 1000.0f));
    }
    _sliderPositions[0] = sliderPos1;
    _sliderPositions[2] = sliderPos2;
    announce(complexTwoSlider1Callback);
}

void OvkComplexTwoSliderForm::playButtonCallback(Widget, XtPointer) { _path.play(now()); }

void OvkComplexTwoSliderForm::reverseButtonCallback(Widget, XtPointer) { _path.reverse(now()); }

void OvkComplexTwoSliderForm::stopButtonCallback(Widget, XtPointer) { _path.stop(); }

void OvkComplexTwoSliderForm::fastForwardButtonCallback(Widget, XtPointer) { _path.fastForward(); }

void OvkComplexTwoSliderForm::fastReverseButtonCallback(Widget, XtPointer) { _path.fastReverse(); }

void OvkComplexTwoSliderForm::forwardOneButtonCallback(Widget, XtPointer) { _path.forwardOne(); }

void OvkComplexTwoSliderForm::backOneButtonCallback(Widget, XtPointer) { _path.backOne(); }

// The path is told whether the scale was released or is still being dragged, along with the time
// on the tick clock.
void OvkComplexTwoSliderForm::pathScaleCallback(Widget, XtPointer callData)
{
    auto* cb = static_cast<XmScaleCallbackStruct*>(callData);
    _path.pathScaleMoved(cb->value, cb->reason == XmCR_VALUE_CHANGED, now());
}

void OvkComplexTwoSliderForm::pathWarning(const char* key)
{
    getTheWarningDialog()->post(key, _baseWidget);
}

int OvkComplexTwoSliderForm::pathScaleValue()
{
    int value = 0;
    XmScaleGetValue(_ovkPathScale, &value);
    return value;
}

void OvkComplexTwoSliderForm::setPathScaleValue(int value) { XmScaleSetValue(_ovkPathScale, value); }

void OvkComplexTwoSliderForm::setTransportStopped() { _myAvTransport->setStopState(True, False); }

// Each step of the path goes through the sliders, so callbacks and synchronised forms follow an
// animation as they follow the user.
void OvkComplexTwoSliderForm::followPath(float x, float y) { mapXYtoSliderPositions(x, y); }

void OvkComplexTwoSliderForm::redrawPath() { draw(); }

// A scheduled SoTimerSensor keeps firing until it is unscheduled, so one call starts the ticks and
// one ends them.
void OvkComplexTwoSliderForm::scheduleAnimation(bool on)
{
    if (on) {
        _animateSensor->schedule();
    } else if (_animateSensor->isScheduled()) {
        _animateSensor->unschedule();
    }
}

// Coin wants a plain function, so the form travels in data. The time is read at the call, so a
// late tick still reports the real time.
void OvkComplexTwoSliderForm::animateSensorCB(void* data, SoSensor*)
{
    static_cast<OvkComplexTwoSliderForm*>(data)->animateTick(now());
}
