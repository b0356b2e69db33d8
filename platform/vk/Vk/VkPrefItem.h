// The base of preference-dialog items: a named component whose widgets are
// made on demand under a parent, with a label and a value that can be
// changed by the program (setting it) or by the user (then `changed` is
// true until the dialog accepts or reverts the value).
#ifndef VK_VKPREFITEM_H
#define VK_VKPREFITEM_H

#include "Vk/VkComponent.h"

//! One item of a preference dialog.
class VkPrefItem : public VkComponent {
public:
    explicit VkPrefItem(const char* name);
    ~VkPrefItem() override;
    const char* className() override;

    //! Makes the item's widgets under parent once; later calls do nothing.
    void build(Widget parent);
    //! Whether the user changed the value since it was last set or accepted.
    virtual Boolean changed();
    //! Takes the shown value as the item's own (the dialog's OK or Apply).
    virtual void accept() = 0;
    //! Shows the item's own value again (the dialog's Cancel).
    virtual void revert() = 0;
    //! The label shown beside the item (the name until set).
    void setLabel(const char* label);
    const char* label() const { return _label; }

protected:
    //! Makes the widgets under parent; the result becomes the base widget.
    virtual Widget createItem(Widget parent) = 0;

    char* _label;
};

#endif
