/*
 * Builds the viewer window's form and two menu panes, then turns menu picks into member calls. The
 * toolkit enters through a static callback with the window as client data; the callback runs the
 * virtual member of the same name inside vkGuard, and most of those members pass the widget and
 * call data straight on to the form. A subclass can therefore change what an item does without
 * touching the menu set-up.
 */
#include "terrov/viewer/TerrovViewerUI.h"

#include <Vk/VkGuard.h>
#include <Vk/VkMenuAction.h>
#include <Vk/VkMenuToggle.h>
#include <Vk/VkSubMenu.h>
#include <Vk/VkUnimplemented.h>

#include "terrov/app/AppHolder.h"
#include "terrov/app/AppHolderForm.h"
#include "terrov/viewer/TerrovViewerForm.h"

// Holds just the terminating null, so setDefaultResources finds no entries to apply.
String TerrovViewerUI::_defaultTerrovViewerUIResources[] = {nullptr};

TerrovViewerUI::TerrovViewerUI(const char* name, AppHolder* holder) : WindowApp(name, holder)
{
    Widget parent = holder->form()->baseWidget();
    setDefaultResources(parent, _defaultTerrovViewerUIResources);
    _terrovViewerForm = new TerrovViewerForm("terrovViewerForm", parent);
    _baseWidget = _terrovViewerForm->baseWidget();

    _adjustPane = addMenuPane("adjustPane");
    // Here this is a TerrovViewerUI pointer even while a subclass is being built, and the
    // callbacks cast the client data back to exactly that type; a void pointer made from another
    // type would break the cast.
    _filterPanel = _adjustPane->addAction("filterPanel", doFilterPanelCallback, this);
    // The trailing 1 is the starting state: this toggle begins set.
    _showWindowDecorationButton =
        _adjustPane->addToggle("showWindowDecorationButton", showWindowDecorationCallback, this, 1);
    _showVerticalSlidersButton =
        _adjustPane->addToggle("showVerticalSlidersButton", showVerticalSlidersCallback, this);
    _showDiscretePointsButton =
        _adjustPane->addToggle("showDiscretePointsButton", showDiscreteDataPointsCallback, this);
    _useRandomColorsButton =
        _adjustPane->addToggle("useRandomColorsButton", useRandomColorsCallback, this);
    _displayXYcoordsButton =
        _adjustPane->addToggle("displayXYcoordsButton", displayXYcoordinatesCallback, this);
    _trackPane = addMenuPane("trackPane");
    _syncTerrovSlidersButton =
        _trackPane->addToggle("syncTerrovSlidersButton", syncTerrovSlidersCallback, this);
}

// The form's base widget is this component's: the form destroys it.
TerrovViewerUI::~TerrovViewerUI()
{
    delete _terrovViewerForm;
    // Base class destructors run after this body, so the pointer is cleared before they can act on
    // a widget that went with the form.
    _baseWidget = nullptr;
}

const char* TerrovViewerUI::className() { return "TerrovViewerUI"; }

Boolean TerrovViewerUI::okToQuit()
{
    return _terrovViewerForm->okToQuit();
}

void TerrovViewerUI::displayXYcoordinates(Widget, XtPointer) {}

void TerrovViewerUI::doFilterPanel(Widget w, XtPointer callData)
{
    _terrovViewerForm->doFilterPanel(w, callData);
}

void TerrovViewerUI::showDiscreteDataPoints(Widget w, XtPointer)
{
    VkUnimplemented(w, "TerrovViewerUI::showDiscreteDataPoints");
}

void TerrovViewerUI::showVerticalSliders(Widget w, XtPointer callData)
{
    _terrovViewerForm->showVerticalSliders(w, callData);
}

void TerrovViewerUI::showWindowDecoration(Widget w, XtPointer callData)
{
    _terrovViewerForm->showWindowDecoration(w, callData);
}

void TerrovViewerUI::syncTerrovSliders(Widget w, XtPointer callData)
{
    _terrovViewerForm->syncTerrovSliders(w, callData);
}

void TerrovViewerUI::useRandomColors(Widget w, XtPointer callData)
{
    _terrovViewerForm->useRandomColors(w, callData);
}

// The toolkit's entries: client data is the viewer.
#define TERROV_VIEWER_CALLBACK(op)                                                       \
    void TerrovViewerUI::op##Callback(Widget w, XtPointer clientData, XtPointer callData) \
    {                                                                                    \
        vkGuard(#op, [&] { static_cast<TerrovViewerUI*>(clientData)->op(w, callData); }); \
    }

// Each line defines one static callback declared in the class; a new menu operation needs its
// member, that declaration and a line here.
TERROV_VIEWER_CALLBACK(displayXYcoordinates)
TERROV_VIEWER_CALLBACK(doFilterPanel)
TERROV_VIEWER_CALLBACK(showDiscreteDataPoints)
TERROV_VIEWER_CALLBACK(showVerticalSliders)
TERROV_VIEWER_CALLBACK(showWindowDecoration)
TERROV_VIEWER_CALLBACK(syncTerrovSliders)
TERROV_VIEWER_CALLBACK(useRandomColors)
