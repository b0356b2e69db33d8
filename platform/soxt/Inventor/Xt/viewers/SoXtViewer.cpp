/*
 * Keeps a private scene root with draw style, headlight, camera and the user's scene, and moves
 * the camera for its subclasses. setSceneGraph finds or makes the camera, and the rotate, dolly,
 * pan and seek methods edit its fields. A counter of running interactions selects draw style and
 * buffering and fires the start and finish callbacks at its outer edges. processEvent routes each
 * X event to the application, the mode keys, seek, the scene or the subclass, and actualRedraw
 * fits the clipping planes before rendering.
 */
#include "Inventor/Xt/viewers/SoXtViewer.h"

#include "Inventor/Xt/viewers/SoXtViewerDrawStyle.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoTimerSensor.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <cmath>

// The child order of the root matters, since Inventor state flows from left to right: draw style
// first, then the headlight, with camera and scene added later by setSceneGraph.
SoXtViewer::SoXtViewer(Widget parent, const char* name, SbBool buildInsideParent, Type type,
                       SbBool buildNow)
    : SoXtRenderArea(parent, name, buildInsideParent, TRUE, TRUE, buildNow),
      _type(type),
      _cameraType(SoPerspectiveCamera::getClassTypeId())
{
    setClassName("SoXtViewer");
    _drawStyle = new SoXtViewerDrawStyle;
    _sceneRoot = new SoSeparator;
    _sceneRoot->ref();
    _sceneRoot->setName("viewerRoot");
    _sceneRoot->addChild(_drawStyle->getRoot());
    // Before any camera the modelview is the identity, so a light pointing
    // down -Z there is a head light in eye space.
    _headlightGroup = new SoGroup;
    _headlight = new SoDirectionalLight;
    _headlight->direction.setValue(0, 0, -1);
    _headlightGroup->addChild(_headlight);
    _sceneRoot->addChild(_headlightGroup);
    _seekSensor = new SoTimerSensor(seekCB, this);
    _seekSensor->setInterval(1.0 / 30.0);
    // The qualified call hands the private root to the render area. This class's own setSceneGraph
    // would treat it as the user's scene instead.
    SoXtRenderArea::setSceneGraph(_sceneRoot);
}

SoXtViewer::~SoXtViewer()
{
    // Deleted first so that seekCB cannot run on a half-destroyed viewer. The camera is removed
    // next, while both the root and the user's scene are still there to be searched.
    delete _seekSensor;
    if (_homeCamera)
        _homeCamera->unref();
    removeViewerCamera();
    if (_userScene)
        _userScene->unref();
    _sceneRoot->unref();
    delete _drawStyle;
}

// Passing the current scene again changes nothing, so the camera and home position stay as they
// are. Null leaves the viewer with neither scene nor camera.
void SoXtViewer::setSceneGraph(SoNode* newScene)
{
    if (newScene == _userScene)
        return;
    // Must come before the old scene is released, because an editor's camera sits inside that
    // scene.
    removeViewerCamera();
    if (_userScene) {
        int i = _sceneRoot->findChild(_userScene);
        if (i >= 0)
            _sceneRoot->removeChild(i);
        _userScene->unref();
    }
    _userScene = newScene;
    // A camera found in the old scene is not ours, so removeViewerCamera leaves the pointer set;
    // it must not outlive that scene.
    _camera = nullptr;
    if (_userScene) {
        _userScene->ref();
        _sceneRoot->addChild(_userScene);
        findOrMakeCamera();
    }
    scheduleRedraw();
}

// Returns the node given by the user, not the private root that is actually rendered.
SoNode* SoXtViewer::getSceneGraph()
{
    return _userScene;
}

// Uses the first camera in the scene if there is one, and otherwise creates one of _cameraType.
// Needs a non-null _userScene. _cameraIsOurs records the outcome and later decides whether the
// viewer may remove or replace the camera.
void SoXtViewer::findOrMakeCamera()
{
    SoSearchAction search;
    search.setType(SoCamera::getClassTypeId());
    search.setInterest(SoSearchAction::FIRST);
    search.apply(_userScene);
    if (search.getPath()) {
        _camera = static_cast<SoCamera*>(search.getPath()->getTail());
        _cameraIsOurs = false;
        saveHomePosition();
        return;
    }
    _camera = static_cast<SoCamera*>(_cameraType.createInstance());
    _camera->ref();
    _cameraIsOurs = true;
    // An editor puts the camera inside the user's scene, as first child so that it affects
    // everything after it. In other cases, or when the scene is not a group, it goes into the
    // private root just before the scene and the user's graph stays unchanged.
    if (_type == EDITOR && _userScene->isOfType(SoGroup::getClassTypeId()))
        static_cast<SoGroup*>(_userScene)->insertChild(_camera, 0);
    else
        _sceneRoot->insertChild(_camera, _sceneRoot->findChild(_userScene));
    // Framing comes first, so that the saved home position shows the whole scene.
    viewAll();
    saveHomePosition();
}

