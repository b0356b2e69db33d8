// The map viewer's form. Its menu-like operations do nothing: the viewer
// window carries the menus.
#ifndef TERROV_VIEWER_TERROVVIEWERFORM_H
#define TERROV_VIEWER_TERROVVIEWERFORM_H

#include "lib/ovk/misc/OvkInterfaceEntry.h"
#include "terrov/viewer/TerrovViewerFormUI.h"

//! The viewer's form.
class TerrovViewerForm : public TerrovViewerFormUI {
public:
    TerrovViewerForm(const char* name, Widget parent);
    explicit TerrovViewerForm(const char* name);
    ~TerrovViewerForm() override;
    const char* className() override;

    virtual void displayXYcoordinates(Widget w, XtPointer callData);
    virtual void doFilterPanel(Widget w, XtPointer callData);
    virtual void showDiscreteDataPoints(Widget w, XtPointer callData);
    virtual void showVerticalSliders(Widget w, XtPointer callData);
    virtual void showWindowDecoration(Widget w, XtPointer callData);
    virtual void syncTerrovSliders(Widget w, XtPointer callData);
    virtual void useRandomColors(Widget w, XtPointer callData);

    static VkComponent* CreateTerrovViewerForm(const char* name, Widget parent);
    //! An empty interface table.
    static const OvkInterfaceEntry* RegisterTerrovViewerFormInterface();
};

#endif
