#include "terrov/app/AppHolderForm.h"

#include <Xm/Label.h>

#include <Vk/VkUnimplemented.h>

#include "lib/ovk/misc/OvkInterfaceEntry.h"
#include "lib/ovk/misc/OvkLabelString.h"
#include "lib/version/Version.h"

AppHolderForm::AppHolderForm(const char* name, Widget parent)
    : AppHolderFormUI(name, parent), _parent(nullptr)
{
    ovkSetLabelString(_versionLabel, getVersionAndCopyright());
}

// Leaves the version label alone, unlike the constructor that takes a parent widget.
AppHolderForm::AppHolderForm(const char* name) : AppHolderFormUI(name), _parent(nullptr) {}

AppHolderForm::~AppHolderForm() {}

const char* AppHolderForm::className() { return "AppHolderForm"; }

void AppHolderForm::setParent(VkMsgWindow* parent)
{
    // Only stored: the destructor does not delete it, so the window keeps ownership.
    _parent = parent;
}

void AppHolderForm::CopyOtherWindow(Widget w, XtPointer)
{
    VkUnimplemented(w, "AppHolderForm::CopyOtherWindow");
}

void AppHolderForm::OpenOtherWindow(Widget w, XtPointer)
{
    VkUnimplemented(w, "AppHolderForm::OpenOtherWindow");
}

void AppHolderForm::openFile(Widget w, XtPointer)
{
    VkUnimplemented(w, "AppHolderForm::openFile");
}

void AppHolderForm::reopen(Widget w, XtPointer)
{
    VkUnimplemented(w, "AppHolderForm::reopen");
}

void AppHolderForm::setLogoShown(bool shown)
{
    // Unmanaging hides the logo but keeps the widget, so it can be shown again later.
    if (shown) XtManageChild(_logoForm);
    else XtUnmanageChild(_logoForm);
}

VkComponent* AppHolderForm::CreateAppHolderForm(const char* name, Widget parent)
{
    return new AppHolderForm(name, parent);
}

const OvkInterfaceEntry* AppHolderForm::RegisterAppHolderFormInterface()
{
    // The single all-null entry ends the table, so it lists no interface entries.
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
