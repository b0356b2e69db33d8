/*
 * Shows a legend as the text of a single label, which is the component's base widget; the two-part
 * form joins its strings and hands them to the one-string form.
 */
#include "lib/ovk/legends/OvkLabelLegend.h"

#include <Xm/Label.h>

#include <string>

#include "lib/ovk/misc/OvkLabelString.h"
#include "platform/base/Utf8.h"

OvkLabelLegend::OvkLabelLegend(const char* name, Widget parent) : OvkLabelLegendUI(name, parent) {}

OvkLabelLegend::OvkLabelLegend(const char* name) : OvkLabelLegendUI(name) {}

OvkLabelLegend::~OvkLabelLegend() {}

const char* OvkLabelLegend::className() { return "OvkLabelLegend"; }

void OvkLabelLegend::setLegend(const char* text) { ovkSetLabelString(_baseWidget, text); }

void OvkLabelLegend::setLegend(const char* title, const char* text)
{
    // A null part counts as empty: title "Height" with no text gives "Height: ".
    std::string joined = std::string(title ? title : "") + ": " + (text ? text : "");
    setLegend(utf8Prefix(joined, 1023).c_str());
}

VkComponent* OvkLabelLegend::CreateOvkLabelLegend(const char* name, Widget parent)
{
    return new OvkLabelLegend(name, parent);
}

const OvkInterfaceEntry* OvkLabelLegend::RegisterOvkLabelLegendInterface()
{
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
