// What the path and its animation ask of the form that owns them: the
// widgets they move, the warnings they post and the timer that drives them.
// Calls come only from OvkSliderPath, on the toolkit's thread.
#ifndef LIB_OVK_TWOSLIDER_OVKSLIDERPATHHOST_H
#define LIB_OVK_TWOSLIDER_OVKSLIDERPATHHOST_H

//! The owner of an OvkSliderPath.
class OvkSliderPathHost {
public:
    virtual ~OvkSliderPathHost() = default;

    //! Posts the warning whose text is the resource key's.
    virtual void pathWarning(const char* key) = 0;
    //! The path scale's value (0 to 1000).
    virtual int pathScaleValue() = 0;
    //! Moves the path scale without calling its callbacks.
    virtual void setPathScaleValue(int value) = 0;
    //! Presses the transport's stop button without calling its callbacks.
    virtual void setTransportStopped() = 0;
    //! Moves the sliders to a grid position and announces it.
    virtual void followPath(float x, float y) = 0;
    //! Draws the grid and the path again.
    virtual void redrawPath() = 0;
    //! Starts (true) or stops the animation's 0.05 s timer.
    virtual void scheduleAnimation(bool on) = 0;
};

#endif