// Leaves a camera that came from the scene or from setCamera alone. Our own may be under the
// private root or inside the user's group, so both are searched, and the final unref balances the
// ref taken when it was created.
void SoXtViewer::removeViewerCamera()
{
    if (!_camera || !_cameraIsOurs)
        return;
    int i = _sceneRoot->findChild(_camera);
    if (i >= 0) {
        _sceneRoot->removeChild(i);
    } else if (_userScene && _userScene->isOfType(SoGroup::getClassTypeId())) {
        auto* group = static_cast<SoGroup*>(_userScene);
        int j = group->findChild(_camera);
        if (j >= 0)
            group->removeChild(j);
    }
    _camera->unref();
    _camera = nullptr;
    _cameraIsOurs = false;
}

// The new camera is neither referenced nor added to a graph here, so the caller keeps it alive and
// in the scene. Null is accepted, and the camera methods then do nothing.
void SoXtViewer::setCamera(SoCamera* camera)
{
    if (camera == _camera)
        return;
    removeViewerCamera();
    _camera = camera;
    _cameraIsOurs = false;
    scheduleRedraw();
}

// Types that are not cameras or cannot be instantiated are ignored. A valid type is remembered for
// the next camera made, but only a camera owned by the viewer is swapped right away.
void SoXtViewer::setCameraType(SoType type)
{
    if (!type.isDerivedFrom(SoCamera::getClassTypeId()) || !type.canCreateInstance())
        return;
    _cameraType = type;
    if (!_camera || !_cameraIsOurs || _camera->getTypeId() == type)
        return;
    auto* fresh = static_cast<SoCamera*>(type.createInstance());
    fresh->ref();
    fresh->position = _camera->position.getValue();
    fresh->orientation = _camera->orientation.getValue();
    fresh->nearDistance = _camera->nearDistance.getValue();
    fresh->farDistance = _camera->farDistance.getValue();
    fresh->focalDistance = _camera->focalDistance.getValue();
    fresh->aspectRatio = _camera->aspectRatio.getValue();
    // Keep the visible height at the focal point.
    float focal = _camera->focalDistance.getValue();
    if (type.isDerivedFrom(SoOrthographicCamera::getClassTypeId()) &&
        _camera->isOfType(SoPerspectiveCamera::getClassTypeId())) {
        float angle = static_cast<SoPerspectiveCamera*>(_camera)->heightAngle.getValue();
        // Example: a height angle of 0.785 at focal distance 10 gives 2 * 10 * tan(0.393), about
        // 8.28. The other branch turns 8.28 back into 0.785, so switching to and fro keeps the
        // view size.
        static_cast<SoOrthographicCamera*>(fresh)->height = 2.f * focal * std::tan(angle / 2.f);
    } else if (type.isDerivedFrom(SoPerspectiveCamera::getClassTypeId()) &&
               _camera->isOfType(SoOrthographicCamera::getClassTypeId())) {
        float height = static_cast<SoOrthographicCamera*>(_camera)->height.getValue();
        static_cast<SoPerspectiveCamera*>(fresh)->heightAngle = 2.f * std::atan2(height / 2.f, focal);
    }
    SoGroup* parent = _sceneRoot;
    int i = _sceneRoot->findChild(_camera);
    if (i < 0 && _userScene && _userScene->isOfType(SoGroup::getClassTypeId())) {
        parent = static_cast<SoGroup*>(_userScene);
        i = parent->findChild(_camera);
    }
    // Replacing at the same index keeps the camera ahead of the geometry it has to affect. The old
    // one is released only afterwards, since its fields and position in the graph were needed
    // until here.
    if (i >= 0)
        parent->replaceChild(i, fresh);
    _camera->unref();
    _camera = fresh;
    scheduleRedraw();
}

void SoXtViewer::viewAll()
{
    if (!_camera || !_userScene)
        return;
    _camera->viewAll(_userScene, getViewportRegion());
}

