/*
 * Sets up and drives the map window around an examiner viewer: height slider, help button, menu
 * toggles and duplicate windows. A menu handler typically decodes the toggle's callback data and
 * calls a setter, which applies the value and updates the button, so copy() can use the same
 * setters without a menu event. The settings object describes the map, while window state such as
 * the random-colour flag lives in the viewer. copy() carries over both, builds the scene from them
 * and shows the new window last.
 */
#include "terrov/viewer/TerrovViewer.h"

#include <Xm/Form.h>
#include <Xm/ToggleB.h>

#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Vk/VkApp.h>
#include <Vk/VkGuard.h>
#include <Vk/VkInfoDialog.h>
#include <Vk/VkMenuToggle.h>
#include <Vk/VkResource.h>

#include "lib/cf/CfColor.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/ops/DvVectorTableArray.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/legends/OvkLabelLegend.h"
#include "lib/ovk/logo/OvkVrlLogo.h"
#include "lib/ovk/slider/OvkHeightSlider.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "lib/dg/nodes/DgGeography.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/InterfaceTrap.h"
#include "terrov/viewer/FilterWindow.h"
#include "terrov/viewer/TerrovViewerForm.h"

namespace {

// The new state of a toggle, from its callback data.
char toggleState(XtPointer callData)
{
    auto* cbs = static_cast<XmToggleButtonCallbackStruct*>(callData);
    // Missing callback data reads as off.
    return cbs && cbs->set ? 1 : 0;
}

SoText2* makeCentredText()
{
    SoText2* text = new SoText2;
    // This reference belongs to the viewer, whose destructor gives it back with unref().
    text->ref();
    text->string.setValue("");
    text->justification = SoText2::CENTER;
    return text;
}

}  // namespace

// The application object must exist already, since its display supplies the multi-click time. Of
// the scene nodes only the two texts are made here; the others start null, which the destructor
// and heightAdjust() allow for.
TerrovViewer::TerrovViewer(const char* name, AppHolder* holder)
    : TerrovViewerUI(name, holder),
      _settings(this),
      _objectsVar(nullptr),
      _gfxObjectsColumnIndex(DV_SEARCH_NO_MATCH),
      _gfxKeywordsColumnIndex(DV_SEARCH_NO_MATCH),
      _gfxFullNameColumnIndex(DV_SEARCH_NO_MATCH),
      _currentLevel(0),
      _nSliders(0),
      _nPositionsA(1),
      _nPositionsB(1),
      _nSnapshots(1),
      _summTitle(""),
      _root(nullptr),
      _overlayRoot(nullptr),
      _geographyGroup(nullptr),
      _highlightContent(nullptr),
      _highlight(nullptr),
      _geography(nullptr),
      _outlinesGroup(nullptr),
      _outlinesPickStyle(nullptr),
      _tilt(nullptr),
      _shapeHints(nullptr),
      _messageText(makeCentredText()),
      _titleText(makeCentredText()),
      _lowestViewedHeight(VIEWED_HEIGHT_MIN),
      _heightSlider(nullptr),
      _nullColor{0.01f, 0.01f, 0.01f},
      _fraction{0, 0},
      _position{0, 0},
      _rounded{0, 0},
      _selectedObject(nullptr),
      _selectedGfxTable(nullptr),
      _selectedRow(DV_SEARCH_NO_MATCH),
      _multiClickTime(XtGetMultiClickTime(theApplication->display())),
      _lastPress{0, 0},
      _buildCount(0),
      _firstBuildDone(0),
      _useRandomColors(0),
      _heightLegendMade(0),
      _colorLegendMade(0),
      _syncTerrovSliders(0),
      _showVerticalSliders(0),
      _displayXYcoordinates(0),
      _heightLegend(nullptr),
      _colorLegend(nullptr),
      _filterWindow(nullptr),
      _filterPanel(nullptr),
      _previousDrawStyle(SoXtViewer::VIEW_AS_IS),
      _previousViewing(1),
      _previousHeightScale(1.0f),
      _minUnscaledX(0),
      _maxUnscaledX(0),
      _minUnscaledY(0),
      _maxUnscaledY(0),
      _midX(0),
      _midY(0),
      _scaleXY(1),
      _absMaxUnscaledXY(0)
{
    _heightSlider = new OvkHeightSlider("heightAdjustControl",
                                        examinerViewer()->getAppPushButtonParent());
    // Dragging and the final value share one callback, so the height scale follows the slider
    // while it moves.
    _heightSlider->addCallback(OvkHeightSlider::dragCallback, heightSliderCB, this);
    _heightSlider->addCallback(OvkHeightSlider::valueChangedCallback, heightSliderCB, this);
    _heightSlider->show();
    installHelpButton();
    readResources();
}

