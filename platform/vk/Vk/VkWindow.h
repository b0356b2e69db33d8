// A top-level window with a menu bar.
#ifndef VK_VKWINDOW_H
#define VK_VKWINDOW_H

#include "Vk/VkMenuDesc.h"
#include "Vk/VkSimpleWindow.h"

class VkMenuBar;
class VkSubMenu;
class VkRadioSubMenu;

//! Window with a menu bar (made on first use, with its Help pane).
class VkWindow : public VkSimpleWindow {
public:
    VkWindow(const char* name, ArgList args = nullptr, Cardinal argCount = 0);
    ~VkWindow() override;
    const char* className() override;

    //! The menu bar, made on first use.
    VkMenuBar* menu();
    //! Whether the menu bar exists.
    Boolean hasMenuBar() const { return _menuBar != nullptr; }
    //! Adds a pull-down pane before the Help pane.
    VkSubMenu* addMenuPane(const char* name);
    //! Adds a pane filled from a description.
    VkSubMenu* addMenuPane(const char* name, VkMenuDesc* desc);
    //! Adds a pane whose toggles are exclusive.
    VkRadioSubMenu* addRadioMenuPane(const char* name);
    //! Adds an exclusive pane filled from a description.
    VkRadioSubMenu* addRadioMenuPane(const char* name, VkMenuDesc* desc);

private:
    VkMenuBar* _menuBar;
};

#endif
