// The map viewer window's generated layer: the form (inside the holder's
// logo form) and the menus, the Adjust pane and the Track pane, whose
// items reach the virtual operations through static toolkit callbacks.
#ifndef TERROV_VIEWER_TERROVVIEWERUI_H
#define TERROV_VIEWER_TERROVVIEWERUI_H

#include "terrov/app/WindowApp.h"

class TerrovViewerForm;
class VkMenuAction;
class VkMenuToggle;
class VkSubMenu;

//! Menus and form of the viewer window.
class TerrovViewerUI : public WindowApp {
public:
    //! Builds the form and the menus in holder.
    TerrovViewerUI(const char* name, AppHolder* holder);
    //! Deletes the form.
    ~TerrovViewerUI() override;
    const char* className() override;
    Boolean okToQuit() override;

    virtual void displayXYcoordinates(Widget w, XtPointer callData);  //!< nothing
    virtual void doFilterPanel(Widget w, XtPointer callData);
    virtual void showDiscreteDataPoints(Widget w, XtPointer callData);  //!< unimplemented
    virtual void showVerticalSliders(Widget w, XtPointer callData);
    virtual void showWindowDecoration(Widget w, XtPointer callData);
    virtual void syncTerrovSliders(Widget w, XtPointer callData);
    virtual void useRandomColors(Widget w, XtPointer callData);

    static void displayXYcoordinatesCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void doFilterPanelCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void showDiscreteDataPointsCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void showVerticalSlidersCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void showWindowDecorationCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void syncTerrovSlidersCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void useRandomColorsCallback(Widget w, XtPointer clientData, XtPointer callData);

    TerrovViewerForm* form() const { return _terrovViewerForm; }  //!< "terrovViewerForm"

protected:
    TerrovViewerForm* _terrovViewerForm;
    VkSubMenu* _adjustPane;
    VkMenuAction* _filterPanel;
    VkMenuToggle* _showWindowDecorationButton;
    VkMenuToggle* _showVerticalSlidersButton;
    VkMenuToggle* _showDiscretePointsButton;
    VkMenuToggle* _useRandomColorsButton;
    VkMenuToggle* _displayXYcoordsButton;
    VkSubMenu* _trackPane;
    VkMenuToggle* _syncTerrovSlidersButton;

    static String _defaultTerrovViewerUIResources[];
};

#endif
