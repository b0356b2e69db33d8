/*
 * Keeps an ordered list of menu items that the menu owns, and works both before and after the
 * widgets exist. Items added early just wait in _items; once _menuWidget is set, add builds each
 * new one at once. Ownership is tied in both directions: the menu deletes its items, and an item
 * deleted by itself leaves the list of its _parentMenu. The menu widget may also be destroyed from
 * the Xt side, which a destroy callback records by clearing _menuWidget.
 */
#include "Vk/VkMenu.h"

#include <Xm/Xm.h>

#include <cstring>

#include "Vk/VkMenuAction.h"
#include "Vk/VkMenuLabel.h"
#include "Vk/VkMenuSeparator.h"
#include "Vk/VkMenuToggle.h"
#include "Vk/VkRadioSubMenu.h"
#include "Vk/VkSubMenu.h"

VkMenu::VkMenu(const char* name) : VkMenuItem(name), _menuWidget(nullptr) {}

VkMenu::~VkMenu()
{
    // Each item is taken off the list and loses its parent before it is deleted, so its destructor
    // does not reach back into a list that is being emptied.
    while (!_items.empty()) {
        VkMenuItem* item = _items.back();
        _items.pop_back();
        item->_parentMenu = nullptr;
        delete item;
    }
}

const char* VkMenu::className() { return "VkMenu"; }

// Takes ownership of item and returns it, or NULL for NULL. In a menu of three, position 1 inserts
// before the second item, while 3, -1 or anything else out of range appends.
VkMenuItem* VkMenu::add(VkMenuItem* item, int position)
{
    if (!item) return nullptr;
    item->_parentMenu = this;
    item->setPosition(position);
    if (position >= 0 && position < numItems()) {
        _items.insert(_items.begin() + position, item);
    } else {
        // An appended item records -1 in place of the position asked for, and this must happen
        // before build below.
        item->setPosition(-1);
        _items.push_back(item);
    }
    if (_menuWidget) item->build(_menuWidget);
    return item;
}

VkMenuAction* VkMenu::addAction(const char* name, XtCallbackProc func, XtPointer clientData,
                                int position)
{
    // The cast holds because add returns the very pointer it was given.
    return static_cast<VkMenuAction*>(add(new VkMenuAction(name, func, clientData), position));
}

VkMenuToggle* VkMenu::addToggle(const char* name, XtCallbackProc func, XtPointer clientData,
                                int state, int position)
{
    return static_cast<VkMenuToggle*>(add(new VkMenuToggle(name, func, clientData, state), position));
}

VkMenuSeparator* VkMenu::addSeparator(const char* name, int position)
{
    return static_cast<VkMenuSeparator*>(add(new VkMenuSeparator(name ? name : "separator"), position));
}

VkMenuLabel* VkMenu::addLabel(const char* name, int position)
{
    return static_cast<VkMenuLabel*>(add(new VkMenuLabel(name), position));
}

VkSubMenu* VkMenu::addSubmenu(const char* name, int position)
{
    return static_cast<VkSubMenu*>(add(new VkSubMenu(name), position));
}

VkRadioSubMenu* VkMenu::addRadioSubmenu(const char* name, int position)
{
    return static_cast<VkRadioSubMenu*>(add(new VkRadioSubMenu(name), position));
}

// Walks the table up to its END record, so a table without one would be read past its end. A null
// table adds nothing.
void VkMenu::addMenuEntries(VkMenuDesc* desc, XtPointer clientData)
{
    for (VkMenuDesc* d = desc; d && d->menuType != END; ++d) {
        // An entry's own client data wins over the default. Submenus below are handed the caller's
        // default, not the data of their own entry.
        XtPointer data = d->clientData ? d->clientData : clientData;
        switch (d->menuType) {
        case ACTION:
        case CONFIRMFIRSTACTION:
            addAction(d->name, d->callback, data);
            break;
        case TOGGLE:
            addToggle(d->name, d->callback, data);
            break;
        case LABEL:
            addLabel(d->name);
            break;
        case SEPARATOR:
            addSeparator(d->name ? d->name : "separator");
            break;
        case SUBMENU:
            // The submenu joins this menu before it is filled, so its parent is already set when
            // its entries arrive.
            addSubmenu(d->name)->addMenuEntries(d->submenu, clientData);
            break;
        case RADIOSUBMENU:
            addRadioSubmenu(d->name)->addMenuEntries(d->submenu, clientData);
            break;
        default:
            break;
        }
    }
}

// Looks at direct items only, and removes the first match.
bool VkMenu::removeItem(const char* name)
{
    for (VkMenuItem* item : _items) {
        if (name && strcmp(item->name(), name) == 0) {
            delete item;  // its destructor takes it out of _items
            // Returning at once matters: the deletion changed _items, and the loop's iterator is
            // no longer valid.
            return true;
        }
    }
    return false;
}

// Direct items are checked before any submenu is entered, so an item "open" here is found ahead of
// an "open" in an earlier submenu. After that, submenus are searched in order, each to its full
// depth.
VkMenuItem* VkMenu::findNamedItem(const char* name)
{
    if (!name) return nullptr;
    for (VkMenuItem* item : _items) {
        if (strcmp(item->name(), name) == 0) return item;
    }
    for (VkMenuItem* item : _items) {
        if (VkMenu* sub = dynamic_cast<VkMenu*>(item)) {
            if (VkMenuItem* found = sub->findNamedItem(name)) return found;
        }
    }
    return nullptr;
}

// An index outside the list gives NULL.
VkMenuItem* VkMenu::operator[](int index) const
{
    return index >= 0 && index < numItems() ? _items[static_cast<size_t>(index)] : nullptr;
}

// Counts the place in the current list, which can differ from the position given to add. The
// result is -1 when the item is not directly in this menu.
int VkMenu::getItemPosition(VkMenuItem* item) const
{
    for (int i = 0; i < numItems(); ++i) {
        if (_items[static_cast<size_t>(i)] == item) return i;
    }
    return -1;
}

// Takes the item off the list without deleting it; an item not listed is ignored.
void VkMenu::forgetItem(VkMenuItem* item)
{
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        if (*it == item) {
            _items.erase(it);
            return;
        }
    }
}

// To be called once _menuWidget is set, as it does nothing before that.
void VkMenu::trackMenuWidget()
{
    if (_menuWidget) XtAddCallback(_menuWidget, XmNdestroyCallback, menuWidgetDestroyed, this);
}

void VkMenu::destroyMenuWidget()
{
    // A menu widget that is also the base widget is left alone here.
    if (!_menuWidget || _menuWidget == _baseWidget) return;
    // Xt may put off the actual destruction until the current event is done, when this object
    // could be gone, so the callback is removed first.
    XtRemoveCallback(_menuWidget, XmNdestroyCallback, menuWidgetDestroyed, this);
    XtDestroyWidget(_menuWidget);
    _menuWidget = nullptr;
}

void VkMenu::menuWidgetDestroyed(Widget, XtPointer clientData, XtPointer)
{
    static_cast<VkMenu*>(clientData)->_menuWidget = nullptr;
}
