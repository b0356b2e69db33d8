/*
 * Creates the Motif widget tree of the filter panel and turns its callbacks into virtual calls. A
 * form holds a paned window above a bottom strip with the two buttons on the left and the toggle
 * on the right. Each static callback gets the object back from its client data and calls the
 * matching virtual method inside vkGuard, so a derived class reacts by overriding closeWindow,
 * doFilter or toggleScaleToFilter. The versions here do nothing.
 */
#include "lib/ovk/filter/OvkFilterPanelUI.h"

#include <Xm/Form.h>
#include <Xm/PanedW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/ToggleB.h>

#include "Vk/VkGuard.h"
#include "lib/ovk/misc/OvkArgs.h"
#include "lib/ovk/misc/OvkLook.h"

// Fallback label texts, matched by widget name: renaming a widget in create without changing its
// entry loses the label. The null ends the list.
String OvkFilterPanelUI::_defaultOvkFilterPanelUIResources[] = {
    const_cast<String>("*ovkFilterButton.labelString:  Apply"),
    const_cast<String>("*ovkFilterCloseButton.labelString:  Close"),
    const_cast<String>("*ovkScaleToFilterToggle.labelString:  Scale to filter"),
    nullptr,
};

// Delegates first so that all widget members are null before create fills them in.
OvkFilterPanelUI::OvkFilterPanelUI(const char* name, Widget parent) : OvkFilterPanelUI(name)
{
    create(parent);
}

// Makes no widgets: the accessors return null until create has run.
OvkFilterPanelUI::OvkFilterPanelUI(const char* name)
    : VkComponent(name),
      _ovkFilterButton(nullptr),
      _ovkFilterButtonsRC(nullptr),
      _ovkFilterCloseButton(nullptr),
      _ovkFilterForm(nullptr),
      _ovkFilterPanes(nullptr),
      _ovkItemListParent(nullptr),
      _ovkItemListScrolledWindow(nullptr),
      _ovkScaleToFilterToggle(nullptr)
{
}

OvkFilterPanelUI::~OvkFilterPanelUI() {}

const char* OvkFilterPanelUI::className() { return "OvkFilterPanelUI"; }

void OvkFilterPanelUI::closeWindow(Widget, XtPointer) {}

void OvkFilterPanelUI::doFilter(Widget, XtPointer) {}

void OvkFilterPanelUI::toggleScaleToFilter(Widget, XtPointer) {}

