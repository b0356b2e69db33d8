// The form's set-up and settings: dimensions, names and value lines,
// summary data and its legend, and the end of its life.
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"

#include <Inventor/sensors/SoTimerSensor.h>
#include <Xm/Form.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Vk/VkFormat.h"
#include "Vk/VkMsgApp.h"
#include "Vk/VkResource.h"
#include "Vk/VkWarningDialog.h"
#include "lib/cf/CfColor.h"
#include "lib/cf/CfColorList.h"
#include "lib/cf/CfColorValueList.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/misc/OvkLabelString.h"
#include "platform/base/FatalAssert.h"
#include "platform/base/Utf8.h"

const char* const OvkComplexTwoSliderForm::complexTwoSlider1Callback = "complexOneSlider1Callback";
const char* const OvkComplexTwoSliderForm::complexTwoSlider2Callback = "complexOneSlider2Callback";
// Width of one blank in pixels, shared by all forms; 0 means not measured yet. setDimensionValue
// measures it on first use.
Dimension OvkComplexTwoSliderForm::_blankWidth = 0;

namespace {
constexpr double kAnimationInterval = 0.05;  // seconds between ticks
// Upper limit for the blanks that centre a value line; more would point to a wrong width.
constexpr int kMaxPrependBlankCount = 100;
constexpr int kMinScaleMultiple = 50;
constexpr int kOneDimensionHeight = 30;

// Forms of one process are told apart in notices by this number.
uint32_t nextFormId()
{
    // Numbering starts at 1. Forms of different processes can carry the same number and are told
    // apart by the process id.
    static uint32_t last = 0;
    return ++last;
}
}  // namespace

OvkComplexTwoSliderForm::OvkComplexTwoSliderForm(const char* name, Widget parent)
    : OvkComplexTwoSliderFormUI(name, parent), _path(this)
{
    construct();
}

OvkComplexTwoSliderForm::OvkComplexTwoSliderForm(const char* name)
    : OvkComplexTwoSliderFormUI(name), _path(this)
{
    construct();
}

// Common part of both constructors. Plain members are set first, so that the destructor finds
// valid values even when there is no base widget and the function returns early. In that case no
// legend exists, and the methods that use it must not be called.
void OvkComplexTwoSliderForm::construct()
{
    std::fill(_sliderPositions, _sliderPositions + 4, 0.0f);
    _nDimensions = 0;
    _dimensions[0] = _dimensions[1] = 0;
    _max[0] = _max[1] = 0.0f;
    _dimensionName[0] = _dimensionName[1] = nullptr;
    _dimensionValue[0] = _dimensionValue[1] = nullptr;
    _boldFont = nullptr;
    _complexLabelPixelWidth = 0;
    _ovkColorLegend = nullptr;
    _legendEnabled = True;
    _showDataPoints = True;
    _glxContext = nullptr;
    _glDisplay = nullptr;
    _gridLists = 0;
    // Starts out true, and setSummData and setSummDataColors set it again after a change.
    _gridListsStale = true;
    _glWidth = _glHeight = 0;
    _pathMarkerHalfWidth = _pathMarkerHalfHeight = 0.0f;
    _dataPointHalfWidth = _dataPointHalfHeight = 0.0f;
    _syncEnabled = False;
    _msgClient = nullptr;
    _syncPattern = _queryPattern = nullptr;
    _processId = static_cast<int32_t>(getpid());
    _formId = nextFormId();

    // Created before the early return because the destructor and widgetDestroyed use it without a
    // null check. It is not scheduled here.
    _animateSensor = new SoTimerSensor(animateSensorCB, this);
    _animateSensor->setInterval(SbTime(kAnimationInterval));
    if (!_baseWidget) return;

    // The scales run from 0 to 1000 whatever the grid size; setDimensions works out the page step
    // in these units.
    for (Widget scale : {_ovkComplexSliderScale1, _ovkComplexSliderScale2, _ovkPathScale}) {
        XtVaSetValues(scale, XmNminimum, 0, XmNmaximum, 1000, XmNvalue, 0, nullptr);
    }
    XtVaSetValues(_ovkSpeedScale, XmNminimum, 1, XmNmaximum, 100, XmNvalue, 50, nullptr);
    int speed = 0;
    // Setting XmNvalue calls no callback, so the starting speed is read back and passed to the
    // path by hand.
    XmScaleGetValue(_ovkSpeedScale, &speed);
    _path.setSpeed(speed);

    setValueFieldLook();

    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float red[3] = {1.0f, 0.0f, 0.0f};
    readSummaryColor("lowSummDataColor", "LowSummDataColor", "badLowSummDataColor",
                     "The colour \"%s\" of lowSummDataColor cannot be read; white is used.", white,
                     false);
    readSummaryColor("highSummDataColor", "highSummDataColor", "badHighSummDataColor",
                     "The colour \"%s\" of highSummDataColor cannot be read; red is used.", red, true);

    _ovkColorLegend = new OvkColorLegend("summaryColorLegend", _ovkSummaryLegendRC);
    // The form is narrower than a title and two large sums side by side:
    // the values go under the title.
    XtVaSetValues(_ovkColorLegend->titleWidget(), XmNbottomAttachment, XmATTACH_NONE, nullptr);
    XtVaSetValues(_ovkColorLegend->rowWidget(), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                  _ovkColorLegend->titleWidget(), XmNleftAttachment, XmATTACH_FORM,
                  XmNrightAttachment, XmATTACH_NONE, nullptr);
}

