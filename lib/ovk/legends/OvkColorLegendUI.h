// The widgets of a colour legend: a title left of a row of swatches.
#ifndef LIB_OVK_LEGENDS_OVKCOLORLEGENDUI_H
#define LIB_OVK_LEGENDS_OVKCOLORLEGENDUI_H

#include "lib/ovk/legends/OvkLegend.h"

//! Form with the title "ovkColorLegendTitle" and the row "ovkColorLegendRC".
class OvkColorLegendUI : public OvkLegend {
public:
    OvkColorLegendUI(const char* name, Widget parent);
    explicit OvkColorLegendUI(const char* name);
    ~OvkColorLegendUI() override;
    const char* className() override;

    Widget titleWidget() const { return _ovkColorLegendTitle; }  //!< the title label
    Widget rowWidget() const { return _ovkColorLegendRC; }       //!< the swatches' row

protected:
    void create(Widget parent);

    Widget _ovkColorLegendTitle;
    Widget _ovkColorLegendRC;

    static String _defaultOvkColorLegendUIResources[];
};

#endif
