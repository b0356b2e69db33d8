/*
 * Builds a form whose inner form fills it, with a logo in one corner and a line of text near the
 * top. The constructor with a parent runs create at once; the other leaves the pointers null, so
 * create must run before the widgets are used.
 */
#include "terrov/app/AppHolderFormUI.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>

#include "lib/ovk/logo/OvkVrlLogo.h"

String AppHolderFormUI::_defaultAppHolderFormUIResources[] = {nullptr};

AppHolderFormUI::AppHolderFormUI(const char* name, Widget parent)
    : VkComponent(name),
      _logo(nullptr),
      _topForm(nullptr),
      _logoForm(nullptr),
      _versionLabel(nullptr),
      _versionRC(nullptr)
{
    create(parent);
}

AppHolderFormUI::AppHolderFormUI(const char* name)
    : VkComponent(name),
      _logo(nullptr),
      _topForm(nullptr),
      _logoForm(nullptr),
      _versionLabel(nullptr),
      _versionRC(nullptr)
{
}

AppHolderFormUI::~AppHolderFormUI()
{
    // The logo is a component with its own object, which destroying the widget tree would not
    // free. It is null if create never ran, and delete accepts that.
    delete _logo;
}

const char* AppHolderFormUI::className() { return "AppHolderFormUI"; }

void AppHolderFormUI::create(Widget parent)
{
    setDefaultResources(parent, _defaultAppHolderFormUIResources);
    // Created unmanaged, unlike the widgets inside it, so nothing appears until show() manages the
    // base widget.
    _topForm = XtVaCreateWidget(_name, xmFormWidgetClass, parent, XmNresizePolicy, XmRESIZE_GROW,
                                nullptr);
    _baseWidget = _topForm;
    // Must follow the assignment of _baseWidget, the widget whose destruction it watches.
    installDestroyHandler();

    _logoForm = XtVaCreateManagedWidget(
        "copyrightForm", xmFormWidgetClass, _topForm, XmNtopAttachment, XmATTACH_FORM,
        XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
        XmATTACH_FORM, XmNwidth, 885, XmNheight, 722, nullptr);

    _logo = new OvkVrlLogo("initialLogo", _logoForm);
    _logo->show();
    // Attached at the bottom and right only, the logo keeps its 68 by 68 size and its corner when
    // the form grows.
    XtVaSetValues(_logo->baseWidget(), XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, XmNtopAttachment, XmATTACH_NONE, XmNleftAttachment, XmATTACH_NONE,
                  XmNwidth, 68, XmNheight, 68, nullptr);

    _versionRC = XtVaCreateManagedWidget(
        "copyrightRC", xmRowColumnWidgetClass, _logoForm, XmNtopAttachment, XmATTACH_FORM,
        XmNtopOffset, 60, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
        XmNwidth, 885, XmNheight, 26, nullptr);
    _versionLabel = XtVaCreateManagedWidget("copyrightLabel", xmLabelWidgetClass, _versionRC,
                                            XmNwidth, 879, XmNheight, 20, nullptr);
}