OvkComplexTwoSliderForm::~OvkComplexTwoSliderForm()
{
    // A form replaced without being asked to quit must leave no action
    // that a later notice would call, and no scheduled tick.
    removeSyncActions();
    delete _animateSensor;
    delete _ovkColorLegend;
    if (_glxContext) {
        // GLX puts off destroying a context that is still current, so it is released first.
        if (glXGetCurrentContext() == _glxContext) glXMakeCurrent(_glDisplay, None, nullptr);
        glXDestroyContext(_glDisplay, _glxContext);
    }
    for (int i = 0; i < 2; ++i) {
        // Names and values that were never set are null, which XtFree accepts.
        XtFree(_dimensionName[i]);
        XtFree(_dimensionValue[i]);
    }
    if (_boldFont) XmRenderTableFree(_boldFont);
}

const char* OvkComplexTwoSliderForm::className() { return "OvkComplexTwoSliderForm"; }

// Makes the two text fields look like plain labels: no border, margin, cursor or keyboard focus.
// It also records the font and the width that setDimensionValue needs to fit its lines.
void OvkComplexTwoSliderForm::setValueFieldLook()
{
    auto font = reinterpret_cast<XmRenderTable>(
        VkGetResource(_baseWidget, "boldLabelFont", "BoldLabelFont", XmRRenderTable, "fixed"));
    // The converted table belongs to the resource cache: keep a copy.
    _boldFont = font ? XmRenderTableCopy(font, nullptr, 0) : nullptr;
    Pixel background = reinterpret_cast<Pixel>(
        VkGetResource(_baseWidget, "basicBackground", "BasicBackground", XmRPixel, "Black"));
    for (Widget field : {_ovkComplexLabel1, _ovkComplexLabel2}) {
        XtVaSetValues(field, XmNbackground, background, XmNmarginHeight, 0, XmNmarginWidth, 0,
                      XmNhighlightThickness, 0, XmNshadowThickness, 0, XmNtraversalOn, False,
                      XmNcursorPositionVisible, False, nullptr);
        if (_boldFont) XtVaSetValues(field, XmNrenderTable, _boldFont, nullptr);
    }
    Dimension width2 = 0;
    XtVaGetValues(_ovkComplexLabel1, XmNwidth, &_complexLabelPixelWidth, nullptr);
    XtVaGetValues(_ovkComplexLabel2, XmNwidth, &width2, nullptr);
    // One stored width serves both fields, so they must be equally wide.
    FATAL_ASSERT(_complexLabelPixelWidth == width2);
}

// Takes a summary colour from the resources. A missing resource quietly gives the fallback; one
// that cannot be read gives the fallback and a warning dialog.
void OvkComplexTwoSliderForm::readSummaryColor(const char* name, const char* className,
                                               const char* badKey, const char* fallbackTemplate,
                                               const float fallback[3], bool high)
{
    float rgb[3] = {fallback[0], fallback[1], fallback[2]};
    const char* text = VkGetResource(name, className);
    if (text && !CfColor::convertStringToFloats(text, rgb[0], rgb[1], rgb[2])) {
        // The resource text is a template: "%s" takes the colour, nothing
        // else in it is interpreted.
        const char* templ = VkGetResource(badKey, badKey);
        std::string warning = VkFormatText(templ ? templ : fallbackTemplate, {text});
        getTheWarningDialog()->postText(warning.c_str(), _baseWidget);
        // The conversion was given rgb directly and may have changed part of it before failing.
        rgb[0] = fallback[0];
        rgb[1] = fallback[1];
        rgb[2] = fallback[2];
    }
    if (high) {
        _summary.setHighColor(rgb[0], rgb[1], rgb[2]);
    } else {
        _summary.setLowColor(rgb[0], rgb[1], rgb[2]);
    }
}

