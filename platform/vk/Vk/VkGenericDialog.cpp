#include "Vk/VkGenericDialog.h"

#include <Xm/MessageB.h>

VkGenericDialog::VkGenericDialog(const char* name) : VkDialogManager(name) {}

VkGenericDialog::~VkGenericDialog() = default;

const char* VkGenericDialog::className() { return "VkGenericDialog"; }

Widget VkGenericDialog::createDialog(Widget parent)
{
    // A template dialog makes its OK and Cancel only when they are given
    // labels as it is created.
    XmString ok = XmStringCreateLocalized(const_cast<char*>("OK"));
    XmString cancel = XmStringCreateLocalized(const_cast<char*>("Cancel"));
    Arg args[2];
    XtSetArg(args[0], XmNokLabelString, ok);
    XtSetArg(args[1], XmNcancelLabelString, cancel);
    Widget d = XmCreateTemplateDialog(parent, _name, args, 2);
    XmStringFree(ok);
    XmStringFree(cancel);
    return d;
}
