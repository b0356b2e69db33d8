// The small vertical scale beside the map that exaggerates or flattens the
// blocks' heights: the multiplier is (scale value / 10) squared, shown
// under the scale and reported while dragging and on release.
#ifndef LIB_OVK_SLIDER_OVKHEIGHTSLIDER_H
#define LIB_OVK_SLIDER_OVKHEIGHTSLIDER_H

#include "lib/ovk/misc/OvkInterfaceEntry.h"
#include "lib/ovk/slider/OvkHeightSliderUI.h"

//! Height slider component.
class OvkHeightSlider : public OvkHeightSliderUI {
public:
    //! Builds the slider at multiplier 1.0.
    OvkHeightSlider(const char* name, Widget parent);
    explicit OvkHeightSlider(const char* name);
    ~OvkHeightSlider() override;
    const char* className() override;

    //! Keeps the multiplier and shows it; the scale goes to
    //! round(10 x sqrt(multiplier)), held inside its range. Fires nothing.
    void setMultiplier(float multiplier);
    //! The current multiplier.
    float multiplier() const { return _multiplier; }

    //! Fires "dragCallback" with a pointer to the new multiplier (a float).
    void drag(Widget w, XtPointer callData) override;
    //! Fires "valueChangedCallback" with a pointer to the new multiplier.
    void valueChanged(Widget w, XtPointer callData) override;

    //! The label's text for a multiplier: "%.1f" below 10, else the
    //! rounded value after one blank, dropped from 100 on.
    static void formatMultiplier(float multiplier, char* text, size_t size);

    static VkComponent* CreateOvkHeightSlider(const char* name, Widget parent);
    //! The interface table: "multiplier", "dragCallback", "valueChangedCallback".
    static const OvkInterfaceEntry* RegisterOvkHeightSliderInterface();

    static const char* const dragCallback;
    static const char* const valueChangedCallback;

private:
    void updateLabel();
    static float multiplierOf(XtPointer callData);

    float _multiplier;
};

#endif
