// A dialog showing one preference item (usually a list of items). OK takes
// the values shown, Cancel shows the kept ones again; "prefCallback" is
// announced on OK before the values are taken, so receivers can still ask
// the items what changed.
#ifndef VK_VKPREFDIALOG_H
#define VK_VKPREFDIALOG_H

#include "Vk/VkGenericDialog.h"

class VkPrefItem;

//! Preference dialog.
class VkPrefDialog : public VkGenericDialog {
public:
    explicit VkPrefDialog(const char* name);
    ~VkPrefDialog() override;
    const char* className() override;

    //! The item the dialog shows (not owned); set before the first post.
    void setItem(VkPrefItem* item);
    VkPrefItem* item() const { return _item; }

    static const char* const prefCallback;

protected:
    Widget createDialog(Widget parent) override;
    void ok(Widget dialog, XtPointer callData) override;
    void cancel(Widget dialog, XtPointer callData) override;

private:
    VkPrefItem* _item;
};

#endif
