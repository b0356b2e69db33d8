// The dialog shown while the application is busy with a message. Interrupt
// and progress dialogs derive from it.
#ifndef VK_VKBUSYDIALOG_H
#define VK_VKBUSYDIALOG_H

#include "Vk/VkDialogManager.h"

//! Working dialog without buttons.
class VkBusyDialog : public VkDialogManager {
public:
    explicit VkBusyDialog(const char* name = "busyDialog");
    const char* className() override;

protected:
    Widget createDialog(Widget parent) override;
    const char* defaultTitle() const override { return "Busy"; }
};

#endif
