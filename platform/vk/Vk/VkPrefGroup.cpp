/*
 * Treats a list of preference items as one item by passing accept, revert and the changed query on
 * to its members. Building makes a row-column, lets a subclass adjust it through configure, then
 * builds the members inside it in the order added.
 */
#include "Vk/VkPrefGroup.h"

#include <Xm/RowColumn.h>

VkPrefGroup::VkPrefGroup(const char* name, Boolean horizontal)
    : VkPrefItem(name), _horizontal(horizontal)
{
}

const char* VkPrefGroup::className() { return "VkPrefGroup"; }

// Null is ignored. An item added after the group was built gets no widgets from it.
void VkPrefGroup::addItem(VkPrefItem* item)
{
    if (item) _items.push_back(item);
}

Boolean VkPrefGroup::changed()
{
    for (VkPrefItem* i : _items) {
        if (i->changed()) return True;
    }
    return False;
}

void VkPrefGroup::accept()
{
    for (VkPrefItem* i : _items) i->accept();
}

void VkPrefGroup::revert()
{
    for (VkPrefItem* i : _items) i->revert();
}

void VkPrefGroup::configure(Widget) {}

Widget VkPrefGroup::createItem(Widget parent) { return createBox(parent, _name); }

Widget VkPrefGroup::createBox(Widget parent, const char* name)
{
    Widget rc = XtVaCreateWidget(name, xmRowColumnWidgetClass, parent, XmNorientation,
                                 _horizontal ? XmHORIZONTAL : XmVERTICAL, nullptr);
    // Runs before any member exists, so the settings already hold when the children are created.
    configure(rc);
    for (VkPrefItem* i : _items) i->build(rc);
    XtManageChild(rc);
    return rc;
}
