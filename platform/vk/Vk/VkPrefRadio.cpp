/*
 * Shows a label beside a row-column of toggles that Motif keeps exclusive. createItem makes the
 * outer row and calls the inherited createBox for the choices, which calls back into configure to
 * turn on radio behaviour.
 */
#include "Vk/VkPrefRadio.h"

#include <Xm/Label.h>
#include <Xm/RowColumn.h>

#include "Vk/VkResource.h"

#include "Vk/VkPrefToggle.h"

VkPrefRadio::VkPrefRadio(const char* name, Boolean horizontal) : VkPrefGroup(name, horizontal) {}

const char* VkPrefRadio::className() { return "VkPrefRadio"; }

void VkPrefRadio::addItem(VkPrefToggle* toggle) { VkPrefGroup::addItem(toggle); }

Widget VkPrefRadio::createItem(Widget parent)
{
    Widget row = XtVaCreateWidget(_name, xmRowColumnWidgetClass, parent, XmNorientation,
                                  XmHORIZONTAL, nullptr);
    // The row must exist first, because the resource is looked up along its widget path. A string
    // result points at the database's own text, so it is not freed.
    auto* given = static_cast<char*>(
        VkGetResource(row, XmNlabelString, XmCLabelString, XmRString, nullptr));
    XmString s = XmStringCreateLocalized(given ? given : _label);
    XtVaCreateManagedWidget("label", xmLabelWidgetClass, row, XmNlabelString, s, nullptr);
    XmStringFree(s);
    createBox(row, "choices");
    XtManageChild(row);
    return row;
}

void VkPrefRadio::configure(Widget rowColumn)
{
    // XmNradioAlwaysOne keeps the user from switching off the chosen toggle by clicking it again.
    XtVaSetValues(rowColumn, XmNradioBehavior, True, XmNradioAlwaysOne, True, nullptr);
}
