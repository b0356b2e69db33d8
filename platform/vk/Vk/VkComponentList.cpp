/*
 * Keeps component pointers in the order they were added and finds them by address; deleteAll() is
 * the one operation that destroys the components.
 */
#include "Vk/VkComponentList.h"

#include <algorithm>

#include "Vk/VkComponent.h"

void VkComponentList::add(VkComponent* c) { _list.push_back(c); }

bool VkComponentList::remove(VkComponent* c)
{
    auto it = std::find(_list.begin(), _list.end(), c);
    if (it == _list.end()) return false;
    _list.erase(it);
    return true;
}

bool VkComponentList::removeAt(int index)
{
    if (index < 0 || index >= size()) return false;
    _list.erase(_list.begin() + index);
    return true;
}

VkComponent* VkComponentList::operator[](int index) const
{
    return index >= 0 && index < size() ? _list[static_cast<size_t>(index)] : nullptr;
}

int VkComponentList::indexOf(VkComponent* c) const
{
    auto it = std::find(_list.begin(), _list.end(), c);
    return it == _list.end() ? -1 : static_cast<int>(it - _list.begin());
}

void VkComponentList::show()
{
    // A show() override must not add to or remove from this list, as that would invalidate the
    // loop's iterator.
    for (VkComponent* c : _list) c->show();
}

void VkComponentList::hide()
{
    for (VkComponent* c : _list) c->hide();
}

void VkComponentList::deleteAll()
{
    // Each pointer leaves the list before its delete, so code run by the destructor no longer
    // finds it here.
    while (!_list.empty()) {
        VkComponent* c = _list.back();
        _list.pop_back();
        delete c;
    }
}
