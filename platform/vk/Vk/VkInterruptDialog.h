// The busy dialog with an interrupt button: long work posts it (usually as
// the application's busy dialog) and asks wasInterrupted between steps.
#ifndef VK_VKINTERRUPTDIALOG_H
#define VK_VKINTERRUPTDIALOG_H

#include "Vk/VkBusyDialog.h"

//! Working dialog whose one button, "Interrupt", asks the work to stop.
class VkInterruptDialog : public VkBusyDialog {
public:
    explicit VkInterruptDialog(const char* name = "interruptDialog");
    const char* className() override;

    //! Handles the events waiting (so a click reaches the button) and
    //! answers whether the user asked to interrupt since the last post.
    Boolean wasInterrupted();
    //! The interrupt button (null before the first post).
    Widget interruptButton() const;

protected:
    void prepost(const char* msg) override;
    void cancel(Widget dialog, XtPointer callData) override;
    const char* defaultTitle() const override { return "Working"; }

private:
    Boolean _interrupted;
};

#endif
