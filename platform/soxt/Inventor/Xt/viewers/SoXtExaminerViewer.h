// The examiner viewer: turns the camera about the scene with a virtual
// trackball (button 1), pans (button 2 or Ctrl+button 1), dollies (Ctrl+
// button 2, buttons 1+2, or the wheel), and can keep spinning after a flick.
#ifndef SOXT_EXAMINER_VIEWER_H
#define SOXT_EXAMINER_VIEWER_H

#include "Inventor/Xt/viewers/SoXtFullViewer.h"

class SoTimerSensor;

class SoXtExaminerViewer : public SoXtFullViewer {
public:
    SoXtExaminerViewer(Widget parent = nullptr, const char* name = nullptr,
                       SbBool buildInsideParent = TRUE,
                       SoXtFullViewer::BuildFlag flag = BUILD_ALL, SoXtViewer::Type type = BROWSER);
    ~SoXtExaminerViewer() override;

    //! Whether a flick keeps the camera spinning.
    void setAnimationEnabled(SbBool onOrOff);
    SbBool isAnimationEnabled() const { return _animationEnabled; }
    //! Stops a spin in progress.
    void stopAnimating();
    SbBool isAnimating() const;
    //! The point of rotation feedback (not drawn here; kept for callers).
    void setFeedbackVisibility(SbBool onOrOff) { _feedback = onOrOff; }
    SbBool isFeedbackVisible() const { return _feedback; }
    void setViewing(SbBool onOrOff) override;

protected:
    SbBool processViewerEvent(XAnyEvent* event) override;
    void createViewerButtons(Widget parent) override;
    void leftWheelMotion(float value) override;
    void bottomWheelMotion(float value) override;
    void rightWheelMotion(float value) override;
    const char* getDefaultWidgetName() const override { return "SoXtExaminerViewer"; }
    const char* getHelpText() const override;

private:
    enum class Mode { IDLE, ROTATE, PAN, DOLLY };
    void startMode(Mode mode, const SbVec2s& position);
    void endMode();
    SbRotation trackballRotation(const SbVec2s& from, const SbVec2s& to) const;
    //! Turns the camera about one of its own axes by a wheel's change since `last`.
    void wheelRotation(const SbVec3f& cameraAxis, float& last, float value);
    static void spinCB(void* data, SoSensor* sensor);
    static void cameraButtonCB(Widget w, XtPointer client, XtPointer call);

    Mode _mode = Mode::IDLE;
    SbVec2s _lastPosition;
    SbBool _animationEnabled = TRUE;
    SbBool _feedback = FALSE;
    SbRotation _lastRotation;
    Time _lastMotionTime = 0;  //!< server time (ms) of the last drag motion
    SoTimerSensor* _spinSensor = nullptr;
    float _lastLeftWheel = 0.f;
    float _lastBottomWheel = 0.f;
    float _lastRightWheel = 0.f;
};

#endif