// Must come before setSummData with values, which relies on the sizes. sizes needs nDimensions
// entries; one dimension is kept as a grid of size n x 1, so products and loops over both
// dimensions still work.
void OvkComplexTwoSliderForm::setDimensions(int nDimensions, const int* sizes)
{
    FATAL_ASSERT(nDimensions == 1 || nDimensions == 2);
    _nDimensions = nDimensions;
    _dimensions[0] = sizes[0];
    _dimensions[1] = nDimensions == 2 ? sizes[1] : 1;
    // The highest grid index of each dimension: 5 points give 4.0, a single point gives 0.
    for (int d = 0; d < 2; ++d) _max[d] = _dimensions[d] > 1 ? static_cast<float>(_dimensions[d] - 1) : 0.0f;
    _path.setGrid(_dimensions[0], _dimensions[1]);

    for (int d = 0; d < 2; ++d) {
        // A single point has no grid step, and the division below would be by zero.
        if (_dimensions[d] <= 1) continue;
        // The page step: whole grid steps of at least 50 scale units.
        float step = 1000.0f / static_cast<float>(_dimensions[d] - 1);
        // 11 points give a step of 100, which is used as it is. 41 points give 25, doubled to 50.
        // 31 points give 33.3, doubled to 66.7 and rounded to 67.
        float multiple = step;
        while (multiple < kMinScaleMultiple) multiple += step;
        XtVaSetValues(sliderScale(d + 1), XmNscaleMultiple, static_cast<int>(std::lround(multiple)), nullptr);
    }
    if (nDimensions == 1) oneDimensionLayout();
    // The drawing area may have been made ready before the dimensions came.
    if (XtIsRealized(_ovkGlwidget)) initGL();
}

// Turns the form into its one-dimensional shape. The second scale is only unmapped, not unmanaged,
// so it keeps its place and the form's layout does not shift.
void OvkComplexTwoSliderForm::oneDimensionLayout()
{
    ovkSetLabelString(_ovkScaleLabel2, "");
    XtSetSensitive(_ovkScaleLabel2, False);
    XtSetMappedWhenManaged(_ovkComplexSliderScale2, False);
    Dimension height = 0;
    int topOffset = 0;
    XtVaGetValues(_ovkGlwidget, XmNheight, &height, XmNtopOffset, &topOffset, nullptr);
    // An area 200 high at offset 10 becomes 30 high at offset 180, with its bottom still at 210. A
    // repeated call finds the height already right and moves nothing.
    if (height != kOneDimensionHeight) {
        // The strip keeps the area's bottom edge, so nothing below moves.
        XtVaSetValues(_ovkGlwidget, XmNheight, kOneDimensionHeight, XmNtopOffset,
                      topOffset + height - kOneDimensionHeight, nullptr);
    }
    XtVaSetValues(_ovkSummaryLegendRC, XmNleftOffset, 10, nullptr);
}

// The form keeps its own copy, and null counts as an empty name. The name has to be set before the
// first setDimensionValue, which asserts it.
void OvkComplexTwoSliderForm::setDimensionName(int dimensionNum, const char* name)
{
    FATAL_ASSERT(dimensionNum == 1 || dimensionNum == 2);
    int index = dimensionNum - 1;
    XtFree(_dimensionName[index]);
    _dimensionName[index] = XtNewString(name ? name : "");
    ovkSetLabelString(nameLabel(dimensionNum), _dimensionName[index]);
}

// Width in the bold font. Without that font it is 0, so no text ever counts as too wide.
Dimension OvkComplexTwoSliderForm::textWidth(const char* text) const
{
    if (!_boldFont) return 0;
    XmString s = XmStringCreateLocalized(const_cast<char*>(text));
    Dimension width = XmStringWidth(_boldFont, s);
    XmStringFree(s);
    return width;
}

// Shows "name: value" centred in the dimension's field. The name is shortened when the line is too
// wide, and leading blanks do the centring.
void OvkComplexTwoSliderForm::setDimensionValue(int dimensionNum, const char* value)
{
    FATAL_ASSERT(dimensionNum == 1 || dimensionNum == 2);
    int index = dimensionNum - 1;
    FATAL_ASSERT(_dimensionName[index]);
    if (!value) value = "";
    // An unchanged value leaves the field alone, which spares needless redrawing while a slider
    // moves.
    if (_dimensionValue[index] && strcmp(_dimensionValue[index], value) == 0) return;
    XtFree(_dimensionValue[index]);
    _dimensionValue[index] = XtNewString(value);

    std::string name = _dimensionName[index];
    std::string text = name + ": " + value;
    // Only the name gives way, one character at a time from its end and never below four; the
    // value stays whole even if the line is still too wide. name is a local copy, so a shorter
    // value can later show more of it.
    while (textWidth(text.c_str()) > _complexLabelPixelWidth && utf8Length(name) > 4) {
        utf8PopBack(name);
        text = name + ": " + value;
    }
    if (!_blankWidth) _blankWidth = textWidth(" ");
    int spare = static_cast<int>(_complexLabelPixelWidth) - static_cast<int>(textWidth(text.c_str()));
    int prependBlankCount = 0;
    // Half the spare width in whole blanks: a field of 200 pixels, a text of 140 and a blank of 5
    // give 60 / 2 / 5 = 6 blanks.
    if (spare > 0 && _blankWidth > 0) prependBlankCount = static_cast<int>(std::lround(spare / 2.0 / _blankWidth));
    FATAL_ASSERT(prependBlankCount <= kMaxPrependBlankCount);
    text.insert(0, static_cast<size_t>(prependBlankCount), ' ');
    XmTextFieldSetString(valueField(dimensionNum), const_cast<char*>(text.c_str()));
}

