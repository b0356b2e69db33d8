/*
 * Creates the single label that is a label legend's whole widget tree, and keeps it as the base
 * widget.
 */
#include "lib/ovk/legends/OvkLabelLegendUI.h"

#include <Xm/Label.h>

String OvkLabelLegendUI::_defaultOvkLabelLegendUIResources[] = {
    const_cast<String>("*labelString:   "),
    nullptr,
};

OvkLabelLegendUI::OvkLabelLegendUI(const char* name, Widget parent) : OvkLegend(name)
{
    create(parent);
}

OvkLabelLegendUI::OvkLabelLegendUI(const char* name) : OvkLegend(name) {}

OvkLabelLegendUI::~OvkLabelLegendUI() {}

const char* OvkLabelLegendUI::className() { return "OvkLabelLegendUI"; }

void OvkLabelLegendUI::create(Widget parent)
{
    // Set before the label exists, because it reads its text resource at creation.
    setDefaultResources(parent, _defaultOvkLabelLegendUIResources);
    _baseWidget = XmCreateLabel(parent, _name, nullptr, 0);
    installDestroyHandler();
}
