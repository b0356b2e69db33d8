// A title and a row of coloured labels, one per colour of a colour list,
// each labelled with a value, a text or a column entry.
#ifndef LIB_OVK_LEGENDS_OVKCOLORLEGEND_H
#define LIB_OVK_LEGENDS_OVKCOLORLEGEND_H

#include "lib/ovk/legends/OvkColorLegendUI.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"

class CfColorList;
class CfColorValueList;
class DvColumn;

//! Colour legend component. Its entry count is fixed by the first legend set.
class OvkColorLegend : public OvkColorLegendUI {
public:
    OvkColorLegend(const char* name, Widget parent);
    explicit OvkColorLegend(const char* name);
    //! Destroys the entries.
    ~OvkColorLegend() override;
    const char* className() override;

    //! Entry i: value i in the compact double form on colour i, for the
    //! smaller of the two counts.
    void setLegend(const char* title, CfColorList* colors, CfColorValueList* values);
    //! Entry i: texts[i] on colour i, for the smaller of the two counts.
    void setLegend(const char* title, CfColorList* colors, const char* const* texts, unsigned count);
    //! Entry i: item i of column (readable form) on colour i.
    void setLegend(const char* title, CfColorList* colors, DvColumn* column);
    //! The title; new-lines break lines.
    void setTitle(const char* text);

    //! Number of entries (0 before the first legend).
    unsigned numLabels() const { return _nLabels; }
    //! Entry i's label widget (i below numLabels).
    Widget labelWidget(unsigned i) const { return _labels[i]; }

    static VkComponent* CreateOvkColorLegend(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkColorLegendInterface();

private:
    void initLabels(unsigned nLabels);
    void setLabel(unsigned index, const char* text, CfColorList* colors);
    void showLabels();

    Widget* _labels;
    unsigned _nLabels;
};

#endif
