// The process-wide question dialog.
#ifndef VK_VKQUESTIONDIALOG_H
#define VK_VKQUESTIONDIALOG_H

#include "Vk/VkDialogManager.h"

//! Question dialog manager.
class VkQuestionDialog : public VkDialogManager {
public:
    explicit VkQuestionDialog(const char* name = "questionDialog");
    const char* className() override;

protected:
    Widget createDialog(Widget parent) override;
    const char* defaultTitle() const override { return "Question"; }
};

//! The process-wide question dialog (made on first use).
VkQuestionDialog* getTheQuestionDialog();

#endif