// Stores a copy, so later camera moves leave the home position untouched.
void SoXtViewer::saveHomePosition()
{
    if (!_camera)
        return;
    if (_homeCamera)
        _homeCamera->unref();
    _homeCamera = _camera->copy();
    _homeCamera->ref();
}

void SoXtViewer::resetToHomePosition()
{
    // Field values can only be copied between cameras of the same class. After a change of camera
    // type this does nothing until a new home position is saved.
    if (!_camera || !_homeCamera || _homeCamera->getTypeId() != _camera->getTypeId())
        return;
    // Copies the fields into the existing node, so the camera keeps its place in the graph.
    _camera->copyFieldValues(_homeCamera);
}

void SoXtViewer::setHeadlight(SbBool onOrOff)
{
    _headlight->on = onOrOff;
}

SbBool SoXtViewer::isHeadlight() const
{
    return _headlight->on.getValue();
}

// VIEW_SAME_AS_STILL has a meaning only for the interactive style and is refused for the still
// one.
void SoXtViewer::setDrawStyle(DrawType type, DrawStyle style)
{
    if (type == STILL) {
        if (style == VIEW_SAME_AS_STILL)
            return;
        _stillStyle = style;
    } else {
        _interactiveStyle = style;
    }
    // The style in force now is applied again, so changing the still style during a drag with its
    // own interactive style does not show until the drag ends.
    bool interacting = _interactiveCount > 0 && _interactiveStyle != VIEW_SAME_AS_STILL;
    _drawStyle->apply(interacting ? _interactiveStyle : _stillStyle);
}

SoXtViewer::DrawStyle SoXtViewer::getDrawStyle(DrawType type) const
{
    return type == STILL ? _stillStyle : _interactiveStyle;
}

// With BUFFER_INTERACTIVE double buffering is on only while an interaction runs; the counter
// methods below switch it at the start and end.
void SoXtViewer::setBufferingType(BufferType type)
{
    _bufferType = type;
    if (type == BUFFER_SINGLE)
        setDoubleBuffer(FALSE);
    else if (type == BUFFER_DOUBLE)
        setDoubleBuffer(TRUE);
    else
        setDoubleBuffer(_interactiveCount > 0);
}

// The value is normalised so that it compares reliably, and viewingChanged is called only on a
// real change.
void SoXtViewer::setViewing(SbBool onOrOff)
{
    onOrOff = onOrOff ? TRUE : FALSE;
    if (onOrOff == _viewing)
        return;
    _viewing = onOrOff;
    viewingChanged();
}

void SoXtViewer::setAutoClipping(SbBool onOrOff)
{
    _autoClipping = onOrOff;
    scheduleRedraw();
}

// The list passes the viewer as the second argument, as given to invokeCallbacks. Removing a
// callback takes the same function and userData pair that was added.
void SoXtViewer::addStartCallback(SoXtViewerCB* f, void* userData)
{
    _startCallbacks.addCallback(reinterpret_cast<SoCallbackListCB*>(f), userData);
}

void SoXtViewer::addFinishCallback(SoXtViewerCB* f, void* userData)
{
    _finishCallbacks.addCallback(reinterpret_cast<SoCallbackListCB*>(f), userData);
}

void SoXtViewer::removeStartCallback(SoXtViewerCB* f, void* userData)
{
    _startCallbacks.removeCallback(reinterpret_cast<SoCallbackListCB*>(f), userData);
}

void SoXtViewer::removeFinishCallback(SoXtViewerCB* f, void* userData)
{
    _finishCallbacks.removeCallback(reinterpret_cast<SoCallbackListCB*>(f), userData);
}

// Interactions can overlap, such as a wheel drag during a seek: the count goes 1, 2, 1, 0. Only
// the step from 0 to 1 switches buffering and style and tells the listeners, and each call needs a
// matching interactiveCountDec.
void SoXtViewer::interactiveCountInc()
{
    if (++_interactiveCount != 1)
        return;
    if (_bufferType == BUFFER_INTERACTIVE)
        setDoubleBuffer(TRUE);
    if (_interactiveStyle != VIEW_SAME_AS_STILL && _interactiveStyle != _stillStyle)
        _drawStyle->apply(_interactiveStyle);
    _startCallbacks.invokeCallbacks(this);
}

