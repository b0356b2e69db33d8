/*
 * Makes the logo's drawing area and turns its resize and expose callbacks into virtual calls for a
 * derived panel. The static callbacks get the object as client data, check that it is still a
 * component, then call the virtual method inside vkGuard. The destructor takes the same callbacks
 * off again.
 */
#include "lib/ovk/logo/OvkVrlLogoUI.h"

#include "Vk/VkGuard.h"
#include "Vr/VrVisualDrawingArea.h"
#include "lib/ovk/misc/OvkArgs.h"

String OvkVrlLogoUI::_defaultOvkVrlLogoUIResources[] = {nullptr};

OvkVrlLogoUI::OvkVrlLogoUI(const char* name, Widget parent) : VkComponent(name) { create(parent); }

OvkVrlLogoUI::OvkVrlLogoUI(const char* name) : VkComponent(name) {}

OvkVrlLogoUI::~OvkVrlLogoUI()
{
    if (_baseWidget) {
        // Removal matches on the function and the client data together, so both must equal what
        // create passed.
        XtRemoveCallback(_baseWidget, XmNresizeCallback, resizeLogoCallback, this);
        XtRemoveCallback(_baseWidget, XmNexposeCallback, redrawLogoCallback, this);
    }
}

const char* OvkVrlLogoUI::className() { return "OvkVrlLogoUI"; }

void OvkVrlLogoUI::resizeLogo(Widget, XtPointer) {}

void OvkVrlLogoUI::redrawLogo(Widget, XtPointer) {}

void OvkVrlLogoUI::create(Widget parent)
{
    setDefaultResources(parent, _defaultOvkVrlLogoUIResources);
    OvkArgs args;
    args.add(XmNwidth, 64).add(XmNheight, 64).add(XmNinstallColormap, True).add(XmNditherBackground, True);
    _baseWidget = VrCreateVisualDrawingArea(parent, _name, args.list(), args.count());
    XtAddCallback(_baseWidget, XmNresizeCallback, resizeLogoCallback, this);
    XtAddCallback(_baseWidget, XmNexposeCallback, redrawLogoCallback, this);
    installDestroyHandler();
}

void OvkVrlLogoUI::resizeLogoCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkVrlLogoUI*>(clientData);
    // The check comes before any use of self, because a callback can still arrive with the pointer
    // of a component that is gone.
    if (!isComponent(self)) return;
    vkGuard("OvkVrlLogo", [&] { self->resizeLogo(w, callData); });
}

void OvkVrlLogoUI::redrawLogoCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<OvkVrlLogoUI*>(clientData);
    if (!isComponent(self)) return;
    vkGuard("OvkVrlLogo", [&] { self->redrawLogo(w, callData); });
}
