/*
 * Builds the widgets of the two-slider form and routes their events to virtual handlers, which do
 * nothing here and are overridden by the form that has the behaviour. create() works from top to
 * bottom, because a widget can only be attached to a sibling that already exists. An event from an
 * Xt widget reaches a static function with the form as client data, which calls the handler inside
 * vkGuard; a transport button comes through a member wrapper instead. The callbacks added in
 * create() and createDrawingArea() are taken off again in removeWidgetCallbacks(), so the two
 * sides must be changed together.
 */
#include "lib/ovk/twoslider/OvkComplexTwoSliderFormUI.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include "Inventor/Xt/SoXtGLwDrawingArea.h"
#include "Vk/VkGuard.h"
#include "Vk/VkResource.h"
#include "lib/ovk/misc/OvkArgs.h"
#include "lib/ovk/transport/AvTransport.h"

// Fallback texts, found by widget name: renaming a widget in create() without its entry here loses
// the label. The list must end with nullptr.
String OvkComplexTwoSliderFormUI::_defaultOvkComplexTwoSliderFormUIResources[] = {
    const_cast<String>("*ovkBackOneButton.labelString:  BO"),
    const_cast<String>("*ovkDataPointsToggle.labelString:  Show data points"),
    const_cast<String>("*ovkFastForwardButton.labelString:  FF"),
    const_cast<String>("*ovkFastReverseButton.labelString:  FR"),
    const_cast<String>("*ovkForwardOneButton.labelString:  FO"),
    const_cast<String>("*ovkPathScale.titleString:  Path"),
    const_cast<String>("*ovkPlayButton.labelString:  P"),
    const_cast<String>("*ovkReverseButton.labelString:  R"),
    const_cast<String>("*ovkScaleLabel1.labelString:  label1"),
    const_cast<String>("*ovkScaleLabel2.labelString:  label2"),
    const_cast<String>("*ovkSpeedScale.titleString:  Speed"),
    const_cast<String>("*ovkStopButton.labelString:  S"),
    nullptr,
};

namespace {
// Spacing between the rows and columns of the form, in pixels.
constexpr int kMargin = 5;
// Space between neighbouring widgets, where kMargin is the distance from the form's edge.
constexpr int kGap = 4;
// The legend row starts where the one-dimension form puts it.
constexpr int kLegendLeft = 10;
// The first scale (190 wide) centred under the drawing area (156 wide),
// which starts right of the second scale.
constexpr int kAreaLeft = 2 * kMargin + 20 + kGap;
// kAreaLeft is 10 + 20 + 4 = 34, so this is 34 - 17 = 17. The area then spans 34 to 190 and the
// scale 17 to 207, both centred on 112. The 190, 156 and 20 are repeated as widths where the
// widgets are made and must change with them.
constexpr int kScale1Left = kAreaLeft - (190 - 156) / 2;
// The drawing area's height, which the second scale runs along.
constexpr int kAreaHeight = 143;

// Attaches w under above (the form's top when above is NULL).
void below(OvkArgs& args, Widget above, int offset)
{
    // The attachment is only added to args; it takes effect when the widget is created with that
    // list, and above must be a child of the same form.
    if (above) {
        args.add(XmNtopAttachment, XmATTACH_WIDGET).addPointer(XmNtopWidget, above);
    } else {
        args.add(XmNtopAttachment, XmATTACH_FORM);
    }
    args.add(XmNtopOffset, offset);
}

void atLeft(OvkArgs& args, int offset)
{
    args.add(XmNleftAttachment, XmATTACH_FORM).add(XmNleftOffset, offset);
}

// The XmCreate functions and XtCreateWidget return unmanaged widgets, which a form neither lays
// out nor shows. Returning w lets creation and assignment stay one statement.
Widget managed(Widget w)
{
    XtManageChild(w);
    return w;
}
}  // namespace

// Delegates first, so the widget pointers are null before create() fills them in.
OvkComplexTwoSliderFormUI::OvkComplexTwoSliderFormUI(const char* name, Widget parent)
    : OvkComplexTwoSliderFormUI(name)
{
    create(parent);
}

// Makes no widgets: create() has to be called before the accessors below return anything but null.
OvkComplexTwoSliderFormUI::OvkComplexTwoSliderFormUI(const char* name)
    : VkComponent(name),
      _ovkDataPointsToggle(nullptr),
      _ovkComplexLabel1(nullptr),
      _ovkComplexLabel2(nullptr),
      _ovkAvtransportForm(nullptr),
      _ovkSummaryLegendRC(nullptr),
      _ovkScaleLabel1(nullptr),
      _ovkScaleLabel2(nullptr),
      _ovkPathScale(nullptr),
      _ovkSpeedScale(nullptr),
      _ovkGlwidget(nullptr),
      _ovkComplexSliderScale1(nullptr),
      _ovkComplexSliderScale2(nullptr),
      _myAvTransport(nullptr)
{
}

