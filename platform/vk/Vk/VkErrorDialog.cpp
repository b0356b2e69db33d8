/*
 * Supplies VkDialogManager with a Motif error box and keeps one shared instance, which is never
 * deleted and so outlives static destruction.
 */
#include "Vk/VkErrorDialog.h"

#include <Xm/MessageB.h>

VkErrorDialog::VkErrorDialog(const char* name) : VkDialogManager(name)
{
    _showCancel = False;
}

const char* VkErrorDialog::className() { return "VkErrorDialog"; }

Widget VkErrorDialog::createDialog(Widget parent)
{
    return XmCreateErrorDialog(parent, _name, nullptr, 0);
}

VkErrorDialog* getTheErrorDialog()
{
    static VkErrorDialog* dialog = new VkErrorDialog();
    return dialog;
}
