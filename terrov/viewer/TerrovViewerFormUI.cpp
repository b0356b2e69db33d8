/*
 * Lays out the map viewer's window: selection view and logo across the top, a slider column down
 * the right side, a legend row along the bottom and, in the space left between them, a frame
 * holding the 3-D viewer. The two-argument constructor delegates to the one that nulls the
 * members, then calls create, which makes the widgets first and ties them to one another
 * afterwards. The destructor takes the parts down in an order that suits those ties. An object
 * built from a name alone has no widgets until create runs.
 */
#include "terrov/viewer/TerrovViewerFormUI.h"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/RowColumn.h>


#include "lib/ovk/logo/OvkVrlLogo.h"
#include "lib/ovk/selection/OvkSelectionView.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "terrov/viewer/TerrovExaminerViewer.h"

String TerrovViewerFormUI::_defaultTerrovViewerFormUIResources[] = {nullptr};

TerrovViewerFormUI::TerrovViewerFormUI(const char* name, Widget parent)
    : TerrovViewerFormUI(name)
{
    // The delegated constructor has finished by now, so an exception out of create still runs the
    // destructor, which copes with a half-built form because members not yet made are null.
    create(parent);
}

TerrovViewerFormUI::TerrovViewerFormUI(const char* name)
    : VkComponent(name),
      _selectionInfo(nullptr),
      _vrlLogo(nullptr),
      _ovkAnimationPanel(nullptr),
      _terrovExaminerViewer(nullptr),
      _geoLegendRC(nullptr),
      _terrovFrame(nullptr),
      _sliderMainForm(nullptr)
{
}

TerrovViewerFormUI::~TerrovViewerFormUI()
{
    // These two go while their parents, the frame and the slider column, still exist. Deleting a
    // null pointer does nothing, so a form that was never created passes through here too.
    delete _terrovExaminerViewer;
    delete _ovkAnimationPanel;
    // The form's children are attached to one another: destroyed one by one,
    // the form lays out the rest against freed siblings. Destroy the form
    // whole; the components on it then find their widgets gone.
    if (_baseWidget) XtDestroyWidget(_baseWidget);
    delete _selectionInfo;
    delete _vrlLogo;
}

const char* TerrovViewerFormUI::className() { return "TerrovViewerFormUI"; }

void TerrovViewerFormUI::create(Widget parent)
{
    setDefaultResources(parent, _defaultTerrovViewerFormUIResources);
    _baseWidget = XtVaCreateWidget(_name, xmFormWidgetClass, parent, XmNresizePolicy,
                                   XmRESIZE_GROW, nullptr);
    // Needs _baseWidget to be set. The handler clears _baseWidget when the widget is destroyed
    // from outside, so the destructor does not destroy it a second time.
    installDestroyHandler();

    _selectionInfo = new OvkSelectionView("selectionInfo", _baseWidget);
    _selectionInfo->show();
    _vrlLogo = new OvkVrlLogo("vrlLogo", _baseWidget);
    _vrlLogo->show();
    _sliderMainForm = XtVaCreateManagedWidget("sliderMainForm", xmFormWidgetClass, _baseWidget,
                                              XmNresizePolicy, XmRESIZE_GROW, nullptr);
    _ovkAnimationPanel = new OvkComplexTwoSliderForm("ovkAnimationPanel", _sliderMainForm);
    _ovkAnimationPanel->show();
    _geoLegendRC = XtVaCreateManagedWidget("geoLegendRC", xmRowColumnWidgetClass, _baseWidget,
                                           nullptr);
    _terrovFrame = XtVaCreateManagedWidget("terrovFrame", xmFrameWidgetClass, _baseWidget, nullptr);

    // Attachments name sibling widgets, so they wait until the widgets above exist. Along the top
    // the chain runs leftwards from the form's right edge: slider column, logo, selection view.
    XtVaSetValues(_selectionInfo->baseWidget(), XmNtopAttachment, XmATTACH_FORM,
                  XmNbottomAttachment, XmATTACH_NONE, XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, _vrlLogo->baseWidget(),
                  XmNwidth, 519, XmNheight, 86, nullptr);
    XtVaSetValues(_vrlLogo->baseWidget(), XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 10,
                  XmNbottomAttachment, XmATTACH_NONE, XmNleftAttachment, XmATTACH_NONE,
                  XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, _sliderMainForm, XmNwidth,
                  68, XmNheight, 68, nullptr);
    XtVaSetValues(_sliderMainForm, XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment,
                  XmATTACH_WIDGET, XmNbottomWidget, _geoLegendRC, XmNleftAttachment,
                  XmATTACH_NONE, XmNrightAttachment, XmATTACH_FORM, XmNwidth, 294, XmNheight, 714,
                  nullptr);
    XtVaSetValues(_ovkAnimationPanel->baseWidget(), XmNtopAttachment, XmATTACH_FORM,
                  XmNbottomAttachment, XmATTACH_NONE, XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_NONE, XmNwidth, 294, XmNheight, 714, nullptr);
    XtVaSetValues(_geoLegendRC, XmNtopAttachment, XmATTACH_NONE, XmNbottomAttachment,
                  XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                  XmATTACH_FORM, XmNwidth, 889, XmNheight, 16, nullptr);
    // Tied on all four sides, the frame takes up the change when the form is resized. Its width of
    // 595 plus the slider column's 294 makes the legend row's 889.
    XtVaSetValues(_terrovFrame, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                  _selectionInfo->baseWidget(), XmNbottomAttachment, XmATTACH_WIDGET,
                  XmNbottomWidget, _geoLegendRC, XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, _sliderMainForm, XmNwidth,
                  595, XmNheight, 624, nullptr);

    _terrovExaminerViewer = new TerrovExaminerViewer(_terrovFrame, "terrovExaminerViewer");
    _terrovExaminerViewer->setPopupMenuEnabled(FALSE);
    _terrovExaminerViewer->show();
    XtVaSetValues(_terrovExaminerViewer->getWidget(), XmNwidth, 589, XmNheight, 618, nullptr);
}