TerrovViewer::~TerrovViewer()
{
    // The pending time-out has to go first, or it could fire after the viewer is gone.
    if (_pendingDrill.id) XtRemoveTimeOut(_pendingDrill.id);
    // A hidden filter window would keep the process alive.
    delete _filterWindow;
    delete _heightLegend;
    delete _colorLegend;
    delete _heightSlider;
    // The roots and shape hints can still be null if no scene was built, whereas the two texts
    // exist from construction and need no test.
    if (_shapeHints) _shapeHints->unref();
    if (_root) _root->unref();
    if (_overlayRoot) _overlayRoot->unref();
    _messageText->unref();
    _titleText->unref();
}

const char* TerrovViewer::className() { return "TerrovViewer"; }

SoXtExaminerViewer* TerrovViewer::examinerViewer() const
{
    return _terrovViewerForm->examinerViewer();
}

void TerrovViewer::readResources()
{
    const char* nullColor = VkGetResource("nullColor", "NullColor");
    float rgb[3];
    // Parsed into a local array first, so a missing or unreadable resource leaves the
    // constructor's 0.01 for each component in place.
    if (nullColor && CfColor::convertStringToFloats(nullColor, rgb[0], rgb[1], rgb[2]))
        for (int i = 0; i < 3; i++) _nullColor[i] = rgb[i];
    const char* prefix = VkGetResource("pointerIsOverStr", "PointerIsOverStr");
    _pointerIsOverStr = std::string(prefix ? prefix : "Pointer is over:") + "  ";
}

// The examiner viewer's help button posts the viewer's own help text.
void TerrovViewer::installHelpButton()
{
    // The help button is reached by its position among the viewer's widgets. The exact child count
    // is asserted before a list is indexed, so a different widget layout trips the assertion
    // instead of getting the wrong button rewired.
    auto children = [](Widget w, Cardinal expected) {
        WidgetList list = nullptr;
        Cardinal n = 0;
        XtVaGetValues(w, XmNchildren, &list, XmNnumChildren, &n, nullptr);
        FATAL_ASSERT(n == expected);
        return list;
    };
    // The path is the fourth of 4 children, then the second of 2, then the third of 8.
    Widget rightTrimForm = children(examinerViewer()->getWidget(), 4)[3];
    Widget buttonForm = children(rightTrimForm, 2)[1];
    Widget help = children(buttonForm, 8)[2];
    // The built-in help callback must be removed, or it would run as well as the new one.
    XtRemoveAllCallbacks(help, XmNactivateCallback);
    XtAddCallback(help, XmNactivateCallback, helpButtonCallback, this);
}

void TerrovViewer::helpButtonCallback(Widget, XtPointer clientData, XtPointer)
{
    vkGuard("help", [&] {
        TerrovViewer* viewer = static_cast<TerrovViewer*>(clientData);
        VkInfoDialog* dialog = getTheInfoDialog();
        dialog->setTitle("Help_popup*title");
        dialog->post("viewer*helpText", viewer->holder());
    });
}

void TerrovViewer::heightSliderCB(VkCallbackObject*, void* clientData, void* callData)
{
    static_cast<TerrovViewer*>(clientData)->heightAdjust(*static_cast<float*>(callData));
}

void TerrovViewer::heightAdjust(float multiplier)
{
    // Before a geography exists the pointer is null and the cast gives null, so moving the slider
    // has no effect; a node of another class is skipped in the same way.
    if (DgGeography* geography = dynamic_cast<DgGeography*>(_geography))
        geography->setHeightScale(multiplier);
}

