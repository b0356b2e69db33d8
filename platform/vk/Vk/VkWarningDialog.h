// The process-wide warning dialog.
#ifndef VK_VKWARNINGDIALOG_H
#define VK_VKWARNINGDIALOG_H

#include "Vk/VkDialogManager.h"

//! Warning dialog manager.
class VkWarningDialog : public VkDialogManager {
public:
    explicit VkWarningDialog(const char* name = "warningDialog");
    const char* className() override;

protected:
    Widget createDialog(Widget parent) override;
    const char* defaultTitle() const override { return "Warning"; }
};

//! The process-wide warning dialog (made on first use).
VkWarningDialog* getTheWarningDialog();

#endif
