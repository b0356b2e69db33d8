/*
 * Creates a form with an OpenGL drawing area and routes the area's four callbacks to virtual
 * methods. Each static callback recovers the object from its client data and makes the virtual
 * call inside vkGuard, so a derived class only overrides what it needs.
 */
#include "kinetrope/about/CreditsUI.h"

#include <Xm/Form.h>

#include "Vk/VkGuard.h"
#include "kinetrope/widgets/GLwDrawingArea.h"

String CreditsUI::_defaultCreditsUIResources[] = {nullptr};

CreditsUI::CreditsUI(const char* name, Widget parent) : VkComponent(name), _glwidget(nullptr)
{
    // Runs before any derived constructor body. The form is left unmanaged, so the drawing area is
    // not realized yet and no ginit call arrives at a half-built object.
    create(parent);
}

// Makes no widgets; _glwidget stays null until create is called.
CreditsUI::CreditsUI(const char* name) : VkComponent(name), _glwidget(nullptr) {}

CreditsUI::~CreditsUI() = default;

const char* CreditsUI::className() { return "CreditsUI"; }

void CreditsUI::create(Widget parent)
{
    setDefaultResources(parent, _defaultCreditsUIResources);
    _baseWidget = XtVaCreateWidget(_name, xmFormWidgetClass, parent, XmNresizePolicy,
                                   XmRESIZE_GROW, XmNtopAttachment, XmATTACH_FORM,
                                   XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment,
                                   XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM, nullptr);
    // Has to follow the assignment of _baseWidget, the widget whose destruction it watches.
    installDestroyHandler();
    // RGBA and double buffering decide the visual that Credits::ginit later reads back for its
    // context; credits_CB relies on the second buffer when it swaps.
    _glwidget = XtVaCreateManagedWidget(
        "glwidget", glwMDrawingAreaWidgetClass, _baseWidget, GLwNrgba, True, GLwNdoublebuffer,
        True, GLwNallocateBackground, True, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
        XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
        nullptr);
    // this is passed as a CreditsUI pointer, and the callbacks must cast it back to exactly that
    // type.
    XtAddCallback(_glwidget, GLwNexposeCallback, exposeCallback, this);
    XtAddCallback(_glwidget, GLwNginitCallback, ginitCallback, this);
    XtAddCallback(_glwidget, GLwNinputCallback, inputCallback, this);
    XtAddCallback(_glwidget, GLwNresizeCallback, resizeCallback, this);
}

void CreditsUI::expose(Widget, XtPointer) {}
void CreditsUI::ginit(Widget, XtPointer) {}
void CreditsUI::input(Widget, XtPointer) {}
void CreditsUI::resize(Widget, XtPointer) {}

void CreditsUI::exposeCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("credits expose", [&] { static_cast<CreditsUI*>(clientData)->expose(w, callData); });
}

void CreditsUI::ginitCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("credits init", [&] { static_cast<CreditsUI*>(clientData)->ginit(w, callData); });
}

void CreditsUI::inputCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("credits input", [&] { static_cast<CreditsUI*>(clientData)->input(w, callData); });
}

void CreditsUI::resizeCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    vkGuard("credits resize", [&] { static_cast<CreditsUI*>(clientData)->resize(w, callData); });
}