// The callbacks hold this form as client data, so they come off before it goes away; without a
// _baseWidget there are no widgets to take them from. The transport is deleted here, before
// VkComponent's destructor runs, because it was built inside one of the form's widgets.
OvkComplexTwoSliderFormUI::~OvkComplexTwoSliderFormUI()
{
    if (_baseWidget) removeWidgetCallbacks();
    delete _myAvTransport;
}

const char* OvkComplexTwoSliderFormUI::className() { return "OvkComplexTwoSliderFormUI"; }

// Here and in the two accessors below, dimension 1 picks the first widget and other numbers the
// second; the number is not checked.
Widget OvkComplexTwoSliderFormUI::valueField(int dimension) const
{
    return dimension == 1 ? _ovkComplexLabel1 : _ovkComplexLabel2;
}

Widget OvkComplexTwoSliderFormUI::nameLabel(int dimension) const
{
    return dimension == 1 ? _ovkScaleLabel1 : _ovkScaleLabel2;
}

Widget OvkComplexTwoSliderFormUI::sliderScale(int dimension) const
{
    return dimension == 1 ? _ovkComplexSliderScale1 : _ovkComplexSliderScale2;
}

void OvkComplexTwoSliderFormUI::create(Widget parent)
{
    // Has to come before the first widget is created, since widgets read their resources at
    // creation.
    setDefaultResources(parent, _defaultOvkComplexTwoSliderFormUIResources);
    OvkArgs form;
    // Lets the form grow and shrink as its children change size, the legend row for one.
    form.add(XmNresizePolicy, XmRESIZE_ANY);
    _baseWidget = XmCreateForm(parent, _name, form.list(), form.count());

    // Top row: the legend, as wide as its title and values need (a fixed
    // 184 x 16 row cut both); the second dimension's name under it.
    OvkArgs legend;
    below(legend, nullptr, kMargin);
    atLeft(legend, kLegendLeft);
    legend.add(XmNorientation, XmHORIZONTAL).add(XmNpacking, XmPACK_TIGHT);
    legend.add(XmNmarginHeight, 0).add(XmNmarginWidth, 0);
    _ovkSummaryLegendRC = managed(XmCreateRowColumn(
        _baseWidget, const_cast<char*>("ovkSummaryLegendRC"), legend.list(), legend.count()));
    OvkArgs label2;
    below(label2, _ovkSummaryLegendRC, kGap);
    atLeft(label2, kMargin);
    // Without recomputeSize False the label would resize itself to each new name and shift what is
    // attached to it.
    label2.add(XmNwidth, 70).add(XmNheight, 29).add(XmNrecomputeSize, False);
    _ovkScaleLabel2 = managed(XmCreateLabel(_baseWidget, const_cast<char*>("ovkScaleLabel2"),
                                            label2.list(), label2.count()));

    // The grid with the second scale at its left, exactly as tall, and the
    // first under it.
    OvkArgs scale2;
    below(scale2, _ovkScaleLabel2, kGap);
    atLeft(scale2, 2 * kMargin);
    // Positions from 0 to 1 are shown in thousandths: 0.5 is scale value 500. The handlers divide
    // and multiply by 1000, so the range of the two slider scales is fixed by that.
    scale2.add(XmNorientation, XmVERTICAL).add(XmNminimum, 0).add(XmNmaximum, 1000);
    scale2.add(XmNshowValue, False).add(XmNscaleWidth, 16).add(XmNscaleHeight, kAreaHeight);
    scale2.add(XmNwidth, 20).add(XmNheight, kAreaHeight);
    _ovkComplexSliderScale2 = managed(XmCreateScale(
        _baseWidget, const_cast<char*>("ovkComplexSliderScale2"), scale2.list(), scale2.count()));
    // The area is attached to the right of the second scale, so the scale comes first. The scale's
    // bottom is tied to the area's afterwards, once there is a widget to name.
    createDrawingArea();
    XtVaSetValues(_ovkComplexSliderScale2, XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET,
                  XmNbottomWidget, _ovkGlwidget, nullptr);

    OvkArgs scale1;
    below(scale1, _ovkGlwidget, kGap);
    atLeft(scale1, kScale1Left);
    scale1.add(XmNorientation, XmHORIZONTAL).add(XmNminimum, 0).add(XmNmaximum, 1000);
    scale1.add(XmNshowValue, False).add(XmNscaleHeight, 16).add(XmNwidth, 190).add(XmNheight, 20);
    _ovkComplexSliderScale1 = managed(XmCreateScale(
        _baseWidget, const_cast<char*>("ovkComplexSliderScale1"), scale1.list(), scale1.count()));
    OvkArgs label1;
    below(label1, _ovkComplexSliderScale1, 2);
    atLeft(label1, kMargin);
    // A fixed size again, so that a long name does not push the value lines about.
    label1.add(XmNwidth, 200).add(XmNheight, 30).add(XmNrecomputeSize, False);
    _ovkScaleLabel1 = managed(XmCreateLabel(_baseWidget, const_cast<char*>("ovkScaleLabel1"),
                                            label1.list(), label1.count()));

    // The value lines.
    Pixel readOnly = reinterpret_cast<Pixel>(
        VkGetResource(_baseWidget, "readOnlyBackground", "ReadOnlyBackground", XmRPixel, "Black"));
    Widget above = _ovkScaleLabel1;
    for (Widget* field : {&_ovkComplexLabel1, &_ovkComplexLabel2}) {
        OvkArgs text;
        below(text, above, field == &_ovkComplexLabel1 ? kGap : 2);
        atLeft(text, kMargin);
        // Not editable, so the text changes only when the program sets it.
        text.add(XmNcolumns, 24).add(XmNeditable, False).add(XmNheight, 35);
        text.add(XmNbackground, static_cast<XtArgVal>(readOnly));
        const char* name = field == &_ovkComplexLabel1 ? "ovkComplexLabel1" : "ovkComplexLabel2";
        *field = managed(XmCreateTextField(_baseWidget, const_cast<char*>(name), text.list(),
                                           text.count()));
        above = *field;
    }

    OvkArgs transportForm;
    below(transportForm, _ovkComplexLabel2, kGap);
    atLeft(transportForm, kMargin);
    transportForm.add(XmNresizePolicy, XmRESIZE_GROW).add(XmNwidth, 220).add(XmNheight, 40);
    _ovkAvtransportForm = managed(XmCreateForm(_baseWidget, const_cast<char*>("ovkAvtransportForm"),
                                               transportForm.list(), transportForm.count()));
    // The transport is built inside _ovkAvtransportForm, which therefore has to exist by now.
    createTransport();

    // The same chaining for the path and speed scales. No minimum or maximum is given, so Motif's
    // 0 to 100 applies unless a resource says otherwise, unlike the 0 to 1000 of the slider
    // scales.
    above = _ovkAvtransportForm;
    for (Widget* scale : {&_ovkPathScale, &_ovkSpeedScale}) {
        OvkArgs args;
        below(args, above, kGap);
        atLeft(args, kMargin);
        args.add(XmNorientation, XmHORIZONTAL).add(XmNshowValue, False);
        args.add(XmNwidth, 210).add(XmNheight, 46);
        const char* name = scale == &_ovkPathScale ? "ovkPathScale" : "ovkSpeedScale";
        *scale = managed(XmCreateScale(_baseWidget, const_cast<char*>(name), args.list(), args.count()));
        above = *scale;
    }

    // The toggle starts set, so a form that draws the markers has to start with them shown to
    // agree with it.
    OvkArgs toggle;
    below(toggle, _ovkSpeedScale, kGap);
    atLeft(toggle, kMargin);
    toggle.add(XmNshadowThickness, 0).add(XmNalignment, XmALIGNMENT_BEGINNING);
    // As wide as its label needs in the font of the day.
    toggle.add(XmNset, XmSET).add(XmNheight, 26).add(XmNindicatorOn, XmINDICATOR_CHECK_BOX);
    _ovkDataPointsToggle = managed(XmCreateToggleButton(
        _baseWidget, const_cast<char*>("ovkDataPointsToggle"), toggle.list(), toggle.count()));

    // A scale reports dragging and the final value through separate lists. Both lead to the same
    // function, and the handler reads the reason to tell them apart.
    XtAddCallback(_ovkDataPointsToggle, XmNvalueChangedCallback, showDataPointsToggleCallback, this);
    XtAddCallback(_ovkComplexSliderScale1, XmNvalueChangedCallback, complexSliderScale1CallbackCallback, this);
    XtAddCallback(_ovkComplexSliderScale1, XmNdragCallback, complexSliderScale1CallbackCallback, this);
    XtAddCallback(_ovkComplexSliderScale2, XmNvalueChangedCallback, complexSliderScale2CallbackCallback, this);
    XtAddCallback(_ovkComplexSliderScale2, XmNdragCallback, complexSliderScale2CallbackCallback, this);
    XtAddCallback(_ovkPathScale, XmNvalueChangedCallback, pathScaleCallbackCallback, this);
    XtAddCallback(_ovkPathScale, XmNdragCallback, pathScaleCallbackCallback, this);
    XtAddCallback(_ovkSpeedScale, XmNvalueChangedCallback, speedScaleCallbackCallback, this);
    XtAddCallback(_ovkSpeedScale, XmNdragCallback, speedScaleCallbackCallback, this);
    // Works on _baseWidget, so it cannot come before the form widget is made.
    installDestroyHandler();
}