Boolean TerrovViewer::okToQuit()
{
    return _terrovViewerForm->sliderForm()->okToQuit();
}

// --- Where the settings show ---

void TerrovViewer::showDiscreteDataPointsChanged(char flag)
{
    // Both the menu button and the slider form show this flag, so they are updated together to
    // stay in step.
    _showDiscretePointsButton->setVisualState(flag ? True : False);
    _terrovViewerForm->sliderForm()->setShowDiscreteDataPoints(flag ? True : False);
}

void TerrovViewer::titleStringChanged(const char* text)
{
    _titleText->string.setValue(text);
}

// --- Toggles and their setters ---

void TerrovViewer::showWindowDecoration(Widget, XtPointer callData)
{
    setShowWindowDecoration(toggleState(callData));
}

void TerrovViewer::setShowWindowDecoration(char flag)
{
    examinerViewer()->setDecoration(flag ? TRUE : FALSE);
    _showWindowDecorationButton->setVisualState(flag ? True : False);
}

void TerrovViewer::showVerticalSliders(Widget, XtPointer callData)
{
    setShowVerticalSliders(toggleState(callData));
}

// Switches between two layouts. Without sliders, the frame and logo attach to the form's right
// edge and the column is unmapped; with them, both attach to the column. Only the column's mapping
// changes here, not whether it is managed.
void TerrovViewer::setShowVerticalSliders(char flag)
{
    _showVerticalSliders = flag;
    _showVerticalSlidersButton->setVisualState(flag ? True : False);
    TerrovViewerForm* form = _terrovViewerForm;
    Widget frame = form->frame();
    Widget logo = form->logo()->baseWidget();
    Widget column = form->sliderColumn();
    if (!flag) {
        XtVaSetValues(frame, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 0, nullptr);
        // An opposite-form attachment measures the left edge from the form's right side. With
        // offset -68 in a form 700 pixels wide, the logo starts at x = 632.
        XtVaSetValues(logo, XmNrightAttachment, XmATTACH_FORM, XmNleftAttachment,
                      XmATTACH_OPPOSITE_FORM, XmNleftOffset, -68, nullptr);
        XtSetMappedWhenManaged(column, False);
        form->sliderForm()->hide();
        return;
    }
    form->sliderForm()->setShowDiscreteDataPoints(_settings.getShowDiscreteDataPoints() ? True : False);
    XtVaSetValues(frame, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, column,
                  XmNrightOffset, 0, nullptr);
    // Here the left edge is measured from the column's own left edge: with the column at x = 600,
    // the logo starts at 532 and ends where the column begins.
    XtVaSetValues(logo, XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, column,
                  XmNleftAttachment, XmATTACH_OPPOSITE_WIDGET, XmNleftWidget, column,
                  XmNleftOffset, -68, nullptr);
    form->sliderForm()->show();
    // Mapped last, when the frame and logo have already been attached clear of the column.
    XtSetMappedWhenManaged(column, True);
}

void TerrovViewer::showDiscreteDataPoints(Widget, XtPointer callData)
{
    setShowDiscreteDataPoints(toggleState(callData));
}

void TerrovViewer::useRandomColors(Widget, XtPointer callData)
{
    _useRandomColors = toggleState(callData);
    // Without a data table there is nothing to recolour; the stored flag waits for a later build.
    if (!_activeDataTable) return;
    // A rebuild from the menu: an error shows and the window lives on.
    InterfaceTrap::run(_holder, [this] {
        buildSceneGraph();
        updateViewedGeography();
    });
}

// Stores and shows the flag without rebuilding, unlike the menu handler, so a caller that wants it
// in the scene must set it before the build, as copy() does.
void TerrovViewer::setUseRandomColors(char flag)
{
    _useRandomColors = flag;
    _useRandomColorsButton->setVisualState(flag ? True : False);
}

void TerrovViewer::displayXYcoordinates(Widget, XtPointer callData)
{
    setDisplayXYcoordinates(toggleState(callData));
}

