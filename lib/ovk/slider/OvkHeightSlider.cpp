/*
 * Turns the integer position of a scale into a height multiplier and back, and keeps the label in
 * step. User moves enter through drag and valueChanged, which store the multiplier and pass its
 * address to the registered callbacks; setMultiplier goes the other way, from multiplier to scale.
 * The label is drawn from _multiplier, not from the scale.
 */
#include "lib/ovk/slider/OvkHeightSlider.h"

#include <Xm/Scale.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/ovk/selection/OvkLabelText.h"

const char* const OvkHeightSlider::dragCallback = "dragCallback";
const char* const OvkHeightSlider::valueChangedCallback = "valueChangedCallback";

namespace {
// These must agree with the XmNminimum and XmNmaximum given to the scale in
// OvkHeightSliderUI::create.
constexpr int kMinimum = 1;
constexpr int kMaximum = 100;
}  // namespace

OvkHeightSlider::OvkHeightSlider(const char* name, Widget parent)
    : OvkHeightSliderUI(name, parent), _multiplier(1.0f)
{
    updateLabel();
}

OvkHeightSlider::OvkHeightSlider(const char* name) : OvkHeightSliderUI(name), _multiplier(1.0f) {}

OvkHeightSlider::~OvkHeightSlider() {}

const char* OvkHeightSlider::className() { return "OvkHeightSlider"; }

void OvkHeightSlider::setMultiplier(float multiplier)
{
    _multiplier = multiplier;
    // A multiplier beyond the scale's range keeps its value and label; the
    // scale stops at its end.
    double position = std::round(10.0 * std::sqrt(multiplier > 0.0f ? multiplier : 0.0f));
    // Limiting the value before the cast keeps huge numbers out of the int conversion. A
    // multiplier of 2.25 gives 15; 400 gives 200, held to 100; zero, a negative or NaN gives 0,
    // raised to 1.
    int value = std::isfinite(position) ? static_cast<int>(std::fmin(position, kMaximum)) : kMaximum;
    if (value < kMinimum) value = kMinimum;
    XmScaleSetValue(_ovkHeightSliderScale, value);
    updateLabel();
}

// Position 15 gives 1.5 squared, 2.25; the ends 1 and 100 give 0.01 and 100.
float OvkHeightSlider::multiplierOf(XtPointer callData)
{
    int value = static_cast<XmScaleCallbackStruct*>(callData)->value;
    double tenth = value / 10.0;
    return static_cast<float>(tenth * tenth);
}

void OvkHeightSlider::drag(Widget, XtPointer callData)
{
    _multiplier = multiplierOf(callData);
    updateLabel();
    callCallbacks(dragCallback, &_multiplier);
}

void OvkHeightSlider::valueChanged(Widget, XtPointer callData)
{
    _multiplier = multiplierOf(callData);
    callCallbacks(valueChangedCallback, &_multiplier);
    // Drawn after the callbacks, so the label shows whatever _multiplier holds once they have run.
    updateLabel();
}

void OvkHeightSlider::formatMultiplier(float multiplier, char* text, size_t size)
{
    if (multiplier < 10.0f) {
        snprintf(text, size, "%.1f", multiplier);
        return;
    }
    snprintf(text, size, " %2ld", std::lround(multiplier));
    // 100 prints as " 100", four characters; moving strlen bytes from the second one carries the
    // terminating null along and leaves "100". 42 stays " 42".
    if (strlen(text) >= 4) memmove(text, text + 1, strlen(text));
}

void OvkHeightSlider::updateLabel()
{
    char text[32];
    formatMultiplier(_multiplier, text, sizeof text);
    _ovkHeightSliderLabel->setValue(text);
}

VkComponent* OvkHeightSlider::CreateOvkHeightSlider(const char* name, Widget parent)
{
    return new OvkHeightSlider(name, parent);
}

const OvkInterfaceEntry* OvkHeightSlider::RegisterOvkHeightSliderInterface()
{
    // The all-null entry ends the table. It is static, so the returned pointer stays valid and
    // must not be freed.
    static const OvkInterfaceEntry table[] = {
        {"multiplier", "setMultiplier", "Float", {}},
        {"dragCallback", nullptr, "Callback", {}},
        {"valueChangedCallback", nullptr, "Callback", {}},
        {nullptr, nullptr, nullptr, {}},
    };
    return table;
}
