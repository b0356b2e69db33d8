/*
 * Gives media views a stored zoom, starting at 1.0, and empty answers to notices that a view may
 * ignore.
 */
#include "kinetrope/view/VkMediaPreview.h"

VkMediaPreview::VkMediaPreview(const char* name) : VkComponent(name), _zoom(1.0) {}

VkMediaPreview::~VkMediaPreview() = default;

const char* VkMediaPreview::className() { return "VkMediaPreview"; }

void VkMediaPreview::show() { VkComponent::show(); }

void VkMediaPreview::hide() { VkComponent::hide(); }

void VkMediaPreview::getZoomBounds(double* minimum, double* maximum)
{
    *minimum = 1.0;
    *maximum = 1.0;
}

void VkMediaPreview::setZoom(double zoom)
{
    // The bounds come from a virtual call, so a derived view's range applies. A zoom outside them
    // is ignored, not clamped: with the bounds given here, 1.5 leaves the old value.
    double minimum = 0, maximum = 0;
    getZoomBounds(&minimum, &maximum);
    if (zoom >= minimum && zoom <= maximum) _zoom = zoom;
}

double VkMediaPreview::getZoom() { return _zoom; }

void VkMediaPreview::newSelection_CB(VkCallbackObject*, void*, void*) {}

void VkMediaPreview::newSpeed_CB(VkCallbackObject*, void*, void*) {}

void VkMediaPreview::resize(Widget, XtPointer) {}