void OvkFilterPanelUI::create(Widget parent)
{
    // Must come before the widgets are made, because they look up their labels at creation.
    setDefaultResources(parent, _defaultOvkFilterPanelUIResources);
    _ovkFilterForm = XmCreateForm(parent, _name, nullptr, 0);
    // The form stands for the whole component, so showing or hiding the panel acts on it.
    _baseWidget = _ovkFilterForm;

    // The toggle is made before the button row, which names it as its right neighbour. It starts
    // switched on.
    OvkArgs toggle;
    toggle.add(XmNwidth, 140)
        .add(XmNheight, 31)
        .add(XmNset, True)
        .add(XmNrightAttachment, XmATTACH_FORM)
        .add(XmNbottomAttachment, XmATTACH_FORM)
        .add(XmNbottomOffset, 5);
    _ovkScaleToFilterToggle = XmCreateToggleButton(
        _ovkFilterForm, const_cast<char*>("ovkScaleToFilterToggle"), toggle.list(), toggle.count());
    // The client data is a pointer to this class, and the static callbacks must cast it back to
    // exactly this class.
    XtAddCallback(_ovkScaleToFilterToggle, XmNvalueChangedCallback, toggleScaleToFilterCallback, this);
    XtManageChild(_ovkScaleToFilterToggle);

    OvkArgs panes;
    panes.add(XmNwidth, 480)
        .add(XmNheight, 56)
        .add(XmNtopAttachment, XmATTACH_FORM)
        .add(XmNleftAttachment, XmATTACH_FORM)
        .add(XmNrightAttachment, XmATTACH_FORM)
        .add(XmNbottomAttachment, XmATTACH_FORM)
        .add(XmNbottomOffset, 44);
    _ovkFilterPanes =
        XmCreatePanedWindow(_ovkFilterForm, const_cast<char*>("ovkFilterPanes"), panes.list(), panes.count());
    XtManageChild(_ovkFilterPanes);

    OvkArgs lists;
    lists.add(XmNwidth, 474).add(XmNheight, 50).add(XmNscrollingPolicy, XmAUTOMATIC).add(XmNallowResize, True);
    // Created first among the panes, so it lies on top; panes that a derived class adds later go
    // below it.
    _ovkItemListScrolledWindow = XmCreateScrolledWindow(
        _ovkFilterPanes, const_cast<char*>("ovkItemListScrolledWindow"), lists.list(), lists.count());
    XtManageChild(_ovkItemListScrolledWindow);

    OvkArgs listRow;
    // The small starting size is only a minimum to begin with: the row grows sideways as lists are
    // added, and the scrolled window provides the scroll bars.
    listRow.add(XmNorientation, XmHORIZONTAL).add(XmNwidth, 16).add(XmNheight, 16);
    _ovkItemListParent = XmCreateRowColumn(_ovkItemListScrolledWindow, const_cast<char*>("ovkItemListParent"),
                                           listRow.list(), listRow.count());
    XtManageChild(_ovkItemListParent);

    OvkArgs buttons;
    buttons.add(XmNorientation, XmHORIZONTAL)
        .add(XmNwidth, 320)
        .add(XmNheight, 36)
        .add(XmNleftAttachment, XmATTACH_FORM)
        .add(XmNbottomAttachment, XmATTACH_FORM)
        .add(XmNrightAttachment, XmATTACH_WIDGET)
        .addPointer(XmNrightWidget, _ovkScaleToFilterToggle)
        .add(XmNrightOffset, 20);
    _ovkFilterButtonsRC = XmCreateRowColumn(_ovkFilterForm, const_cast<char*>("ovkFilterButtonsRC"),
                                            buttons.list(), buttons.count());
    XtManageChild(_ovkFilterButtonsRC);

    OvkArgs buttonSize;
    // One argument list serves both buttons, so a change here resizes Apply and Close together.
    buttonSize.add(XmNwidth, 58).add(XmNheight, 32);
    _ovkFilterButton = XmCreatePushButton(_ovkFilterButtonsRC, const_cast<char*>("ovkFilterButton"),
                                          buttonSize.list(), buttonSize.count());
    XtAddCallback(_ovkFilterButton, XmNactivateCallback, doFilterCallback, this);
    XtManageChild(_ovkFilterButton);
    _ovkFilterCloseButton = XmCreatePushButton(_ovkFilterButtonsRC, const_cast<char*>("ovkFilterCloseButton"),
                                               buttonSize.list(), buttonSize.count());
    XtAddCallback(_ovkFilterCloseButton, XmNactivateCallback, closeWindowCallback, this);
    XtManageChild(_ovkFilterCloseButton);

    // Pressing Return in the form now activates Apply. The button has to exist before it can be
    // named here.
    XtVaSetValues(_ovkFilterForm, XmNdefaultButton, _ovkFilterButton, nullptr);
    ovkSetScrolledWindowBackground(_ovkItemListScrolledWindow, _ovkItemListParent);
    // Needs the base widget set above; it lets the component notice when Xt destroys that widget.
    installDestroyHandler();
}

// Xt accepts only a plain function, hence the static member; the virtual call runs later, when the
// derived object is complete and its override is reached.
void OvkFilterPanelUI::closeWindowCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkFilterPanelUI*>(clientData);
    vkGuard("OvkFilterPanel", [&] { self->closeWindow(w, callData); });
}

void OvkFilterPanelUI::doFilterCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkFilterPanelUI*>(clientData);
    vkGuard("OvkFilterPanel", [&] { self->doFilter(w, callData); });
}

// Called on each change of the toggle, whichever way it went.
void OvkFilterPanelUI::toggleScaleToFilterCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkFilterPanelUI*>(clientData);
    vkGuard("OvkFilterPanel", [&] { self->toggleScaleToFilter(w, callData); });
}