// Called from the middle of create(): it needs _ovkScaleLabel2 above and _ovkComplexSliderScale2
// at the left.
void OvkComplexTwoSliderFormUI::createDrawingArea()
{
    OvkArgs area;
    below(area, _ovkScaleLabel2, kGap);
    area.add(XmNleftAttachment, XmATTACH_WIDGET).addPointer(XmNleftWidget, _ovkComplexSliderScale2);
    area.add(XmNleftOffset, kGap);
    // The widget chooses its X visual from these, and the GL context is later made from that
    // visual. Double buffering is required because drawing goes to the back buffer and is then
    // swapped in.
    area.add(GLwNrgba, True).add(GLwNdoublebuffer, True).add(GLwNallocateBackground, True);
    area.add(XmNwidth, 156).add(XmNheight, kAreaHeight).add(XmNtraversalOn, False);
    _ovkGlwidget = managed(XtCreateWidget("ovkGlwidget", glwMDrawingAreaWidgetClass, _baseWidget,
                                          area.list(), area.count()));
    // The init callback comes when the area gets its window. That cannot happen before _baseWidget
    // is realized, which is after create(), so adding it here is early enough.
    XtAddCallback(_ovkGlwidget, GLwNginitCallback, GLinitCallbackCallback, this);
    XtAddCallback(_ovkGlwidget, GLwNinputCallback, GLinputCallbackCallback, this);
    XtAddCallback(_ovkGlwidget, GLwNresizeCallback, GLresizeCallbackCallback, this);
    XtAddCallback(_ovkGlwidget, GLwNexposeCallback, GLdrawCallbackCallback, this);
}

