/*
 * Gives the base class's read-only text field the look of a bold label and sets its width and
 * text.
 */
#include "lib/ovk/selection/OvkLabelText.h"

#include <Xm/TextF.h>

#include "lib/ovk/misc/OvkLook.h"

OvkLabelText::OvkLabelText(const char* name, Widget parent) : OvkLabelTextUI(name, parent)
{
    // The base constructor has already made the field, which this call needs.
    ovkImpersonateLabels(_baseWidget, True);
}

OvkLabelText::OvkLabelText(const char* name) : OvkLabelTextUI(name) {}

OvkLabelText::~OvkLabelText() {}

const char* OvkLabelText::className() { return "OvkLabelText"; }

void OvkLabelText::setColumns(int count)
{
    // The columns resource is a short, so count must fit in one.
    XtVaSetValues(_baseWidget, XmNcolumns, static_cast<short>(count), nullptr);
}

void OvkLabelText::setValue(const char* text)
{
    XmTextFieldSetString(_baseWidget, const_cast<char*>(text ? text : ""));
}

VkComponent* OvkLabelText::CreateOvkLabelText(const char* name, Widget parent)
{
    return new OvkLabelText(name, parent);
}

const OvkInterfaceEntry* OvkLabelText::RegisterOvkLabelTextInterface()
{
    // Static, so the returned pointer stays valid; the all-null row marks the end.
    static const OvkInterfaceEntry table[] = {
        {"value", "setValue", "String", {}},
        {"columns", "setColumns", "Int", {}},
        {nullptr, nullptr, nullptr, {}},
    };
    return table;
}
