// A render area that owns the camera and the head light of a scene: the
// scene given by the application sits under the viewer's own root, and the
// viewer adds view all, home positions, seek, still and interactive draw
// styles, buffering types and the viewing mode (input moves the camera
// instead of reaching the scene).
#ifndef SOXT_VIEWER_H
#define SOXT_VIEWER_H

#include "Inventor/Xt/SoXtRenderArea.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoType.h>
#include <Inventor/misc/SoCallbackList.h>

class SoCamera;
class SoDirectionalLight;
class SoFieldSensor;
class SoGroup;
class SoSeparator;
class SoSensor;
class SoTimerSensor;
class SoXtViewer;
class SoXtViewerDrawStyle;

//! Called when an interaction starts or finishes.
typedef void SoXtViewerCB(void* userData, SoXtViewer* viewer);

class SoXtViewer : public SoXtRenderArea {
public:
    //! BROWSER keeps its camera in the viewer's root; EDITOR puts it into the scene.
    enum Type { BROWSER, EDITOR };
    //! How the scene is drawn while still or while the camera moves.
    enum DrawStyle {
        VIEW_AS_IS,
        VIEW_HIDDEN_LINE,
        VIEW_NO_TEXTURE,
        VIEW_LOW_COMPLEXITY,
        VIEW_LINE,
        VIEW_POINT,
        VIEW_BBOX,
        VIEW_LOW_RES_LINE,
        VIEW_LOW_RES_POINT,
        VIEW_SAME_AS_STILL
    };
    enum DrawType { STILL, INTERACTIVE };
    //! Double buffering always, never, or only while the camera moves.
    enum BufferType { BUFFER_SINGLE, BUFFER_DOUBLE, BUFFER_INTERACTIVE };

    ~SoXtViewer() override;

    //! The application's scene, shown under the viewer's root.
    void setSceneGraph(SoNode* newScene) override;
    SoNode* getSceneGraph() override;
    //! The camera the viewer moves (found in the scene or made by the viewer).
    virtual void setCamera(SoCamera* camera);
    SoCamera* getCamera() const { return _camera; }
    //! Replaces the viewer's own camera by one of another type.
    virtual void setCameraType(SoType type);
    SoType getCameraType() const { return _cameraType; }
    //! Moves the camera so the whole scene is in view.
    virtual void viewAll();
    //! Remembers the camera and goes back to it.
    virtual void saveHomePosition();
    virtual void resetToHomePosition();
    //! The head light: a directional light that follows the camera.
    void setHeadlight(SbBool onOrOff);
    SbBool isHeadlight() const;
    SoDirectionalLight* getHeadlight() const { return _headlight; }
    //! Draw style while still or while interacting.
    virtual void setDrawStyle(DrawType type, DrawStyle style);
    DrawStyle getDrawStyle(DrawType type) const;
    //! Buffering type.
    virtual void setBufferingType(BufferType type);
    BufferType getBufferingType() const { return _bufferType; }
    //! Viewing on: input moves the camera; off: input goes to the scene.
    virtual void setViewing(SbBool onOrOff);
    SbBool isViewing() const { return _viewing; }
    //! Whether the viewer shows its own cursor.
    virtual void setCursorEnabled(SbBool onOrOff) { _cursorEnabled = onOrOff; }
    SbBool isCursorEnabled() const { return _cursorEnabled; }
    //! Near and far planes fitted to the scene before each render.
    void setAutoClipping(SbBool onOrOff);
    SbBool isAutoClipping() const { return _autoClipping; }
    //! Time a seek takes to reach its point (0: at once).
    void setSeekTime(float seconds) { _seekTime = seconds; }
    float getSeekTime() const { return _seekTime; }
    //! Seek mode: the next button-1 press picks the point to move towards.
    virtual void setSeekMode(SbBool onOrOff);
    SbBool isSeekMode() const { return _seekMode; }
    //! Moves towards the scene point under a window position; FALSE when nothing is there.
    SbBool seekToPoint(const SbVec2s& mouseLocation);
    //! Interaction start and finish callbacks.
    void addStartCallback(SoXtViewerCB* f, void* userData = nullptr);
    void addFinishCallback(SoXtViewerCB* f, void* userData = nullptr);
    void removeStartCallback(SoXtViewerCB* f, void* userData = nullptr);
    void removeFinishCallback(SoXtViewerCB* f, void* userData = nullptr);
    //! Whether the camera is being moved right now.
    SbBool isInteractive() const { return _interactiveCount > 0; }
    //! The viewer's type.
    Type getType() const { return _type; }

protected:
    SoXtViewer(Widget parent, const char* name, SbBool buildInsideParent, Type type,
               SbBool buildNow);
    //! Handles viewing-mode input; FALSE when the event is not the viewer's.
    virtual SbBool processViewerEvent(XAnyEvent* event) = 0;
    void processEvent(XAnyEvent* event) override;
    void actualRedraw() override;
    //! Starts and ends an interaction (draw style, buffering, callbacks).
    void interactiveCountInc();
    void interactiveCountDec();
    //! Called when viewing mode changes or seek ends, to update cursors and buttons.
    virtual void viewingChanged() {}
    //! Rotates the camera about its focal point.
    void rotateCamera(const SbRotation& rotation);
    //! Moves the camera along its view direction (dolly) by a factor of the focal distance.
    void dollyCamera(float delta);
    //! Pans the camera so the world point under one position goes under another.
    void panCamera(const SbVec2s& from, const SbVec2s& to);
    //! The distance from the camera to the point it turns about.
    float getFocalDistance() const;

private:
    void findOrMakeCamera();
    void removeViewerCamera();
    void adjustClipping();
    static void seekCB(void* data, SoSensor* sensor);

    Type _type;
    SoSeparator* _sceneRoot = nullptr;
    SoNode* _userScene = nullptr;
    SoGroup* _headlightGroup = nullptr;
    SoDirectionalLight* _headlight = nullptr;
    SoXtViewerDrawStyle* _drawStyle = nullptr;
    SoCamera* _camera = nullptr;
    bool _cameraIsOurs = false;
    SoType _cameraType;
    SoNode* _homeCamera = nullptr;
    BufferType _bufferType = BUFFER_DOUBLE;
    DrawStyle _stillStyle = VIEW_AS_IS;
    DrawStyle _interactiveStyle = VIEW_SAME_AS_STILL;
    SbBool _viewing = TRUE;
    SbBool _cursorEnabled = TRUE;
    SbBool _autoClipping = TRUE;
    SbBool _seekMode = FALSE;
    bool _altSwitchBack = false;
    float _seekTime = 2.0f;
    int _interactiveCount = 0;
    SoCallbackList _startCallbacks;
    SoCallbackList _finishCallbacks;
    // Seek animation: camera from/to, start time.
    SoTimerSensor* _seekSensor = nullptr;
    SbTime _seekStart;
    SbVec3f _seekFromPos, _seekToPos;
    SbRotation _seekFromRot, _seekToRot;
    float _seekToFocal = 0.f;
};

#endif