// Reverses interactiveCountInc when the last interaction ends. A call with the count already at
// zero is ignored, so it cannot go negative.
void SoXtViewer::interactiveCountDec()
{
    if (_interactiveCount <= 0 || --_interactiveCount != 0)
        return;
    if (_bufferType == BUFFER_INTERACTIVE)
        setDoubleBuffer(FALSE);
    if (_interactiveStyle != VIEW_SAME_AS_STILL && _interactiveStyle != _stillStyle)
        _drawStyle->apply(_stillStyle);
    _finishCallbacks.invokeCallbacks(this);
}

// Without a camera it returns 1 rather than 0.
float SoXtViewer::getFocalDistance() const
{
    return _camera ? _camera->focalDistance.getValue() : 1.f;
}

void SoXtViewer::rotateCamera(const SbRotation& rotation)
{
    if (!_camera)
        return;
    // Turn about the focal point: keep it fixed while the orientation changes.
    SbRotation orientation = _camera->orientation.getValue();
    SbVec3f dir;
    orientation.multVec(SbVec3f(0, 0, -1), dir);
    SbVec3f focal = _camera->position.getValue() + dir * getFocalDistance();
    // Inventor applies the left factor first, so the new rotation acts in world space after the
    // current orientation.
    SbRotation turned = orientation * rotation;
    turned.multVec(SbVec3f(0, 0, -1), dir);
    _camera->orientation = turned;
    // Example: from (0, 0, 10) with focal distance 10, a turn of 90 degrees about +Y makes the
    // view direction (-1, 0, 0). The camera moves to (10, 0, 0) and still faces the origin.
    _camera->position = focal - dir * getFocalDistance();
}

// The step is exponential, so equal wheel turns scale by equal factors: delta 1 doubles the
// distance and -1 halves it.
void SoXtViewer::dollyCamera(float delta)
{
    if (!_camera)
        return;
    // Moving an orthographic camera along its axis does not change the size of the picture, so the
    // view height is scaled instead.
    if (_camera->isOfType(SoOrthographicCamera::getClassTypeId())) {
        auto* ortho = static_cast<SoOrthographicCamera*>(_camera);
        ortho->height = ortho->height.getValue() * std::pow(2.f, delta);
        return;
    }
    SbVec3f dir;
    _camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), dir);
    float focal = getFocalDistance();
    // The lower bound keeps the focal distance above zero, where further scaling would have no
    // effect.
    float newFocal = std::max(focal * std::pow(2.f, delta), 1e-4f);
    // Moves by the change in distance, so the focal point stays put: going from 8 to 4 advances
    // the camera by 4.
    _camera->position = _camera->position.getValue() + dir * (focal - newFocal);
    _camera->focalDistance = newFocal;
}

// Takes pixel positions with the origin at the lower left. Both are projected onto the focal plane
// and the camera moves by the opposite of their difference, so a point on that plane follows the
// pointer exactly, while nearer and farther ones do so only roughly.
void SoXtViewer::panCamera(const SbVec2s& from, const SbVec2s& to)
{
    if (!_camera)
        return;
    const SbViewportRegion& vp = getViewportRegion();
    SbViewVolume volume = _camera->getViewVolume(vp.getViewportAspectRatio());
    SbVec2s size = vp.getViewportSizePixels();
    // Guards the divisions by width and height in project.
    if (size[0] <= 0 || size[1] <= 0)
        return;
    // Plane through the focal point facing the camera.
    SbVec3f dir;
    _camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), dir);
    SbPlane plane(-dir, _camera->position.getValue() + dir * getFocalDistance());
    auto project = [&](const SbVec2s& p) {
        SbLine line;
        volume.projectPointToLine(SbVec2f(p[0] / float(size[0]), p[1] / float(size[1])), line);
        SbVec3f hit;
        plane.intersect(line, hit);
        return hit;
    };
    SbVec3f a = project(from);
    SbVec3f b = project(to);
    _camera->position = _camera->position.getValue() - (b - a);
}

// Turning it on only arms the next button-1 click. Turning it off during a flight stops the camera
// where it is and gives back the count taken by seekToPoint.
void SoXtViewer::setSeekMode(SbBool onOrOff)
{
    if (!onOrOff && _seekSensor->isScheduled()) {
        _seekSensor->unschedule();
        interactiveCountDec();
    }
    _seekMode = onOrOff;
    viewingChanged();
}

