// The two-dimension slider form: the user picks a position along one or two
// data dimensions with two scales or on a grid of summary values, draws a
// path on the grid and animates the position along it with a transport
// panel. Every change is announced through "complexOneSlider1Callback"
// (scale 2: "complexOneSlider2Callback") with the position record; with
// synchronisation on, the forms of other processes follow.
//
// Coin must be initialised first (SoXt::init): the animation runs on a
// Coin timer sensor, which the binding drives from the toolkit's loop.
#ifndef LIB_OVK_TWOSLIDER_OVKCOMPLEXTWOSLIDERFORM_H
#define LIB_OVK_TWOSLIDER_OVKCOMPLEXTWOSLIDERFORM_H

#include <GL/glx.h>
#include <Xm/Xm.h>

#include <cstdint>

#include "Vk/VkMsgClient.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderFormUI.h"
#include "lib/ovk/twoslider/OvkSliderPath.h"
#include "lib/ovk/twoslider/OvkSliderPathHost.h"
#include "lib/ovk/twoslider/OvkSummaryData.h"

class OvkColorLegend;
class OvkSyncNotice;
class SoSensor;
class SoTimerSensor;

//! Two-dimension slider form component.
class OvkComplexTwoSliderForm : public OvkComplexTwoSliderFormUI, private OvkSliderPathHost {
public:
    //! Scales at 0, speed 50, summary colours from the resources, no dimensions yet.
    OvkComplexTwoSliderForm(const char* name, Widget parent);
    explicit OvkComplexTwoSliderForm(const char* name);
    //! Also removes the notice actions and stops the timer.
    ~OvkComplexTwoSliderForm() override;
    const char* className() override;

    //! One or two dimensions of sizes[0] (and sizes[1]) grid points.
    void setDimensions(int nDimensions, const int* sizes);
    //! Shows the name of dimension 1 or 2.
    void setDimensionName(int dimensionNum, const char* name);
    //! Shows "name: value", centred; a name too wide loses letters, down to 4.
    void setDimensionValue(int dimensionNum, const char* value);
    //! One value per grid point (point i of dimension 1 and j of dimension
    //! 2 at i x size2 + j), or NULL; the legend shows the title and range.
    void setSummData(const double* values, const char* title);
    //! The summary colours from packed 0xRRGGBB colours.
    void setSummDataColors(int low, int high);
    //! Shows or hides the summary legend.
    void enableLegend(Boolean flag);
    //! Shows or hides the grid's data-point markers.
    void setShowDiscreteDataPoints(Boolean flag);
    //! Turns synchronisation with other processes' forms on or off.
    void enableSyncTerrovSliders(Boolean flag);
    //! Moves the sliders to grid position (x, y) and announces it.
    void mapXYtoSliderPositions(float x, float y);
    //! Stops a running animation, stops synchronising; true.
    Boolean okToQuit() override;
    //! The widgets are gone: no more ticks or notices reach the form.
    void widgetDestroyed() override;
    //! One animation tick at now (microseconds of the monotonic clock);
    //! the form's 0.05 s timer calls it with the time of the call.
    void animateTick(OvkSliderPath::Microseconds now) { _path.tick(now); }

    void GLdrawCallback(Widget w, XtPointer callData) override;
    void GLinitCallback(Widget w, XtPointer callData) override;
    void GLinputCallback(Widget w, XtPointer callData) override;
    void GLresizeCallback(Widget w, XtPointer callData) override;
    void backOneButtonCallback(Widget w, XtPointer callData) override;
    void complexSliderScale1Callback(Widget w, XtPointer callData) override;
    void complexSliderScale2Callback(Widget w, XtPointer callData) override;
    void fastForwardButtonCallback(Widget w, XtPointer callData) override;
    void fastReverseButtonCallback(Widget w, XtPointer callData) override;
    void forwardOneButtonCallback(Widget w, XtPointer callData) override;
    void pathScaleCallback(Widget w, XtPointer callData) override;
    void speedScaleCallback(Widget w, XtPointer callData) override;
    void playButtonCallback(Widget w, XtPointer callData) override;
    void reverseButtonCallback(Widget w, XtPointer callData) override;
    void showDataPointsToggle(Widget w, XtPointer callData) override;
    void stopButtonCallback(Widget w, XtPointer callData) override;

