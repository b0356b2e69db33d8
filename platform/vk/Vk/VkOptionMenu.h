// An option menu: a button that shows the chosen entry of its pane.
#ifndef VK_VKOPTIONMENU_H
#define VK_VKOPTIONMENU_H

#include "Vk/VkMenu.h"

//! Option menu; the base widget is the Motif option menu.
class VkOptionMenu : public VkMenu {
public:
    //! Made inside parent, optionally filled from a description.
    VkOptionMenu(Widget parent, const char* name = "optionMenu", VkMenuDesc* desc = nullptr,
                 XtPointer clientData = nullptr);
    //! Made inside parent from a description.
    VkOptionMenu(Widget parent, VkMenuDesc* desc, XtPointer clientData = nullptr);
    ~VkOptionMenu() override;
    const char* className() override;
    VkMenuItemType menuType() override;
    void build(Widget parent) override;

    //! Shows entry index as chosen.
    void set(int index);
    //! Shows the named entry as chosen.
    void set(const char* name);
    //! Shows the entry as chosen.
    void set(VkMenuItem* item);
    //! Index of the chosen entry, or -1.
    int getIndex();
    //! The chosen entry, or NULL.
    VkMenuItem* getItem();
};

#endif
