// Preference items that hold other items: the base of lists and radio
// groups. The group does not own its items.
#ifndef VK_VKPREFGROUP_H
#define VK_VKPREFGROUP_H

#include <vector>

#include "Vk/VkPrefItem.h"

//! An item made of items, in the order added.
class VkPrefGroup : public VkPrefItem {
public:
    explicit VkPrefGroup(const char* name, Boolean horizontal = False);
    const char* className() override;

    //! Adds an item (not owned) after the others.
    void addItem(VkPrefItem* item);
    int numItems() const { return static_cast<int>(_items.size()); }
    VkPrefItem* item(int i) const { return _items[i]; }
    //! True when any item changed.
    Boolean changed() override;
    void accept() override;
    void revert() override;

protected:
    //! A row or column of the items under parent.
    Widget createItem(Widget parent) override;
    //! The row-column named name under parent, holding the items.
    Widget createBox(Widget parent, const char* name);
    //! Extra settings of the row-column (radio behaviour); none here.
    virtual void configure(Widget rowColumn);

    std::vector<VkPrefItem*> _items;
    Boolean _horizontal;
};

#endif