void TerrovViewer::syncTerrovSliders(Widget, XtPointer callData)
{
    setSyncTerrovSliders(toggleState(callData));
}

void TerrovViewer::setSyncTerrovSliders(char flag)
{
    // Repeating the current state returns early, so the slider form is not told to enable or
    // disable synchronising twice in a row.
    if (flag == _syncTerrovSliders) return;
    _terrovViewerForm->sliderForm()->enableSyncTerrovSliders(flag ? True : False);
    _syncTerrovSlidersButton->setVisualState(flag ? True : False);
    _syncTerrovSliders = flag;
}

// --- Copy Other ---

WindowApp* TerrovViewer::copy(AppHolder* holder)
{
    // The order below matters: the scene is built from the settings, so they are all filled in
    // before buildGraphics() runs.
    TerrovViewer* viewer = new TerrovViewer(name(), holder);
    TerrovViewerSettings& to = viewer->_settings;
    const TerrovViewerSettings& from = _settings;
    // Each window moves and filters on its own: the copy gets its own
    // state over the same tables, without the filter.
    if (CfGeoHierarchy* source = from.getGeoHierarchy()) {
        // The local reference keeps the new state alive until the settings have received it.
        GeoRef<CfGeoHierarchy> hierarchy(source->copyState(false));
        to.setGeoHierarchy(hierarchy.get());
    }
    // The outlines hierarchy is handed over as it is, without the copyState() used for the map's
    // own hierarchy.
    to.setGeoOutlinesHierarchy(from.getGeoOutlinesHierarchy());
    to.setSliderVars(from.getSliderAKeyVar(), from.getSliderBKeyVar(), from.getSliderAVars(),
                     from.getSliderBVars(), from.getSliderABVars());

    heightInfoStruct& height = _settings.heightInfo();
    heightInfoStruct& toHeight = to.heightInfo();
    // With no height variable the setter is skipped and the copy keeps its initial one; the scale
    // and legend values are carried over regardless.
    if (height._heightVar) to.setHeightVar(&toHeight, height._heightVar);
    toHeight._heightScale = height._heightScale;
    toHeight._legendOn = height._legendOn;
    to.setHeightLegendTitle(&toHeight, height._legendTitle);

    colorInfoStruct& color = _settings.colorInfo();
    colorInfoStruct& toColor = to.colorInfo();
    // The colour parts are independent of each other: a map with a variable but no scale list
    // passes on the variable and leaves the copy's initial scale list alone.
    if (color._colorVar) to.setColorVar(&toColor, color._colorVar);
    if (color._colorList) to.setColorList(&toColor, color._colorList);
    if (color._scaleList) to.setColorScaleList(&toColor, color._scaleList);
    if (color._bucketsList) to.setColorBucketsList(&toColor, color._bucketsList);
    toColor._legendOn = color._legendOn;
    to.setColorLegendTitle(&toColor, color._legendTitle);
    for (int i = 0; i < color._nLegendLabels; i++)
        to.addColorLegendLabel(&toColor, color._legendLabels[i]);
    to.setColorNormalize(&toColor, color._normalize);

    viewer->setUseRandomColors(_useRandomColors);
    if (from.getMessage()) to.setMessage(from.getMessage());
    if (from.getExecute()) to.setExecute(from.getExecute());
    to.setTitleString(from.getTitleString());

    viewer->buildGraphics();

    // Comes before the vertical sliders, whose setter reads this setting again and passes it to
    // the slider form.
    viewer->setShowDiscreteDataPoints(from.getShowDiscreteDataPoints());
    viewer->setShowVerticalSliders(_showVerticalSliders);
    // Decoration is read from the examiner viewer itself, because that is where
    // setShowWindowDecoration() puts it.
    viewer->setShowWindowDecoration(examinerViewer()->isDecoration() ? 1 : 0);
    // A new viewer starts with synchronising off, so a set flag takes effect here and a clear one
    // returns early.
    viewer->setSyncTerrovSliders(_syncTerrovSliders);
    viewer->show();
    return viewer;
}
