// The common base of the colour and label legends.
#ifndef LIB_OVK_LEGENDS_OVKLEGEND_H
#define LIB_OVK_LEGENDS_OVKLEGEND_H

#include "Vk/VkComponent.h"

//! A legend: a component with nothing of its own.
class OvkLegend : public VkComponent {
public:
    explicit OvkLegend(const char* name) : VkComponent(name) {}
    const char* className() override { return "OvkLegend"; }
};

#endif
