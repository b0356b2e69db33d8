/*
 * Turns mouse drags and wheel input into camera moves. processViewerEvent chooses a mode on a
 * button press, moves the camera by the step since the last position on each motion, and leaves
 * the mode on release. A rotation still moving at release passes to a timer, which repeats the
 * last turn until stopAnimating. A drag raises the interactive count once; endMode lowers it, or
 * stopAnimating if the drag became a spin, so the two must stay paired with startMode.
 */
#include "Inventor/Xt/viewers/SoXtExaminerViewer.h"

#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/sensors/SoTimerSensor.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cmath>

SoXtExaminerViewer::SoXtExaminerViewer(Widget parent, const char* name, SbBool buildInsideParent,
                                       SoXtFullViewer::BuildFlag flag, SoXtViewer::Type type)
    : SoXtFullViewer(parent, name, buildInsideParent, flag, type, FALSE)
{
    setClassName("SoXtExaminerViewer");
    // stopAnimating and isAnimating use the sensor without a null check, so it is made before the
    // widget is built.
    _spinSensor = new SoTimerSensor(spinCB, this);
    _spinSensor->setInterval(1.0 / 60.0);
    // The base was told not to build, so that the widget is built here, where the
    // createViewerButtons override is in effect.
    setBaseWidget(buildWidget(getParentWidget()));
}

SoXtExaminerViewer::~SoXtExaminerViewer()
{
    delete _spinSensor;
}

void SoXtExaminerViewer::createViewerButtons(Widget parent)
{
    SoXtFullViewer::createViewerButtons(parent);
    XmString text = XmStringCreateLocalized(const_cast<char*>("C"));
    Widget camera = XtVaCreateManagedWidget("camera", xmPushButtonWidgetClass, parent,
                                            XmNlabelString, text, nullptr);
    // The widget keeps a copy of the label, so the string is freed here.
    XmStringFree(text);
    XtAddCallback(camera, XmNactivateCallback, cameraButtonCB, this);
    _viewerButtons.push_back(camera);
}

void SoXtExaminerViewer::cameraButtonCB(Widget, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtExaminerViewer*>(client);
    SoCamera* camera = self->getCamera();
    if (!camera)
        return;
    self->setCameraType(camera->isOfType(SoPerspectiveCamera::getClassTypeId())
                            ? SoOrthographicCamera::getClassTypeId()
                            : SoPerspectiveCamera::getClassTypeId());
}

const char* SoXtExaminerViewer::getHelpText() const
{
    return "Examiner viewer\n"
           "Button 1 drag: rotate; a flick keeps spinning.\n"
           "Button 2 drag, or Ctrl+Button 1: pan.\n"
           "Ctrl+Button 2, or Buttons 1+2: dolly.\n"
           "Buttons: P pick mode, V viewing mode, ? help, H home, SH set home,\n"
           "VA view all, S seek, C perspective/orthographic camera.\n"
           "Esc switches between viewing and pick mode.";
}

void SoXtExaminerViewer::setAnimationEnabled(SbBool onOrOff)
{
    _animationEnabled = onOrOff;
    if (!onOrOff)
        stopAnimating();
}

void SoXtExaminerViewer::stopAnimating()
{
    // The drag that led to the spin raised the count. Without this test, a call with no spin
    // running would lower it a second time.
    if (_spinSensor->isScheduled()) {
        _spinSensor->unschedule();
        interactiveCountDec();
    }
}

SbBool SoXtExaminerViewer::isAnimating() const
{
    return _spinSensor->isScheduled();
}

void SoXtExaminerViewer::setViewing(SbBool onOrOff)
{
    // Ends whatever holds the interactive count before viewing stops. At most one call has work to
    // do, because a spin runs with the mode at IDLE.
    if (!onOrOff) {
        stopAnimating();
        endMode();
    }
    SoXtFullViewer::setViewing(onOrOff);
}

// A virtual trackball: the drag turns the scene about the axis
// perpendicular to it in the view plane, half a turn per window size.
SbRotation SoXtExaminerViewer::trackballRotation(const SbVec2s& from, const SbVec2s& to) const
{
    SbVec2s size = getViewportRegion().getViewportSizePixels();
    // The shorter side sets the scale, and the lower bound of 1 keeps the division below defined
    // for an empty viewport.
    float scale = static_cast<float>(std::max<short>(std::min(size[0], size[1]), 1));
    float dx = static_cast<float>(to[0] - from[0]);
    float dy = static_cast<float>(to[1] - from[1]);
    float length = std::sqrt(dx * dx + dy * dy);
    // A drag of no length has no direction to derive an axis from. The identity returned also
    // tells the release code that there is nothing to spin.
    if (length == 0.f || !getCamera())
        return SbRotation::identity();
    // In a 400 by 300 viewport, a drag of 30 pixels to the right gives 30 / 300 of half a turn, 18
    // degrees, about the axis (0, 1, 0), the camera's up direction.
    float angle = length / scale * static_cast<float>(M_PI);
    SbVec3f axis(-dy / length, dx / length, 0.f);
    SbVec3f worldAxis;
    getCamera()->orientation.getValue().multVec(axis, worldAxis);
    // The scene turns with the pointer, so the camera turns the other way.
    return SbRotation(worldAxis, -angle);
}

void SoXtExaminerViewer::startMode(Mode mode, const SbVec2s& position)
{
    // A second button pressed during a drag only changes the mode; the count must not rise again,
    // as one endMode closes the whole drag.
    if (_mode == Mode::IDLE)
        interactiveCountInc();
    _mode = mode;
    _lastPosition = position;
    // Forgets the turn of an earlier drag, so a press and release without motion cannot start a
    // spin.
    _lastRotation = SbRotation::identity();
}

