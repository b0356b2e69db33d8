/*
 * Creates the form of a colour legend, with a title label at the left and a horizontal row column
 * filling the rest. Only the containers are made here; the row starts empty and derived classes
 * put the swatches in it.
 */
#include "lib/ovk/legends/OvkColorLegendUI.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>

#include "lib/ovk/misc/OvkArgs.h"

String OvkColorLegendUI::_defaultOvkColorLegendUIResources[] = {
    const_cast<String>("*ovkColorLegendTitle.labelString:     "),
    nullptr,
};

OvkColorLegendUI::OvkColorLegendUI(const char* name, Widget parent)
    : OvkLegend(name), _ovkColorLegendTitle(nullptr), _ovkColorLegendRC(nullptr)
{
    create(parent);
}

// Title and row stay null until create is called.
OvkColorLegendUI::OvkColorLegendUI(const char* name)
    : OvkLegend(name), _ovkColorLegendTitle(nullptr), _ovkColorLegendRC(nullptr)
{
}

OvkColorLegendUI::~OvkColorLegendUI() {}

const char* OvkColorLegendUI::className() { return "OvkColorLegendUI"; }

void OvkColorLegendUI::create(Widget parent)
{
    // Must come first, as the label reads its default text while being created.
    setDefaultResources(parent, _defaultOvkColorLegendUIResources);
    OvkArgs form;
    form.add(XmNresizePolicy, XmRESIZE_GROW);
    _baseWidget = XmCreateForm(parent, _name, form.list(), form.count());

    // The title and the row take the size of their texts: a fixed
    // 100 x 40 title cut longer titles at the left.
    OvkArgs title;
    title.add(XmNtopAttachment, XmATTACH_FORM)
        .add(XmNbottomAttachment, XmATTACH_FORM)
        .add(XmNleftAttachment, XmATTACH_FORM);
    _ovkColorLegendTitle = XmCreateLabel(_baseWidget, const_cast<char*>("ovkColorLegendTitle"),
                                         title.list(), title.count());
    XtManageChild(_ovkColorLegendTitle);

    OvkArgs row;
    // The row's left edge hangs on the title, so the title has to exist by now, and a longer title
    // pushes the row to the right.
    row.add(XmNorientation, XmHORIZONTAL)
        .add(XmNtopAttachment, XmATTACH_FORM)
        .add(XmNbottomAttachment, XmATTACH_FORM)
        .add(XmNrightAttachment, XmATTACH_FORM)
        .add(XmNleftAttachment, XmATTACH_WIDGET)
        .addPointer(XmNleftWidget, _ovkColorLegendTitle);
    _ovkColorLegendRC = XmCreateRowColumn(_baseWidget, const_cast<char*>("ovkColorLegendRC"),
                                          row.list(), row.count());
    XtManageChild(_ovkColorLegendRC);
    // Needs _baseWidget, which is set above.
    installDestroyHandler();
}
