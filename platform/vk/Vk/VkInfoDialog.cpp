/*
 * Supplies VkDialogManager with a Motif information box and keeps one shared instance, never
 * deleted, which the help functions also post to.
 */
#include "Vk/VkInfoDialog.h"

#include <Xm/MessageB.h>

VkInfoDialog::VkInfoDialog(const char* name) : VkDialogManager(name)
{
    _showCancel = False;
}

const char* VkInfoDialog::className() { return "VkInfoDialog"; }

Widget VkInfoDialog::createDialog(Widget parent)
{
    return XmCreateInformationDialog(parent, _name, nullptr, 0);
}

VkInfoDialog* getTheInfoDialog()
{
    static VkInfoDialog* dialog = new VkInfoDialog();
    return dialog;
}
