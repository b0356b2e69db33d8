// An ordered list of components that does not own them unless told to.
#ifndef VK_VKCOMPONENTLIST_H
#define VK_VKCOMPONENTLIST_H

#include <vector>

class VkComponent;

//! Ordered list of component pointers.
class VkComponentList {
public:
    VkComponentList() = default;
    virtual ~VkComponentList() = default;

    //! Appends a component.
    void add(VkComponent* c);
    //! Removes the first occurrence of c; false when absent.
    bool remove(VkComponent* c);
    //! Removes the entry at index; false when out of range.
    bool removeAt(int index);
    //! Number of entries.
    int size() const { return static_cast<int>(_list.size()); }
    //! Entry at index (NULL when out of range).
    VkComponent* operator[](int index) const;
    //! Index of c, or -1.
    int indexOf(VkComponent* c) const;
    //! Shows every component.
    void show();
    //! Hides every component.
    void hide();
    //! Deletes every component, last first, and empties the list.
    void deleteAll();

private:
    std::vector<VkComponent*> _list;
};

#endif
