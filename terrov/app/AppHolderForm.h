// The logo form of a top-level window: the logo and the version text. Its
// menu-like operations are never called (the window has its own).
#ifndef TERROV_APP_APPHOLDERFORM_H
#define TERROV_APP_APPHOLDERFORM_H

#include "lib/ovk/misc/OvkInterfaceEntry.h"
#include "terrov/app/AppHolderFormUI.h"

class VkMsgWindow;

//! The logo form.
class AppHolderForm : public AppHolderFormUI {
public:
    //! Builds the form and shows the version text in its label.
    AppHolderForm(const char* name, Widget parent);
    explicit AppHolderForm(const char* name);
    ~AppHolderForm() override;
    const char* className() override;

    //! The window that holds the form.
    virtual void setParent(VkMsgWindow* parent);
    virtual void CopyOtherWindow(Widget w, XtPointer callData);   //!< unimplemented
    virtual void OpenOtherWindow(Widget w, XtPointer callData);   //!< unimplemented
    virtual void openFile(Widget w, XtPointer callData);          //!< unimplemented
    virtual void reopen(Widget w, XtPointer callData);            //!< unimplemented

    //! Shows or hides the logo and version text (hidden under a viewer,
    //! whose form may leave parts of them uncovered).
    void setLogoShown(bool shown);
    //! The label that shows the version text.
    Widget versionLabel() const { return _versionLabel; }

    static VkComponent* CreateAppHolderForm(const char* name, Widget parent);
    //! An empty interface table.
    static const OvkInterfaceEntry* RegisterAppHolderFormInterface();

protected:
    VkMsgWindow* _parent;  //!< the holding window
};

#endif
