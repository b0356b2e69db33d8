/*
 * Supplies the Motif question box to the dialog manager, with Cancel enabled, and one shared
 * instance.
 */
#include "Vk/VkQuestionDialog.h"

#include <Xm/MessageB.h>

VkQuestionDialog::VkQuestionDialog(const char* name) : VkDialogManager(name)
{
    _showCancel = True;
}

const char* VkQuestionDialog::className() { return "VkQuestionDialog"; }

Widget VkQuestionDialog::createDialog(Widget parent)
{
    return XmCreateQuestionDialog(parent, _name, nullptr, 0);
}

VkQuestionDialog* getTheQuestionDialog()
{
    // The static is a pointer, so no destructor runs for the dialog at exit.
    static VkQuestionDialog* dialog = new VkQuestionDialog();
    return dialog;
}
