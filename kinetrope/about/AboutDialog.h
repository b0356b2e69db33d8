// The program's information box: the scrolling credits in a generic dialog.
#ifndef KINETROPE_ABOUT_ABOUTDIALOG_H
#define KINETROPE_ABOUT_ABOUTDIALOG_H

#include <memory>
#include <vector>

#include "Vk/VkGenericDialog.h"

class Credits;

//! The about box; its widgets are made on the first post.
class AboutDialog : public VkGenericDialog {
public:
    explicit AboutDialog(const char* name);
    ~AboutDialog() override;
    const char* className() override;

    //! The credits view of the last post, or NULL before the first.
    Credits* credits() const { return _shown; }

protected:
    Widget createDialog(Widget parent) override;
    void prepost(const char* msg) override;
    void ok(Widget dialog, XtPointer callData) override;
    void cancel(Widget dialog, XtPointer callData) override;

private:
    static void unmapped(Widget, XtPointer clientData, XtPointer);

    std::vector<std::unique_ptr<Credits>> _credits;  // one per parent shell
    Credits* _shown;
};

#endif
