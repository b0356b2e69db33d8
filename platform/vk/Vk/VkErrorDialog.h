// The process-wide error dialog.
#ifndef VK_VKERRORDIALOG_H
#define VK_VKERRORDIALOG_H

#include "Vk/VkDialogManager.h"

//! Error dialog manager.
class VkErrorDialog : public VkDialogManager {
public:
    explicit VkErrorDialog(const char* name = "errorDialog");
    const char* className() override;

protected:
    Widget createDialog(Widget parent) override;
    const char* defaultTitle() const override { return "Error"; }
};

//! The process-wide error dialog (made on first use).
VkErrorDialog* getTheErrorDialog();

#endif