// Pairs each transport button with the wrapper of its handler. The casts turn members of this
// class into the general VkCallbackMethod type, which is valid only because the same form is
// passed as the object to call them on. The wrappers call virtual handlers, so an override in a
// derived form is reached.
void OvkComplexTwoSliderFormUI::createTransport()
{
    _myAvTransport = new AvTransport("MyAvTransport", _ovkAvtransportForm, this, nullptr, nullptr);
    const struct {
        AvTransport::AvTransportButtons button;
        VkCallbackMethod method;
    } buttons[] = {
        {AvTransport::FastReverse,
         static_cast<VkCallbackMethod>(&OvkComplexTwoSliderFormUI::fastReverseButtonCallbackVkCallback)},
        {AvTransport::BackOne,
         static_cast<VkCallbackMethod>(&OvkComplexTwoSliderFormUI::backOneButtonCallbackVkCallback)},
        {AvTransport::PlayReverse,
         static_cast<VkCallbackMethod>(&OvkComplexTwoSliderFormUI::reverseButtonCallbackVkCallback)},
        {AvTransport::Stop,
         static_cast<VkCallbackMethod>(&OvkComplexTwoSliderFormUI::stopButtonCallbackVkCallback)},
        {AvTransport::PlayForward,
         static_cast<VkCallbackMethod>(&OvkComplexTwoSliderFormUI::playButtonCallbackVkCallback)},
        {AvTransport::ForwardOne,
         static_cast<VkCallbackMethod>(&OvkComplexTwoSliderFormUI::forwardOneButtonCallbackVkCallback)},
        {AvTransport::FastForward,
         static_cast<VkCallbackMethod>(&OvkComplexTwoSliderFormUI::fastForwardButtonCallbackVkCallback)},
    };
    for (const auto& b : buttons) _myAvTransport->addCallbackFunction(b.button, b.method, this, nullptr);
    _myAvTransport->show();
}

