// The widgets of the height slider: a vertical scale over a label text, in
// a spring box.
#ifndef LIB_OVK_SLIDER_OVKHEIGHTSLIDERUI_H
#define LIB_OVK_SLIDER_OVKHEIGHTSLIDERUI_H

#include "Vk/VkComponent.h"

class OvkLabelText;

//! Scale "ovkHeightSliderScale" (1 to 100) and label "ovkHeightSliderLabel".
class OvkHeightSliderUI : public VkComponent {
public:
    OvkHeightSliderUI(const char* name, Widget parent);
    explicit OvkHeightSliderUI(const char* name);
    //! Deletes the label text.
    ~OvkHeightSliderUI() override;
    const char* className() override;

    //! The scale is being dragged (empty here).
    virtual void drag(Widget w, XtPointer callData);
    //! The scale was released at a new value (empty here).
    virtual void valueChanged(Widget w, XtPointer callData);

    Widget scaleWidget() const { return _ovkHeightSliderScale; }  //!< the scale
    OvkLabelText* labelText() const { return _ovkHeightSliderLabel; }  //!< the value label

protected:
    void create(Widget parent);

    Widget _ovkHeightSliderScale;
    OvkLabelText* _ovkHeightSliderLabel;

    static String _defaultOvkHeightSliderUIResources[];

private:
    static void dragCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void valueChangedCallback(Widget w, XtPointer clientData, XtPointer callData);
};

#endif
