// One entry of a menu; the concrete kinds are actions, toggles, labels,
// separators and submenus.
#ifndef VK_VKMENUITEM_H
#define VK_VKMENUITEM_H

#include "Vk/VkComponent.h"
#include "Vk/VkMenuDesc.h"

class VkMenu;

//! Base of menu entries; the base widget is the entry's button or label.
class VkMenuItem : public VkComponent {
public:
    explicit VkMenuItem(const char* name);
    ~VkMenuItem() override;

    const char* className() override;
    //! Kind of the entry.
    virtual VkMenuItemType menuType() = 0;
    //! Makes the entry selectable.
    virtual void activate();
    //! Makes the entry unselectable (greyed out).
    virtual void deactivate();
    //! Sets the label text (overrides the resource).
    virtual void setLabel(const char* text);
    //! Sets the position in the parent menu (-1: append) before the widget is made.
    void setPosition(int position) { _position = position; }
    //! Whether the entry is selectable.
    Boolean isActive() const { return _active; }
    //! The menu holding this entry (NULL when none).
    VkMenu* parentMenu() const { return _parentMenu; }

    //! Makes the entry's widgets inside the parent menu widget.
    virtual void build(Widget parentMenuWidget) = 0;

protected:
    friend class VkMenu;
    //! Arguments every entry widget gets: the position, when one was asked for.
    Cardinal positionArgs(Arg* args);

    VkMenu* _parentMenu;
    int _position;
    Boolean _active;
};

#endif