// Expects pixels from the lower left. Returns FALSE when there is no camera or scene, or when
// nothing is hit, and a miss also leaves seek mode.
SbBool SoXtViewer::seekToPoint(const SbVec2s& mouseLocation)
{
    if (!_camera || !_userScene)
        return FALSE;
    SoRayPickAction pick(getViewportRegion());
    pick.setPoint(mouseLocation);
    pick.setRadius(1);
    // The private root is picked, not the user's scene, because the ray needs the camera and that
    // may lie outside the user's graph.
    pick.apply(_sceneRoot);
    const SoPickedPoint* pp = pick.getPickedPoint();
    if (!pp) {
        setSeekMode(FALSE);
        return FALSE;
    }
    SbVec3f point = pp->getPoint();
    SbVec3f position = _camera->position.getValue();
    float distance = (point - position).length();
    _seekFromPos = position;
    _seekFromRot = _camera->orientation.getValue();
    SbVec3f oldDir;
    _seekFromRot.multVec(SbVec3f(0, 0, -1), oldDir);
    SbVec3f newDir = point - position;
    newDir.normalize();
    // The second rotation carries the old view direction straight onto the new one, so the camera
    // turns towards the point without an extra roll.
    _seekToRot = _seekFromRot * SbRotation(oldDir, newDir);
    // Half way towards the point, looking at it.
    _seekToFocal = distance * 0.5f;
    // A hit 10 units away gives a focal distance of 5, and the camera stops 5 units before the
    // point.
    _seekToPos = point - newDir * _seekToFocal;
    // A seek time of zero or less jumps at once. The animated path can therefore divide by
    // _seekTime.
    if (_seekTime <= 0.f) {
        _camera->orientation = _seekToRot;
        _camera->position = _seekToPos;
        _camera->focalDistance = _seekToFocal;
        setSeekMode(FALSE);
        return TRUE;
    }
    // Paired with the decrement in seekCB when the flight ends, or in setSeekMode when it is
    // cancelled.
    interactiveCountInc();
    _seekStart = SbTime::getTimeOfDay();
    _seekSensor->schedule();
    return TRUE;
}

void SoXtViewer::seekCB(void* data, SoSensor*)
{
    auto* self = static_cast<SoXtViewer*>(data);
    if (!self->_camera)
        return;
    // Progress comes from the clock, not from counted ticks, so slow frames make the flight
    // coarser but not longer.
    float t = static_cast<float>((SbTime::getTimeOfDay() - self->_seekStart).getValue() / self->_seekTime);
    t = std::min(std::max(t, 0.f), 1.f);
    // Ease in and out.
    float s = 0.5f - 0.5f * std::cos(t * static_cast<float>(M_PI));
    // A quarter of the time gives s of about 0.15 and half the time gives 0.5, so the motion
    // starts and ends gently.
    self->_camera->position = self->_seekFromPos + (self->_seekToPos - self->_seekFromPos) * s;
    self->_camera->orientation = SbRotation::slerp(self->_seekFromRot, self->_seekToRot, s);
    if (t >= 1.f) {
        // The focal distance is left at its old value during the flight and set with the last
        // step.
        self->_camera->focalDistance = self->_seekToFocal;
        // Unscheduled before the count drops, because a finish callback may call
        // setSeekMode(FALSE), which would decrement again if the sensor were still scheduled.
        self->_seekSensor->unschedule();
        self->interactiveCountDec();
        self->_seekMode = FALSE;
        self->viewingChanged();
    }
}

