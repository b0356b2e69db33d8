/*
 * Supplies the Motif warning dialog widget to the dialog manager base class, without a Cancel
 * button, through one shared instance that is never deleted.
 */
#include "Vk/VkWarningDialog.h"

#include <Xm/MessageB.h>

VkWarningDialog::VkWarningDialog(const char* name) : VkDialogManager(name)
{
    _showCancel = False;
}

const char* VkWarningDialog::className() { return "VkWarningDialog"; }

Widget VkWarningDialog::createDialog(Widget parent)
{
    return XmCreateWarningDialog(parent, _name, nullptr, 0);
}

VkWarningDialog* getTheWarningDialog()
{
    static VkWarningDialog* dialog = new VkWarningDialog();
    return dialog;
}
