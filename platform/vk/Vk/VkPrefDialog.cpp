/*
 * Puts one preference item inside a generic dialog: createDialog builds the item's widgets under
 * the new dialog, and ok and cancel accept or revert the item before the base class handles the
 * button.
 */
#include "Vk/VkPrefDialog.h"

#include "Vk/VkPrefItem.h"

const char* const VkPrefDialog::prefCallback = "prefCallback";

VkPrefDialog::VkPrefDialog(const char* name) : VkGenericDialog(name), _item(nullptr) {}

VkPrefDialog::~VkPrefDialog() = default;

const char* VkPrefDialog::className() { return "VkPrefDialog"; }

void VkPrefDialog::setItem(VkPrefItem* item) { _item = item; }

Widget VkPrefDialog::createDialog(Widget parent)
{
    Widget dialog = VkGenericDialog::createDialog(parent);
    // An item builds its widgets only once, so one already built elsewhere stays under its first
    // parent.
    if (_item) _item->build(dialog);
    return dialog;
}

void VkPrefDialog::ok(Widget dialog, XtPointer callData)
{
    callCallbacks(prefCallback, callData);
    if (_item) _item->accept();
    VkGenericDialog::ok(dialog, callData);
}

void VkPrefDialog::cancel(Widget dialog, XtPointer callData)
{
    if (_item) _item->revert();
    VkGenericDialog::cancel(dialog, callData);
}
