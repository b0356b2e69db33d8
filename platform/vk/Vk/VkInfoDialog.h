// The process-wide info dialog.
#ifndef VK_VKINFODIALOG_H
#define VK_VKINFODIALOG_H

#include "Vk/VkDialogManager.h"

//! Information dialog manager.
class VkInfoDialog : public VkDialogManager {
public:
    explicit VkInfoDialog(const char* name = "infoDialog");
    const char* className() override;

protected:
    Widget createDialog(Widget parent) override;
    const char* defaultTitle() const override { return "Information"; }
};

//! The process-wide info dialog (made on first use).
VkInfoDialog* getTheInfoDialog();

#endif
