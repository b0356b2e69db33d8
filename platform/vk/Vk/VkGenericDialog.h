// Base of an application's own dialogs: a template dialog with OK and
// Cancel that a subclass fills with its work area in createDialog.
#ifndef VK_VKGENERICDIALOG_H
#define VK_VKGENERICDIALOG_H

#include "Vk/VkDialogManager.h"

//! A dialog manager whose dialog content is the subclass's.
class VkGenericDialog : public VkDialogManager {
public:
    explicit VkGenericDialog(const char* name);
    ~VkGenericDialog() override;
    const char* className() override;

protected:
    //! The empty template dialog; subclasses add their children to it.
    Widget createDialog(Widget parent) override;
};

#endif
