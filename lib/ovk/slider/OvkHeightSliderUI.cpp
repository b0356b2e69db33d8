/*
 * Builds a vertical scale above a value label and routes the scale's Xt callbacks to two virtual
 * methods. Xt calls the static functions with the object as client data, and these call drag or
 * valueChanged, which do nothing until a subclass overrides them. The callbacks are added at the
 * end of create and removed in the destructor, because they hold a raw pointer to this object.
 */
#include "lib/ovk/slider/OvkHeightSliderUI.h"

#include <Xm/Scale.h>

#include "Vk/VkGuard.h"
#include "Vr/VrSpringBox.h"
#include "lib/ovk/misc/OvkArgs.h"
#include "lib/ovk/selection/OvkLabelText.h"

String OvkHeightSliderUI::_defaultOvkHeightSliderUIResources[] = {nullptr};

OvkHeightSliderUI::OvkHeightSliderUI(const char* name, Widget parent)
    : VkComponent(name), _ovkHeightSliderScale(nullptr), _ovkHeightSliderLabel(nullptr)
{
    create(parent);
}

OvkHeightSliderUI::OvkHeightSliderUI(const char* name)
    : VkComponent(name), _ovkHeightSliderScale(nullptr), _ovkHeightSliderLabel(nullptr)
{
}

OvkHeightSliderUI::~OvkHeightSliderUI()
{
    // XtRemoveCallback matches both the function and the client data, so these arguments must
    // equal those used in create. A callback left on a living scale would call into a deleted
    // object.
    if (_baseWidget && _ovkHeightSliderScale) {
        XtRemoveCallback(_ovkHeightSliderScale, XmNdragCallback, dragCallback, this);
        XtRemoveCallback(_ovkHeightSliderScale, XmNvalueChangedCallback, valueChangedCallback, this);
    }
    delete _ovkHeightSliderLabel;
}

const char* OvkHeightSliderUI::className() { return "OvkHeightSliderUI"; }

void OvkHeightSliderUI::drag(Widget, XtPointer) {}

void OvkHeightSliderUI::valueChanged(Widget, XtPointer) {}

void OvkHeightSliderUI::create(Widget parent)
{
    setDefaultResources(parent, _defaultOvkHeightSliderUIResources);
    OvkArgs box;
    box.add(XmNorientation, XmVERTICAL).add(XmNminSpacing, 2);
    _baseWidget = VrCreateSpringBox(parent, _name, box.list(), box.count());

    OvkArgs scale;
    // Value 10 is multiplier 1.0, since (10 / 10) squared is 1, and so agrees with the label's
    // first text. The scale's own number display is off because it would show the raw position
    // instead of the multiplier.
    scale.add(XmNorientation, XmVERTICAL)
        .add(XmNminimum, 1)
        .add(XmNmaximum, 100)
        .add(XmNvalue, 10)
        .add(XmNshowValue, False)
        .add(XmNscaleWidth, 20)
        .add(XmNscaleHeight, 130)
        .add(XmNleftSpring, 50)
        .add(XmNrightSpring, 50)
        .add(XmNtopSpring, 0)
        .add(XmNbottomSpring, 0)
        .add(XmNverticalSpring, 100)
        .add(XmNhorizontalSpring, 0);
    _ovkHeightSliderScale = XmCreateScale(_baseWidget, const_cast<char*>("ovkHeightSliderScale"),
                                          scale.list(), scale.count());
    XtManageChild(_ovkHeightSliderScale);

    _ovkHeightSliderLabel = new OvkLabelText("ovkHeightSliderLabel", _baseWidget);
    // Three columns fit the texts "1.0", " 42" and "100" that the slider's formatting produces.
    _ovkHeightSliderLabel->setColumns(3);
    _ovkHeightSliderLabel->setValue("1.0");
    // The label text is a component that makes its own widget, so its spring constraints are set
    // afterwards on its base widget.
    XtVaSetValues(_ovkHeightSliderLabel->baseWidget(), XmNleftSpring, 50, XmNrightSpring, 50,
                  XmNtopSpring, -1, XmNbottomSpring, -1, XmNverticalSpring, -1,
                  XmNhorizontalSpring, -1, nullptr);
    _ovkHeightSliderLabel->show();

    XtAddCallback(_ovkHeightSliderScale, XmNdragCallback, dragCallback, this);
    XtAddCallback(_ovkHeightSliderScale, XmNvalueChangedCallback, valueChangedCallback, this);
    installDestroyHandler();
}

// The client data was stored as an OvkHeightSliderUI pointer, so it must be cast back to exactly
// that type. The virtual call then reaches the subclass.
void OvkHeightSliderUI::dragCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkHeightSliderUI*>(clientData);
    vkGuard("OvkHeightSlider", [&] { self->drag(w, callData); });
}

void OvkHeightSliderUI::valueChangedCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkHeightSliderUI*>(clientData);
    vkGuard("OvkHeightSlider", [&] { self->valueChanged(w, callData); });
}
