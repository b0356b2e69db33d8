// The widgets of the two-dimension slider form: the grid's drawing area
// with a scale under it and one beside it, the dimensions' names and value
// lines, a transport panel, the path and speed scales, the data-points
// toggle and the summary legend's row.
#ifndef LIB_OVK_TWOSLIDER_OVKCOMPLEXTWOSLIDERFORMUI_H
#define LIB_OVK_TWOSLIDER_OVKCOMPLEXTWOSLIDERFORMUI_H

#include "Vk/VkComponent.h"

class AvTransport;

//! Widget tree of OvkComplexTwoSliderForm; its operations are empty here.
class OvkComplexTwoSliderFormUI : public VkComponent {
public:
    OvkComplexTwoSliderFormUI(const char* name, Widget parent);
    explicit OvkComplexTwoSliderFormUI(const char* name);
    //! Removes its callbacks from the widgets and deletes the transport panel.
    ~OvkComplexTwoSliderFormUI() override;
    const char* className() override;

    // One operation per toolkit callback (and per transport button).
    virtual void GLdrawCallback(Widget w, XtPointer callData);
    virtual void GLinitCallback(Widget w, XtPointer callData);
    virtual void GLinputCallback(Widget w, XtPointer callData);
    virtual void GLresizeCallback(Widget w, XtPointer callData);
    virtual void backOneButtonCallback(Widget w, XtPointer callData);
    virtual void complexSliderScale1Callback(Widget w, XtPointer callData);
    virtual void complexSliderScale2Callback(Widget w, XtPointer callData);
    virtual void fastForwardButtonCallback(Widget w, XtPointer callData);
    virtual void fastReverseButtonCallback(Widget w, XtPointer callData);
    virtual void forwardOneButtonCallback(Widget w, XtPointer callData);
    virtual void pathScaleCallback(Widget w, XtPointer callData);
    virtual void speedScaleCallback(Widget w, XtPointer callData);
    virtual void playButtonCallback(Widget w, XtPointer callData);
    virtual void reverseButtonCallback(Widget w, XtPointer callData);
    virtual void showDataPointsToggle(Widget w, XtPointer callData);
    virtual void stopButtonCallback(Widget w, XtPointer callData);

    Widget dataPointsToggle() const { return _ovkDataPointsToggle; }  //!< "Show data points"
    Widget valueField(int dimension) const;   //!< "ovkComplexLabel1" or "2"
    Widget nameLabel(int dimension) const;    //!< "ovkScaleLabel1" or "2"
    Widget sliderScale(int dimension) const;  //!< "ovkComplexSliderScale1" or "2"
    Widget pathScale() const { return _ovkPathScale; }    //!< "ovkPathScale"
    Widget speedScale() const { return _ovkSpeedScale; }  //!< "ovkSpeedScale"
    Widget glWidget() const { return _ovkGlwidget; }      //!< "ovkGlwidget"
    Widget legendRow() const { return _ovkSummaryLegendRC; }  //!< "ovkSummaryLegendRC"
    AvTransport* transport() const { return _myAvTransport; }  //!< "MyAvTransport"

protected:
    void create(Widget parent);

    Widget _ovkDataPointsToggle;
    Widget _ovkComplexLabel1;
    Widget _ovkComplexLabel2;
    Widget _ovkAvtransportForm;
    Widget _ovkSummaryLegendRC;
    Widget _ovkScaleLabel1;
    Widget _ovkScaleLabel2;
    Widget _ovkPathScale;
    Widget _ovkSpeedScale;
    Widget _ovkGlwidget;
    Widget _ovkComplexSliderScale1;
    Widget _ovkComplexSliderScale2;
    AvTransport* _myAvTransport;

    static String _defaultOvkComplexTwoSliderFormUIResources[];

private:
    void createDrawingArea();
    void createTransport();
    void removeWidgetCallbacks();

    // Toolkit callbacks: each calls the like-named operation of the form.
    static void GLdrawCallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void GLinitCallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void GLinputCallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void GLresizeCallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void complexSliderScale1CallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void complexSliderScale2CallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void pathScaleCallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void speedScaleCallbackCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void showDataPointsToggleCallback(Widget w, XtPointer clientData, XtPointer callData);

    // The transport's named callbacks: each calls the like-named operation
    // with no widget.
    void backOneButtonCallbackVkCallback(VkCallbackObject*, void*, void* callData);
    void fastForwardButtonCallbackVkCallback(VkCallbackObject*, void*, void* callData);
    void fastReverseButtonCallbackVkCallback(VkCallbackObject*, void*, void* callData);
    void forwardOneButtonCallbackVkCallback(VkCallbackObject*, void*, void* callData);
    void playButtonCallbackVkCallback(VkCallbackObject*, void*, void* callData);
    void reverseButtonCallbackVkCallback(VkCallbackObject*, void*, void* callData);
    void stopButtonCallbackVkCallback(VkCallbackObject*, void*, void* callData);
};

#endif