    //! The position record: position 1, last announced 1, position 2, last announced 2.
    const float* positions() const { return _sliderPositions; }
    const OvkSliderPath& path() const { return _path; }          //!< the drawn path
    const OvkSummaryData& summary() const { return _summary; }   //!< values and colours
    OvkColorLegend* legend() const { return _ovkColorLegend; }   //!< "summaryColorLegend"
    Boolean syncEnabled() const { return _syncEnabled; }         //!< synchronising
    uint32_t formId() const { return _formId; }                  //!< tells forms apart
    Boolean showsDataPoints() const { return _showDataPoints; }  //!< markers drawn
    //! Whether the grid can be drawn (dimensions set, drawing area ready).
    bool hasGLContext() const { return _glxContext != nullptr; }

    static VkComponent* CreateOvkComplexTwoSliderForm(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkComplexTwoSliderFormInterface();

    static const char* const complexTwoSlider1Callback;
    static const char* const complexTwoSlider2Callback;

private:
    void construct();
    void readSummaryColor(const char* name, const char* className, const char* badKey,
                          const char* fallbackTemplate, const float fallback[3], bool high);
    void setValueFieldLook();
    void oneDimensionLayout();
    Dimension textWidth(const char* text) const;

    // Drawing (OvkComplexTwoSliderFormDraw.cpp).
    void initGL();
    void draw();
    void compileGridLists();
    void drawGrid();
    void drawDataPoints();
    void drawPath();
    void setPointColor(int index);
    void plus(float x, float y);

    // Input (OvkComplexTwoSliderFormInput.cpp).
    void scaleMoved(int dimension, XtPointer callData);
    void announce(const char* callbackName);
    void setScale(int dimension, int value);
    static OvkSliderPath::Microseconds now();

    // Synchronisation (OvkComplexTwoSliderFormSync.cpp).
    void sendSyncTerrovSlidersNotice(float position1, float position2);
    void sendQueryTerrovSlidersNotice();
    void receiveSyncTerrovSlidersNotice(int argc, VkMsgArg* argv);
    void receiveQueryTerrovSlidersNotice(int argc, VkMsgArg* argv);
    void removeSyncActions();
    OvkSyncNotice ownNotice(float position1, float position2) const;
    static Boolean receiveSyncTerrovSlidersNoticeCB(void* clientData, VkMsgFacilityReason reason,
                                                    VkMsgMessage message, char* op, int argc,
                                                    VkMsgArg* argv);
    static Boolean receiveQueryTerrovSlidersNoticeCB(void* clientData, VkMsgFacilityReason reason,
                                                     VkMsgMessage message, char* op, int argc,
                                                     VkMsgArg* argv);

    // What the path asks of the form.
    void pathWarning(const char* key) override;
    int pathScaleValue() override;
    void setPathScaleValue(int value) override;
    void setTransportStopped() override;
    void followPath(float x, float y) override;
    void redrawPath() override;
    void scheduleAnimation(bool on) override;
    static void animateSensorCB(void* data, SoSensor*);

    float _sliderPositions[4];
    int _nDimensions;
    int _dimensions[2];
    float _max[2];  //!< grid maxima: _dimensions - 1, 0 for an absent second
    char* _dimensionName[2];
    char* _dimensionValue[2];
    XmRenderTable _boldFont;
    Dimension _complexLabelPixelWidth;
    static Dimension _blankWidth;  //!< of one blank in the bold font, measured once

    OvkSummaryData _summary;
    OvkColorLegend* _ovkColorLegend;
    Boolean _legendEnabled;
    Boolean _showDataPoints;
    GLXContext _glxContext;
    Display* _glDisplay;  //!< of the context
    //! Two display lists, the grid and the data points, compiled again
    //! after the summary data or colours change: the frames of an animation
    //! then send only the path.
    GLuint _gridLists;
    bool _gridListsStale;
    Dimension _glWidth, _glHeight;  //!< of the drawing area when the context was made
    float _pathMarkerHalfWidth, _pathMarkerHalfHeight;
    float _dataPointHalfWidth, _dataPointHalfHeight;

    OvkSliderPath _path;
    SoTimerSensor* _animateSensor;

    Boolean _syncEnabled;
    VkMsgClient* _msgClient;
    VkMsgPattern _syncPattern;
    VkMsgPattern _queryPattern;
    int32_t _processId;
    uint32_t _formId;  //!< unique in the process, from 1
};

#endif