// XtRemoveCallback takes an entry off only if both the function and the client data match those
// given to XtAddCallback, so each pair here mirrors one there. The null tests matter because Xt
// must not be handed a null widget.
void OvkComplexTwoSliderFormUI::removeWidgetCallbacks()
{
    if (_ovkGlwidget) {
        XtRemoveCallback(_ovkGlwidget, GLwNginitCallback, GLinitCallbackCallback, this);
        XtRemoveCallback(_ovkGlwidget, GLwNinputCallback, GLinputCallbackCallback, this);
        XtRemoveCallback(_ovkGlwidget, GLwNresizeCallback, GLresizeCallbackCallback, this);
        XtRemoveCallback(_ovkGlwidget, GLwNexposeCallback, GLdrawCallbackCallback, this);
    }
    if (_ovkDataPointsToggle)
        XtRemoveCallback(_ovkDataPointsToggle, XmNvalueChangedCallback, showDataPointsToggleCallback, this);
    const struct {
        Widget w;
        XtCallbackProc proc;
    } scales[] = {
        {_ovkComplexSliderScale1, complexSliderScale1CallbackCallback},
        {_ovkComplexSliderScale2, complexSliderScale2CallbackCallback},
        {_ovkPathScale, pathScaleCallbackCallback},
        {_ovkSpeedScale, speedScaleCallbackCallback},
    };
    // Two removals per scale, for the value-changed and the drag list.
    for (const auto& s : scales) {
        if (!s.w) continue;
        XtRemoveCallback(s.w, XmNvalueChangedCallback, s.proc, this);
        XtRemoveCallback(s.w, XmNdragCallback, s.proc, this);
    }
}

// Empty rather than pure, so a derived form overrides just the handlers it needs and this class
// can be used by itself to show the layout.
void OvkComplexTwoSliderFormUI::GLdrawCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::GLinitCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::GLinputCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::GLresizeCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::backOneButtonCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::complexSliderScale1Callback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::complexSliderScale2Callback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::fastForwardButtonCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::fastReverseButtonCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::forwardOneButtonCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::pathScaleCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::speedScaleCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::playButtonCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::reverseButtonCallback(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::showDataPointsToggle(Widget, XtPointer) {}
void OvkComplexTwoSliderFormUI::stopButtonCallback(Widget, XtPointer) {}

namespace {
constexpr const char* kWhere = "OvkComplexTwoSliderForm";
}

// Defines the static function Xt calls, with the suffix added to the handler's name:
// GLdrawCallback gives GLdrawCallbackCallback. clientData is cast straight back, so XtAddCallback
// must be given an OvkComplexTwoSliderFormUI pointer, as it is in create(), and not one to another
// base of a derived form.
#define OVK_FORWARD_CALLBACK(operation)                                                        \
    void OvkComplexTwoSliderFormUI::operation##Callback(Widget w, XtPointer clientData,        \
                                                        XtPointer callData)                    \
    {                                                                                          \
        auto* self = static_cast<OvkComplexTwoSliderFormUI*>(clientData);                      \
        vkGuard(kWhere, [&] { self->operation(w, callData); });                                \
    }

// A new widget handler needs a line here, its declarations in the class, and a matching add and
// remove of the callback. The transport's handlers use the second macro below: it is a member and
// so needs no client data, and it passes a null widget, which means those handlers must not use w.
OVK_FORWARD_CALLBACK(GLdrawCallback)
OVK_FORWARD_CALLBACK(GLinitCallback)
OVK_FORWARD_CALLBACK(GLinputCallback)
OVK_FORWARD_CALLBACK(GLresizeCallback)
OVK_FORWARD_CALLBACK(complexSliderScale1Callback)
OVK_FORWARD_CALLBACK(complexSliderScale2Callback)
OVK_FORWARD_CALLBACK(pathScaleCallback)
OVK_FORWARD_CALLBACK(speedScaleCallback)
OVK_FORWARD_CALLBACK(showDataPointsToggle)

#define OVK_FORWARD_VK_CALLBACK(operation)                                                     \
    void OvkComplexTwoSliderFormUI::operation##VkCallback(VkCallbackObject*, void*,            \
                                                          void* callData)                      \
    {                                                                                          \
        operation(nullptr, callData);                                                          \
    }

OVK_FORWARD_VK_CALLBACK(backOneButtonCallback)
OVK_FORWARD_VK_CALLBACK(fastForwardButtonCallback)
OVK_FORWARD_VK_CALLBACK(fastReverseButtonCallback)
OVK_FORWARD_VK_CALLBACK(forwardOneButtonCallback)
OVK_FORWARD_VK_CALLBACK(playButtonCallback)
OVK_FORWARD_VK_CALLBACK(reverseButtonCallback)
OVK_FORWARD_VK_CALLBACK(stopButtonCallback)
