// A preference item that is one on/off choice: a toggle button.
#ifndef VK_VKPREFTOGGLE_H
#define VK_VKPREFTOGGLE_H

#include "Vk/VkPrefItem.h"

//! Toggle preference item; usable before its widgets exist.
class VkPrefToggle : public VkPrefItem {
public:
    explicit VkPrefToggle(const char* name);
    const char* className() override;

    //! The state shown.
    Boolean getValue();
    //! Sets the item's value and shows it.
    void setValue(Boolean on);
    Boolean changed() override;
    void accept() override;
    void revert() override;
    //! The toggle button (null before build).
    Widget toggleWidget() const { return _toggle; }

protected:
    Widget createItem(Widget parent) override;
    void widgetDestroyed() override;

private:
    Boolean _value;
    Widget _toggle;
};

#endif
