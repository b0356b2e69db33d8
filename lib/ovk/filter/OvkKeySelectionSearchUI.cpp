/*
 * Builds the widget tree of a value list and turns its button presses into virtual calls. The
 * constructor with a parent clears the widget pointers through the other constructor and then
 * calls create(); after the constructor with only a name they stay null until create() runs. Each
 * button carries the object as client data, and the static callbacks cast it back and call
 * setAll() or clearAll(), so a press reaches a derived class's override. The versions of those two
 * methods here are empty.
 */
#include "lib/ovk/filter/OvkKeySelectionSearchUI.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>

#include "Vk/VkGuard.h"
#include "lib/ovk/misc/OvkArgs.h"

// The null entry ends the list. The leading '*' lets each label apply wherever the named widget
// sits below its ancestors.
String OvkKeySelectionSearchUI::_defaultOvkKeySelectionSearchUIResources[] = {
    const_cast<String>("*ovkKeySelectionSearchAllButton.labelString:  Set All"),
    const_cast<String>("*ovkKeySelectionSearchClearButton.labelString:  Clear"),
    const_cast<String>("*ovkKeySelectionSearchName.labelString:  Name"),
    nullptr,
};

OvkKeySelectionSearchUI::OvkKeySelectionSearchUI(const char* name, Widget parent)
    : OvkKeySelectionSearchUI(name)
{
    create(parent);
}

OvkKeySelectionSearchUI::OvkKeySelectionSearchUI(const char* name)
    : OvkSearchExp(name),
      _ovkKeySelectionSearchButtons(nullptr),
      _ovkKeySelectionSearchName(nullptr),
      _ovkKeySelectionSearchAllButton(nullptr),
      _ovkKeySelectionSearchClearButton(nullptr),
      _ovkKeySelectionSearchKeyListWindow(nullptr),
      _ovkKeySelectionSearchKeyList(nullptr)
{
}

OvkKeySelectionSearchUI::~OvkKeySelectionSearchUI() {}

const char* OvkKeySelectionSearchUI::className() { return "OvkKeySelectionSearchUI"; }

void OvkKeySelectionSearchUI::setAll(Widget, XtPointer) {}

void OvkKeySelectionSearchUI::clearAll(Widget, XtPointer) {}

void OvkKeySelectionSearchUI::create(Widget parent)
{
    // The defaults go in before any widget is made, because a widget reads its resources, the
    // label texts among them, while it is being created.
    setDefaultResources(parent, _defaultOvkKeySelectionSearchUIResources);
    _baseWidget = XmCreateForm(parent, _name, nullptr, 0);

    OvkArgs buttons;
    // The size is the sum of what goes inside: 3 + 20 + 3 + 30 + 3 + 30 = 89 high for the name and
    // two buttons, and 3 + 60 + 3 = 66 wide. Change it together with those sizes.
    buttons.add(XmNwidth, 66)
        .add(XmNheight, 89)
        .add(XmNtopAttachment, XmATTACH_FORM)
        .add(XmNleftAttachment, XmATTACH_FORM);
    _ovkKeySelectionSearchButtons = XmCreateForm(
        _baseWidget, const_cast<char*>("ovkKeySelectionSearchButtons"), buttons.list(), buttons.count());
    XtManageChild(_ovkKeySelectionSearchButtons);

    OvkArgs name;
    name.add(XmNwidth, 60)
        .add(XmNheight, 20)
        .add(XmNtopAttachment, XmATTACH_FORM)
        .add(XmNtopOffset, 3)
        .add(XmNleftAttachment, XmATTACH_FORM)
        .add(XmNleftOffset, 3)
        .add(XmNrightAttachment, XmATTACH_FORM)
        .add(XmNrightOffset, 3);
    _ovkKeySelectionSearchName = XmCreateLabel(_ovkKeySelectionSearchButtons,
                                               const_cast<char*>("ovkKeySelectionSearchName"),
                                               name.list(), name.count());
    XtManageChild(_ovkKeySelectionSearchName);

    // Each button hangs 3 below the widget given as above, which must already exist as a child of
    // the same form; this fixes the order name, Set All, Clear.
    auto button = [&](const char* buttonName, Widget above, XtCallbackProc callback) {
        OvkArgs args;
        args.add(XmNwidth, 60)
            .add(XmNheight, 30)
            .add(XmNtopAttachment, XmATTACH_WIDGET)
            .addPointer(XmNtopWidget, above)
            .add(XmNtopOffset, 3)
            .add(XmNleftAttachment, XmATTACH_FORM)
            .add(XmNleftOffset, 3);
        Widget w = XmCreatePushButton(_ovkKeySelectionSearchButtons, const_cast<char*>(buttonName),
                                      args.list(), args.count());
        // The client data is a pointer of exactly the type the static callbacks cast back to;
        // passing another class's pointer here would break that cast.
        XtAddCallback(w, XmNactivateCallback, callback, this);
        XtManageChild(w);
        return w;
    };
    _ovkKeySelectionSearchAllButton =
        button("ovkKeySelectionSearchAllButton", _ovkKeySelectionSearchName, setAllCallback);
    _ovkKeySelectionSearchClearButton =
        button("ovkKeySelectionSearchClearButton", _ovkKeySelectionSearchAllButton, clearAllCallback);

    OvkArgs window;
    // Attached on all four sides, the window takes the space gained when the form grows, while the
    // buttons' form is held only at the top and left.
    window.add(XmNwidth, 233)
        .add(XmNheight, 200)
        .add(XmNtopAttachment, XmATTACH_FORM)
        .add(XmNbottomAttachment, XmATTACH_FORM)
        .add(XmNrightAttachment, XmATTACH_FORM)
        .add(XmNleftAttachment, XmATTACH_WIDGET)
        .addPointer(XmNleftWidget, _ovkKeySelectionSearchButtons);
    _ovkKeySelectionSearchKeyListWindow =
        XmCreateScrolledWindow(_baseWidget, const_cast<char*>("ovkKeySelectionSearchKeyListWindow"),
                               window.list(), window.count());
    XtManageChild(_ovkKeySelectionSearchKeyListWindow);

    OvkArgs list;
    // With this policy a click toggles one item and leaves the others as they are, so several
    // values can be selected without a modifier key.
    list.add(XmNwidth, 227).add(XmNheight, 194).add(XmNselectionPolicy, XmMULTIPLE_SELECT);
    _ovkKeySelectionSearchKeyList =
        XmCreateList(_ovkKeySelectionSearchKeyListWindow,
                     const_cast<char*>("ovkKeySelectionSearchKeyList"), list.list(), list.count());
    XtManageChild(_ovkKeySelectionSearchKeyList);
    installDestroyHandler();
}

void OvkKeySelectionSearchUI::setAllCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkKeySelectionSearchUI*>(clientData);
    vkGuard("OvkKeySelectionSearch", [&] { self->setAll(w, callData); });
}

void OvkKeySelectionSearchUI::clearAllCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkKeySelectionSearchUI*>(clientData);
    vkGuard("OvkKeySelectionSearch", [&] { self->clearAll(w, callData); });
}