void SoXtExaminerViewer::endMode()
{
    if (_mode == Mode::IDLE)
        return;
    _mode = Mode::IDLE;
    interactiveCountDec();
}

SbBool SoXtExaminerViewer::processViewerEvent(XAnyEvent* any)
{
    XEvent* event = reinterpret_cast<XEvent*>(any);
    SbVec2s windowSize = getViewportRegion().getWindowSize();
    auto position = [&](int x, int y) {
        // X counts rows from the top and Coin from the bottom: in a window 300 high, row 0 becomes
        // 299 and row 299 becomes 0.
        return SbVec2s(static_cast<short>(x), static_cast<short>(windowSize[1] - 1 - y));
    };
    switch (event->type) {
    case ButtonPress: {
        const XButtonEvent& b = event->xbutton;
        SbVec2s pos = position(b.x, b.y);
        // Any button press stops a spin, even one not handled below. It comes before startMode, so
        // the spin's count is returned before the new drag takes its own.
        stopAnimating();
        bool ctrl = (b.state & ControlMask) != 0;
        // X reports wheel steps as presses of buttons 4 and 5. Each is a complete dolly step, so
        // no mode is started.
        if (b.button == Button4 || b.button == Button5) {
            dollyCamera(b.button == Button4 ? -0.1f : 0.1f);
            return TRUE;
        }
        // The state of a press shows the buttons held just before it, so finding the other
        // button's mask here means both are now down.
        if (b.button == Button1)
            startMode((b.state & Button2Mask) ? Mode::DOLLY : ctrl ? Mode::PAN : Mode::ROTATE, pos);
        else if (b.button == Button2)
            startMode((b.state & Button1Mask) || ctrl ? Mode::DOLLY : Mode::PAN, pos);
        else
            return FALSE;
        return TRUE;
    }
    case MotionNotify: {
        if (_mode == Mode::IDLE)
            return FALSE;
        SbVec2s pos = position(event->xmotion.x, event->xmotion.y);
        if (_mode == Mode::ROTATE) {
            _lastRotation = trackballRotation(_lastPosition, pos);
            rotateCamera(_lastRotation);
        } else if (_mode == Mode::PAN) {
            panCamera(_lastPosition, pos);
        } else {
            // Moving up by 20 pixels gives dy = 20 and a dolly of -0.2, the same direction as two
            // steps of button 4.
            float dy = static_cast<float>(pos[1] - _lastPosition[1]);
            dollyCamera(-dy / 100.f);
        }
        _lastPosition = pos;
        _lastMotionTime = event->xmotion.time;
        return TRUE;
    }
    case ButtonRelease: {
        if (_mode == Mode::IDLE)
            return FALSE;
        const XButtonEvent& b = event->xbutton;
        // The state of a release still includes the button being released, so that one is masked
        // out. With both held and button 1 let go, Button2Mask remains and the drag goes on as a
        // pan.
        unsigned int others = (b.state & (Button1Mask | Button2Mask)) &
                              ~(b.button == Button1 ? Button1Mask : Button2Mask);
        if (others) {
            // One of two buttons released: continue with the other one's mode.
            _mode = (others & Button1Mask) ? Mode::ROTATE : Mode::PAN;
            return TRUE;
        }
        // Timed by the server's event clock, so a busy client still sees
        // the gesture the user made (times wrap around at 32 bits).
        unsigned long still = (b.time - _lastMotionTime) & 0xffffffffUL;
        // A pointer at rest for 100 ms or more before the release ends the drag without a spin.
        // With the last motion at 0xfffffff0 and the release at 0x10, the masked difference is 32
        // ms, still a flick.
        bool flick = _mode == Mode::ROTATE && _animationEnabled && still < 100 &&
                     _lastRotation != SbRotation::identity();
        if (flick) {
            // The interaction goes on while spinning; stopAnimating ends it.
            _mode = Mode::IDLE;
            _spinSensor->schedule();
            return TRUE;
        }
        endMode();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void SoXtExaminerViewer::spinCB(void* data, SoSensor*)
{
    auto* self = static_cast<SoXtExaminerViewer*>(data);
    // Each tick repeats the last drag step, so the size of that step sets the speed: 2 degrees at
    // 60 ticks a second make 120 degrees a second.
    self->rotateCamera(self->_lastRotation);
}

void SoXtExaminerViewer::wheelRotation(const SbVec3f& cameraAxis, float& last, float value)
{
    if (SoCamera* camera = getCamera()) {
        SbVec3f axis;
        camera->orientation.getValue().multVec(cameraAxis, axis);
        // Only the change counts, with its sign reversed: a wheel going from 0.5 to 0.7 turns the
        // camera by -0.2 radians about the axis, taken from camera to world space above.
        rotateCamera(SbRotation(axis, last - value));
    }
    // Recorded even without a camera, so that one set later does not jump by the wheel's whole
    // travel.
    last = value;
}

void SoXtExaminerViewer::leftWheelMotion(float value)
{
    // Rotate about the camera's horizontal axis.
    wheelRotation(SbVec3f(1, 0, 0), _lastLeftWheel, value);
}

void SoXtExaminerViewer::bottomWheelMotion(float value)
{
    wheelRotation(SbVec3f(0, 1, 0), _lastBottomWheel, value);
}

void SoXtExaminerViewer::rightWheelMotion(float value)
{
    // Turning the wheel from 1.0 to 1.2 dollies by -0.2, the same sign as an upward drag.
    dollyCamera(_lastRightWheel - value);
    _lastRightWheel = value;
}
