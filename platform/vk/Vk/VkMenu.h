// A menu: an ordered list of entries inside one Motif row column.
#ifndef VK_VKMENU_H
#define VK_VKMENU_H

#include <vector>

#include "Vk/VkMenuItem.h"

class VkMenuAction;
class VkMenuToggle;
class VkMenuSeparator;
class VkMenuLabel;
class VkSubMenu;
class VkRadioSubMenu;

//! Base of menu bars, pull-down panes and option menus; owns its entries.
class VkMenu : public VkMenuItem {
public:
    explicit VkMenu(const char* name);
    ~VkMenu() override;

    const char* className() override;
    //! The row column that holds the entries.
    virtual Widget menuWidget() const { return _menuWidget; }

    //! Appends (position -1) or inserts an action.
    VkMenuAction* addAction(const char* name, XtCallbackProc func = nullptr,
                            XtPointer clientData = nullptr, int position = -1);
    //! Appends or inserts a toggle; state -1 or 0 starts unset, 1 set.
    VkMenuToggle* addToggle(const char* name, XtCallbackProc func = nullptr,
                            XtPointer clientData = nullptr, int state = -1, int position = -1);
    //! Appends or inserts a separator.
    VkMenuSeparator* addSeparator(const char* name = "separator", int position = -1);
    //! Appends or inserts a label.
    VkMenuLabel* addLabel(const char* name, int position = -1);
    //! Appends or inserts a cascading submenu.
    VkSubMenu* addSubmenu(const char* name, int position = -1);
    //! Appends or inserts a cascading submenu whose toggles are exclusive.
    VkRadioSubMenu* addRadioSubmenu(const char* name, int position = -1);
    //! Adds entries from a static description (clientData for entries without their own).
    void addMenuEntries(VkMenuDesc* desc, XtPointer clientData = nullptr);
    //! Adds a made entry (the menu owns it from now on).
    VkMenuItem* add(VkMenuItem* item, int position = -1);
    //! Deletes the first entry of that name; false when absent.
    bool removeItem(const char* name);

    //! The first entry (searching submenus too) with that name, or NULL.
    VkMenuItem* findNamedItem(const char* name);
    //! Entry i in menu order, or NULL.
    VkMenuItem* operator[](int index) const;
    //! Entry i in menu order, or NULL.
    VkMenuItem* getItem(int index) const { return (*this)[index]; }
    //! Index of an entry, or -1.
    int getItemPosition(VkMenuItem* item) const;
    //! Number of entries.
    int numItems() const { return static_cast<int>(_items.size()); }

protected:
    friend class VkMenuItem;
    //! Called by an entry being deleted.
    void forgetItem(VkMenuItem* item);
    //! Clears _menuWidget when the toolkit destroys it.
    void trackMenuWidget();
    //! Destroys _menuWidget when it is not the base widget.
    void destroyMenuWidget();

    Widget _menuWidget;
    std::vector<VkMenuItem*> _items;

private:
    static void menuWidgetDestroyed(Widget, XtPointer clientData, XtPointer);
};

#endif
