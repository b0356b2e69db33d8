/*
 * Builds a Motif option menu over a pulldown pane and maps between menu items and the widget Motif
 * records as chosen. The choice is not stored in this class: the set overloads write
 * XmNmenuHistory and getItem reads it back, so picks by the user and by the program are seen
 * alike.
 */
#include "Vk/VkOptionMenu.h"

#include <Xm/RowColumn.h>

#include <cstring>
#include <string>

VkOptionMenu::VkOptionMenu(Widget parent, const char* name, VkMenuDesc* desc,
                           XtPointer clientData)
    : VkMenu(name)
{
    // The pane must exist before entries are added. Called from a constructor, this runs
    // VkOptionMenu's own build even if a subclass overrides it.
    build(parent);
    if (desc) addMenuEntries(desc, clientData);
}

VkOptionMenu::VkOptionMenu(Widget parent, VkMenuDesc* desc, XtPointer clientData)
    : VkOptionMenu(parent, "optionMenu", desc, clientData)
{
}

VkOptionMenu::~VkOptionMenu() { destroyMenuWidget(); }

const char* VkOptionMenu::className() { return "VkOptionMenu"; }

VkMenuItemType VkOptionMenu::menuType() { return OPTION; }

void VkOptionMenu::build(Widget parent)
{
    std::string paneName = std::string(_name) + "Pane";
    _menuWidget = XmCreatePulldownMenu(parent, const_cast<char*>(paneName.c_str()), nullptr, 0);
    trackMenuWidget();
    Arg args[1];
    // The option menu takes its pane at creation, which is why the pane is made first.
    XtSetArg(args[0], XmNsubMenuId, _menuWidget);
    _baseWidget = XmCreateOptionMenu(parent, _name, args, 1);
    XtManageChild(_baseWidget);
    installDestroyHandler();
}

void VkOptionMenu::set(int index) { set((*this)[index]); }

void VkOptionMenu::set(const char* name)
{
    if (!name) return;
    for (VkMenuItem* item : _items) {
        // With duplicate names the first entry wins; an unknown name leaves the choice as it was.
        if (strcmp(item->name(), name) == 0) {
            set(item);
            return;
        }
    }
}

void VkOptionMenu::set(VkMenuItem* item)
{
    // An item without a widget cannot be the menu history, so the call is ignored.
    if (!item || !item->baseWidget() || !_baseWidget) return;
    XtVaSetValues(_baseWidget, XmNmenuHistory, item->baseWidget(), nullptr);
}

int VkOptionMenu::getIndex() { return getItemPosition(getItem()); }

VkMenuItem* VkOptionMenu::getItem()
{
    if (!_baseWidget) return nullptr;
    Widget chosen = nullptr;
    XtVaGetValues(_baseWidget, XmNmenuHistory, &chosen, nullptr);
    for (VkMenuItem* item : _items) {
        if (item->baseWidget() == chosen) return item;
    }
    return nullptr;
}