// Takes one value per grid point, _dimensions[0] * _dimensions[1] in all, and updates the legend
// and the drawing. With null values the summary is left as it is and the legend gets the single
// value 0.
void OvkComplexTwoSliderForm::setSummData(const double* values, const char* title)
{
    CfColorValueList* valueList = new CfColorValueList(2);
    // Holds a reference while the legend is being set; the matching unref below gives it up.
    valueList->ref();
    if (values) {
        FATAL_ASSERT(_nDimensions == 1 || _nDimensions == 2);
        _summary.setValues(values, _dimensions[0] * _dimensions[1]);
        valueList->addValue(_summary.minimum(), 0);
        valueList->addValue(_summary.maximum(), 1);
    } else {
        valueList->addValue(0.0, 0);
    }
    CfColorList* colors = new CfColorList(2);
    colors->ref();
    // Low before high, matching the value positions 0 (minimum) and 1 (maximum) above.
    colors->addColor(_summary.lowColor());
    colors->addColor(_summary.highColor());
    _ovkColorLegend->setLegend(title, colors, valueList);
    // The legend is filled even while disabled, so enableLegend(True) later shows the current
    // data.
    if (_legendEnabled) _ovkColorLegend->show();
    colors->unref();
    valueList->unref();
    _gridListsStale = true;
    draw();
}

// Only stores the colours: nothing is redrawn here, and the legend receives them with the next
// setSummData.
void OvkComplexTwoSliderForm::setSummDataColors(int low, int high)
{
    float r, g, b;
    CfColor::convertIntToFloats(low, r, g, b);
    _summary.setLowColor(r, g, b);
    CfColor::convertIntToFloats(high, r, g, b);
    _summary.setHighColor(r, g, b);
    _gridListsStale = true;
}

void OvkComplexTwoSliderForm::enableLegend(Boolean flag)
{
    FATAL_ASSERT(_ovkColorLegend);
    _legendEnabled = flag;
    if (flag) {
        _ovkColorLegend->show();
    } else {
        _ovkColorLegend->hide();
    }
}

// Used by the program and, through showDataPointsToggle, by the user. The toggle is set without
// notification, so the call does not come back here.
void OvkComplexTwoSliderForm::setShowDiscreteDataPoints(Boolean flag)
{
    XmToggleButtonSetState(_ovkDataPointsToggle, flag, False);
    _showDataPoints = flag;
    // Before the dimensions and the GL context exist there is nothing to draw with; the flag is
    // stored all the same.
    if (_nDimensions && _glxContext) draw();
}

void OvkComplexTwoSliderForm::showDataPointsToggle(Widget, XtPointer callData)
{
    auto* cb = static_cast<XmToggleButtonCallbackStruct*>(callData);
    setShowDiscreteDataPoints(cb && cb->set ? True : False);
}

void OvkComplexTwoSliderForm::speedScaleCallback(Widget, XtPointer callData)
{
    _path.setSpeed(static_cast<XmScaleCallbackStruct*>(callData)->value);
}

// The form object can outlive its widgets, so the timer is stopped here and not left to the
// destructor. removeSyncActions runs again there and must bear repeated calls.
void OvkComplexTwoSliderForm::widgetDestroyed()
{
    removeSyncActions();
    if (_animateSensor->isScheduled()) _animateSensor->unschedule();
    OvkComplexTwoSliderFormUI::widgetDestroyed();
}

// Never refuses to quit; it uses the question to stop the animation and withdraw the sync actions.
Boolean OvkComplexTwoSliderForm::okToQuit()
{
    _path.stopAnimation();
    removeSyncActions();
    return True;
}

VkComponent* OvkComplexTwoSliderForm::CreateOvkComplexTwoSliderForm(const char* name, Widget parent)
{
    return new OvkComplexTwoSliderForm(name, parent);
}

const OvkInterfaceEntry* OvkComplexTwoSliderForm::RegisterOvkComplexTwoSliderFormInterface()
{
    // The table holds nothing but the null entry, so the form offers no interface entries.
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
