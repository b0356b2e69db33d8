// A preference item choosing one of its toggles: a radio group.
#ifndef VK_VKPREFRADIO_H
#define VK_VKPREFRADIO_H

#include "Vk/VkPrefGroup.h"

class VkPrefToggle;

//! Radio group of preference toggles; setting one clears the others.
class VkPrefRadio : public VkPrefGroup {
public:
    explicit VkPrefRadio(const char* name, Boolean horizontal = False);
    const char* className() override;

    //! Adds a toggle (not owned) as a choice.
    void addItem(VkPrefToggle* toggle);

protected:
    //! The label of the choice (the defaults' "labelString" of the item,
    //! else its label) beside the choices.
    Widget createItem(Widget parent) override;
    void configure(Widget rowColumn) override;
};

#endif
