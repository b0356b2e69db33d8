/*
 * Fills a row of labels with texts on the colours of a colour list. The three setLegend forms
 * differ only in where the texts come from: each sets the title, takes the smaller of the two
 * counts, and passes through initLabels, setLabel for each entry, and showLabels. The label array
 * is allocated by the first legend and reused by later ones, which must have the same number of
 * entries.
 */
#include "lib/ovk/legends/OvkColorLegend.h"

#include <Xm/Label.h>

#include <algorithm>
#include <string>

#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/ovk/misc/OvkLabelString.h"
#include "platform/base/FatalAssert.h"

OvkColorLegend::OvkColorLegend(const char* name, Widget parent)
    : OvkColorLegendUI(name, parent), _labels(nullptr), _nLabels(0)
{
}

OvkColorLegend::OvkColorLegend(const char* name) : OvkColorLegendUI(name), _labels(nullptr), _nLabels(0) {}

OvkColorLegend::~OvkColorLegend()
{
    // Without a base widget the labels are not touched and only the array is freed.
    if (_baseWidget && _labels) {
        for (unsigned i = 0; i < _nLabels; ++i) {
            if (_labels[i]) XtDestroyWidget(_labels[i]);
        }
    }
    delete[] _labels;
}

const char* OvkColorLegend::className() { return "OvkColorLegend"; }

void OvkColorLegend::setTitle(const char* text) { ovkSetLabelString(_ovkColorLegendTitle, text); }

void OvkColorLegend::setLegend(const char* title, CfColorList* colors, CfColorValueList* values)
{
    setTitle(title);
    // Extra colours or values are ignored: 8 colours and 5 values give 5 entries.
    unsigned n = std::min(colors->getNumColors(), values->getNumValues());
    initLabels(n);
    // Created on first use and shared by all legends; the reference taken here is not given back,
    // so the type stays alive between calls.
    static DvDoubleType* doubleType = [] {
        DvDoubleType* t = new DvDoubleType;
        t->ref();
        return t;
    }();
    for (unsigned i = 0; i < n; ++i) {
        double value = 0.0;
        unsigned colorIndex = 0;  // the legend shows colour i whatever the pair says
        values->getValue(i, value, colorIndex);
        std::string text = doubleType->stringValue(&value, DV_STRING_COMPACT, nullptr);
        setLabel(i, text.c_str(), colors);
    }
    showLabels();
}

void OvkColorLegend::setLegend(const char* title, CfColorList* colors, const char* const* texts,
                               unsigned count)
{
    setTitle(title);
    unsigned n = std::min(colors->getNumColors(), count);
    initLabels(n);
    for (unsigned i = 0; i < n; ++i) setLabel(i, texts[i], colors);
    showLabels();
}

void OvkColorLegend::setLegend(const char* title, CfColorList* colors, DvColumn* column)
{
    DvDataType* columnType = column->type();
    // Checked before the title or any label changes.
    FATAL_ASSERT(columnType->supportsStringValue());
    setTitle(title);
    unsigned n = std::min(colors->getNumColors(), column->nItems());
    initLabels(n);
    for (unsigned i = 0; i < n; ++i) {
        std::string text = columnType->stringValue(column->datap(i), DV_STRING_READABLE, nullptr);
        setLabel(i, text.c_str(), colors);
    }
    showLabels();
}

void OvkColorLegend::initLabels(unsigned nLabels)
{
    // Only the first call allocates, and it fixes the count. After a legend of 5 entries, one of 6
    // or 4 stops at the assertion below.
    if (!_labels) {
        // The trailing parentheses set each slot to null, which setLabel reads as "not created
        // yet".
        _labels = new Widget[nLabels ? nLabels : 1]();
        _nLabels = nLabels;
    }
    FATAL_ASSERT(nLabels == _nLabels);
}

void OvkColorLegend::setLabel(unsigned index, const char* text, CfColorList* colors)
{
    FATAL_ASSERT(_labels);
    FATAL_ASSERT(index < _nLabels);
    if (!(index < colors->getNumColors())) FATAL_ASSERT_TEXT("index < colorList->nColors()");
    Widget& label = _labels[index];
    // Created once, then recoloured and relabelled by later legends.
    if (!label) label = XmCreateLabel(_ovkColorLegendRC, const_cast<char*>("colorLegendLabel"), nullptr, 0);

    unsigned long background = 0, foreground = 0;
    if (colors->getColorAndForeground(index, background, foreground)) {
        ovkSetLabelString(label, text);
        // Shadows and highlight take the background colour too, so the swatch looks flat.
        XtVaSetValues(label, XmNbackground, background, XmNforeground, foreground,
                      XmNtopShadowColor, background, XmNbottomShadowColor, background,
                      XmNhighlightColor, background, nullptr);
        return;
    }
    // The colour could not be had: the text in brackets, in the row's colours.
    std::string bracketed = std::string("[") + (text ? text : "") + "]";
    ovkSetLabelString(label, bracketed.c_str());
    Pixel rowBackground = 0, rowForeground = 0, top = 0, bottom = 0, highlight = 0;
    // A reused label may still carry the colours of an earlier legend, so all five are copied from
    // the row instead of being left alone.
    XtVaGetValues(_ovkColorLegendRC, XmNbackground, &rowBackground, XmNforeground, &rowForeground,
                  XmNtopShadowColor, &top, XmNbottomShadowColor, &bottom, XmNhighlightColor,
                  &highlight, nullptr);
    XtVaSetValues(label, XmNbackground, rowBackground, XmNforeground, rowForeground,
                  XmNtopShadowColor, top, XmNbottomShadowColor, bottom, XmNhighlightColor,
                  highlight, nullptr);
}

void OvkColorLegend::showLabels()
{
    FATAL_ASSERT(_labels);
    // Managing the labels in one call lets the row lay itself out once instead of once per label.
    if (_nLabels) XtManageChildren(_labels, _nLabels);
}

VkComponent* OvkColorLegend::CreateOvkColorLegend(const char* name, Widget parent)
{
    return new OvkColorLegend(name, parent);
}

const OvkInterfaceEntry* OvkColorLegend::RegisterOvkColorLegendInterface()
{
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
