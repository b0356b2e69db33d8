// The interrupt dialog with a percentage: long work that knows how far it
// has come sets the percentage after each unit of work.
#ifndef VK_VKPROGRESSDIALOG_H
#define VK_VKPROGRESSDIALOG_H

#include "Vk/VkInterruptDialog.h"

//! Working dialog with a 0-100 gauge and an interrupt button.
class VkProgressDialog : public VkInterruptDialog {
public:
    explicit VkProgressDialog(const char* name = "progressDialog");
    const char* className() override;

    //! Shows a percentage (clamped to 0..100), now or on the next post.
    virtual void setPercentDone(int percent);
    int percentDone() const { return _percent; }

protected:
    Widget createDialog(Widget parent) override;
    void prepost(const char* msg) override;
    const char* defaultTitle() const override { return "Progress"; }

private:
    void showPercent();

    int _percent;
};

#endif