// The order of the tests is the priority: application callback, Escape and Alt, seek click, then
// the scene in pick mode or the subclass in viewing mode.
void SoXtViewer::processEvent(XAnyEvent* event)
{
    if (invokeAppCB(event))
        return;
    XEvent* ev = reinterpret_cast<XEvent*>(event);
    if (ev->type == KeyPress || ev->type == KeyRelease) {
        // Index 0 gives the unshifted key, so Shift does not change which key is matched.
        KeySym sym = XLookupKeysym(&ev->xkey, 0);
        bool alt = sym == XK_Alt_L || sym == XK_Alt_R;
        if (ev->type == KeyPress) {
            if (sym == XK_Escape) {
                setViewing(!isViewing());
                return;
            }
            // Holding Alt views for a moment from pick mode.
            if (alt && !isViewing() && !(ev->xkey.state & (Button1Mask | Button2Mask))) {
                // Remembers that Alt switched viewing on, so releasing Alt returns to pick mode
                // only in that case. With button 1 or 2 held the switch is skipped, which keeps a
                // drag in the scene going.
                _altSwitchBack = true;
                setViewing(TRUE);
                return;
            }
        } else if (alt && _altSwitchBack) {
            _altSwitchBack = false;
            setViewing(FALSE);
            return;
        }
    }
    // Comes before the viewing test, so a seek click works in pick mode too and does not reach the
    // scene.
    if (_seekMode && ev->type == ButtonPress && ev->xbutton.button == Button1) {
        SbVec2s size = getViewportRegion().getWindowSize();
        // X counts rows from the top and Inventor from the bottom: in a window 400 high, row 0
        // becomes 399.
        seekToPoint(SbVec2s(static_cast<short>(ev->xbutton.x),
                            static_cast<short>(size[1] - 1 - ev->xbutton.y)));
        return;
    }
    if (!_viewing) {
        sendSoEvent(translateEvent(event));
        return;
    }
    // The subclass sees the event first, and the keys below apply only when it returns false.
    if (processViewerEvent(event) || ev->type != KeyPress || !_camera)
        return;
    // Keys common to every viewer while viewing.
    KeySym sym = XLookupKeysym(&ev->xkey, 0);
    SbVec2s size = getViewportRegion().getViewportSizePixels();
    // The arrow keys pan by a tenth of the viewport from its centre: at 500 pixels wide, Left
    // drags from 250 to 200 and the scene moves left.
    SbVec2s centre(static_cast<short>(size[0] / 2), static_cast<short>(size[1] / 2));
    short dx = static_cast<short>(size[0] / 10), dy = static_cast<short>(size[1] / 10);
    switch (sym) {
    case XK_Home: resetToHomePosition(); break;
    case XK_s: setSeekMode(!isSeekMode()); break;
    case XK_Left: panCamera(centre, SbVec2s(static_cast<short>(centre[0] - dx), centre[1])); break;
    case XK_Right: panCamera(centre, SbVec2s(static_cast<short>(centre[0] + dx), centre[1])); break;
    case XK_Up: panCamera(centre, SbVec2s(centre[0], static_cast<short>(centre[1] + dy))); break;
    case XK_Down: panCamera(centre, SbVec2s(centre[0], static_cast<short>(centre[1] - dy))); break;
    default: break;
    }
}

// Sets the near and far planes from the depth of the scene's bounding box along the view
// direction. An empty scene, or one wholly behind the camera, leaves the planes as they were.
void SoXtViewer::adjustClipping()
{
    if (!_autoClipping || !_camera || !_userScene)
        return;
    SoGetBoundingBoxAction bbox(getViewportRegion());
    bbox.apply(_userScene);
    SbXfBox3f box = bbox.getXfBoundingBox();
    if (box.isEmpty())
        return;
    SbVec3f dir;
    _camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), dir);
    SbVec3f position = _camera->position.getValue();
    SbBox3f world = box.project();
    SbVec3f lo = world.getMin(), hi = world.getMax();
    float nearest = 1e30f, farthest = -1e30f;
    for (int i = 0; i < 8; i++) {
        // The three bits of i pick minimum or maximum per axis, so 5 means high x, low y, high z
        // and all eight corners are covered.
        SbVec3f corner((i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]);
        float d = (corner - position).dot(dir);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    if (farthest <= 0.f)
        return;
    float range = farthest - nearest;
    farthest += range * 0.01f + 1e-3f;
    // Corners from 5 to 15 give planes at 4.9 and about 15.1. With the camera inside the box,
    // depths from -3 to 7 would put the near plane behind it, so it is held at a thousandth of the
    // far one, about 0.007.
    nearest = std::max(nearest - range * 0.01f, farthest * 0.001f);
    // The render in progress must not schedule another one.
    SbBool notify = _camera->enableNotify(FALSE);
    _camera->nearDistance = nearest;
    _camera->farDistance = farthest;
    _camera->enableNotify(notify);
}

void SoXtViewer::actualRedraw()
{
    // Done on each redraw and before any drawing, so the planes fit the scene and camera as they
    // are now.
    adjustClipping();
    bool interacting = _interactiveCount > 0 && _interactiveStyle != VIEW_SAME_AS_STILL;
    // Chooses the style in force by the same rule as setDrawStyle; only hidden line needs more
    // than one pass.
    if ((interacting ? _interactiveStyle : _stillStyle) != VIEW_HIDDEN_LINE) {
        SoXtRenderArea::actualRedraw();
        return;
    }
    // Faces in the background colour hide the lines behind them.
    _drawStyle->setHiddenLinePass(1, getBackgroundColor());
    SoXtRenderArea::actualRedraw();
    // The pass must be switched between the two renderings, since the second relies on the depths
    // left by the faces of the first.
    _drawStyle->setHiddenLinePass(2, getBackgroundColor());
    renderScene(FALSE, FALSE);
}
