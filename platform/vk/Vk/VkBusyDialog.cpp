/*
 * Gives the dialog base class a Motif working dialog, with its OK and Cancel buttons switched off.
 */
#include "Vk/VkBusyDialog.h"

#include <Xm/MessageB.h>

VkBusyDialog::VkBusyDialog(const char* name) : VkDialogManager(name)
{
    _showOK = False;
    _showCancel = False;
}

const char* VkBusyDialog::className() { return "VkBusyDialog"; }

Widget VkBusyDialog::createDialog(Widget parent)
{
    return XmCreateWorkingDialog(parent, _name, nullptr, 0);
}
