// The menu bar of a window, with the Help pane at its right end.
#ifndef VK_VKMENUBAR_H
#define VK_VKMENUBAR_H

#include "Vk/VkMenu.h"

class VkHelpPane;

//! Menu bar; the base widget is the Motif menu bar.
class VkMenuBar : public VkMenu {
public:
    //! Made inside parent (a main window); showHelpPane adds the Help pane.
    VkMenuBar(Widget parent, const char* name = "menuBar", Boolean showHelpPane = True);
    ~VkMenuBar() override;
    const char* className() override;
    VkMenuItemType menuType() override;
    void build(Widget parentMenuWidget) override;
    //! The Help pane, or NULL.
    VkHelpPane* helpPane() const { return _helpPane; }

private:
    VkHelpPane* _helpPane;
};

#endif
