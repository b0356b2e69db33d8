// The widget of a label legend: one label named after the component.
#ifndef LIB_OVK_LEGENDS_OVKLABELLEGENDUI_H
#define LIB_OVK_LEGENDS_OVKLABELLEGENDUI_H

#include "lib/ovk/legends/OvkLegend.h"

//! One string label.
class OvkLabelLegendUI : public OvkLegend {
public:
    OvkLabelLegendUI(const char* name, Widget parent);
    explicit OvkLabelLegendUI(const char* name);
    ~OvkLabelLegendUI() override;
    const char* className() override;

protected:
    void create(Widget parent);

    static String _defaultOvkLabelLegendUIResources[];
};

#endif
