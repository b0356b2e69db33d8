/*
 * Creates one text field, read-only to the user, as the component's base widget.
 */
#include "lib/ovk/selection/OvkLabelTextUI.h"

#include <Xm/TextF.h>

String OvkLabelTextUI::_defaultOvkLabelTextUIResources[] = {nullptr};

OvkLabelTextUI::OvkLabelTextUI(const char* name, Widget parent) : VkComponent(name)
{
    create(parent);
}

OvkLabelTextUI::OvkLabelTextUI(const char* name) : VkComponent(name) {}

OvkLabelTextUI::~OvkLabelTextUI() {}

const char* OvkLabelTextUI::className() { return "OvkLabelTextUI"; }

void OvkLabelTextUI::create(Widget parent)
{
    setDefaultResources(parent, _defaultOvkLabelTextUIResources);
    Arg args[1];
    // This bars typing only; the program can still set the text, as OvkLabelText::setValue does.
    XtSetArg(args[0], XmNeditable, False);
    _baseWidget = XmCreateTextField(parent, _name, args, 1);
    installDestroyHandler();
}
