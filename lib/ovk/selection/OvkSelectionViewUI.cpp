/*
 * Builds a spring box holding a title label and two read-only text fields, stacked vertically. One
 * constructor builds the widgets at once through create; the other leaves the pointers null, so a
 * subclass can call create itself. Nothing here fills the fields; the accessors hand out their
 * widgets.
 */
#include "lib/ovk/selection/OvkSelectionViewUI.h"

#include <Xm/Label.h>
#include <Xm/TextF.h>

#include "Vk/VkResource.h"
#include "Vr/VrSpringBox.h"
#include "lib/ovk/misc/OvkArgs.h"

String OvkSelectionViewUI::_defaultOvkSelectionViewUIResources[] = {
    const_cast<String>("*ovkSelectionLabel.labelString:  selectionLabel"),
    nullptr,
};

OvkSelectionViewUI::OvkSelectionViewUI(const char* name, Widget parent)
    : VkComponent(name), _selectionLabel(nullptr), _selectionName(nullptr), _selectionValue(nullptr)
{
    create(parent);
}

OvkSelectionViewUI::OvkSelectionViewUI(const char* name)
    : VkComponent(name), _selectionLabel(nullptr), _selectionName(nullptr), _selectionValue(nullptr)
{
}

OvkSelectionViewUI::~OvkSelectionViewUI() {}

const char* OvkSelectionViewUI::className() { return "OvkSelectionViewUI"; }

void OvkSelectionViewUI::create(Widget parent)
{
    // Widgets read their resources when they are created, so the default label text has to be
    // registered before the box and its children exist.
    setDefaultResources(parent, _defaultOvkSelectionViewUIResources);
    OvkArgs box;
    box.add(XmNorientation, XmVERTICAL).add(XmNminSpacing, 0);
    _baseWidget = VrCreateSpringBox(parent, _name, box.list(), box.count());

    OvkArgs title;
    title.add(XmNalignment, XmALIGNMENT_BEGINNING)
        .add(XmNleftSpring, 0)
        .add(XmNrightSpring, 0)
        .add(XmNtopSpring, 50)
        .add(XmNbottomSpring, 0)
        .add(XmNverticalSpring, 0)
        .add(XmNhorizontalSpring, 100);
    _selectionLabel = XmCreateLabel(_baseWidget, const_cast<char*>("ovkSelectionLabel"),
                                    title.list(), title.count());
    XtManageChild(_selectionLabel);

    // The converted pixel comes back in the pointer itself, hence the cast. The lookup goes
    // through the box and so must follow its creation; "Black" is the fallback.
    Pixel readOnly = reinterpret_cast<Pixel>(VkGetResource(
        _baseWidget, "readOnlyBackground", "ReadOnlyBackground", XmRPixel, "Black"));
    _selectionName = createField("ovkSelectionName", readOnly);
    _selectionValue = createField("ovkSelectionValue", readOnly);
    installDestroyHandler();
}

// Turning off XmNeditable stops typing only; the program can still set the text. XmCreateTextField
// returns an unmanaged widget, which stays invisible until XtManageChild.
Widget OvkSelectionViewUI::createField(const char* name, Pixel background)
{
    OvkArgs field;
    field.add(XmNeditable, False)
        .add(XmNbackground, static_cast<XtArgVal>(background))
        .add(XmNleftSpring, 0)
        .add(XmNrightSpring, 0)
        .add(XmNtopSpring, 0)
        .add(XmNbottomSpring, 0)
        .add(XmNverticalSpring, 0)
        .add(XmNhorizontalSpring, 100);
    Widget w = XmCreateTextField(_baseWidget, const_cast<char*>(name), field.list(), field.count());
    XtManageChild(w);
    return w;
}
