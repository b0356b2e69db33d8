// A one-line legend, such as the height encoding of the map.
#ifndef LIB_OVK_LEGENDS_OVKLABELLEGEND_H
#define LIB_OVK_LEGENDS_OVKLABELLEGEND_H

#include "lib/ovk/legends/OvkLabelLegendUI.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"

//! Label legend component.
class OvkLabelLegend : public OvkLabelLegendUI {
public:
    OvkLabelLegend(const char* name, Widget parent);
    explicit OvkLabelLegend(const char* name);
    ~OvkLabelLegend() override;
    const char* className() override;

    //! Shows text; new-lines break lines.
    void setLegend(const char* text);
    //! Shows "title: text" (at most 1023 characters).
    void setLegend(const char* title, const char* text);

    static VkComponent* CreateOvkLabelLegend(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkLabelLegendInterface();
};

#endif
