/*
 * Builds a row of toggle buttons in a form, each with its own set of icon pixmaps, and ties each
 * to a named callback. The constructor walks a table in screen order and calls addCallbackFunction
 * for the methods it was given, which makes the toggle, draws its pixmaps and registers the
 * method. Arrays indexed by the button enum hold the widgets, the pressed flags and the pixmap
 * sets; a null widget means the button does not exist. colorButton is the step that switches a
 * button between its released and pressed look. Each pixmap set belongs to its toggle and is freed
 * by that widget's destroy callback, not by the destructor.
 */
#include "lib/ovk/transport/AvTransport.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <string>

#include "Vk/VkResource.h"
#include "Vr/VrLocate.h"
#include "Vr/VrToggleButton.h"
#include "lib/ovk/misc/OvkArgs.h"
#include "lib/ovk/transport/AvTransportIcons.h"
#include "lib/ovk/transport/AvTransportPixmaps.h"
#include "platform/base/FatalAssert.h"

const char* const AvTransport::AvStopCallback = "AvStopCallback";
const char* const AvTransport::AvRecordCallback = "AvRecordCallback";
const char* const AvTransport::AvPlayForwardCallback = "AvPlayForwardCallback";
const char* const AvTransport::AvPlayReverseCallback = "AvPlayReverseCallback";
const char* const AvTransport::AvFastForwardCallback = "AvFastForwardCallback";
const char* const AvTransport::AvFastReverseCallback = "AvFastReverseCallback";
const char* const AvTransport::AvForwardOneCallback = "AvForwardOneCallback";
const char* const AvTransport::AvBackOneCallback = "AvBackOneCallback";
const char* const AvTransport::AvGotoBeginningCallback = "AvGotoBeginningCallback";
const char* const AvTransport::AvGotoEndCallback = "AvGotoEndCallback";
const char* const AvTransport::AvForwardMarkerCallback = "AvForwardMarkerCallback";
const char* const AvTransport::AvBackMarkerCallback = "AvBackMarkerCallback";

namespace {

const String defaultResources[] = {
    const_cast<String>("*coloredTransport: True"),
    nullptr,
};

// The background of a push button, read once from a temporary one.
Pixel pushButtonBackground(Widget form)
{
    // Shared by all panels: the first form asked decides the colour for the rest of the run. A
    // separate flag is needed because 0 can be a real pixel value.
    static bool known = false;
    static Pixel background = 0;
    if (!known) {
        Widget tmp = XmCreatePushButton(form, const_cast<char*>("tmpBut"), nullptr, 0);
        XtVaGetValues(tmp, XmNbackground, &background, nullptr);
        XtDestroyWidget(tmp);
        known = true;
    }
    return background;
}

// The eight pixmaps of a button die with its toggle (which may outlive the
// panel when it is destroyed during one of its own callbacks).
void freePixmapSet(Widget w, XtPointer clientData, XtPointer)
{
    Pixmap* set = static_cast<Pixmap*>(clientData);
    // Without colour the pressed half repeats the released half's pixmaps, and freeing one twice
    // is an X error. Sorting puts equal ids side by side, so 5 6 7 8 5 6 7 8 becomes 5 5 6 6 7 7 8
    // 8 and each is freed once. Losing the index order does no harm, as the array is deleted next.
    std::sort(set, set + 8);
    Pixmap previous = 0;
    for (int i = 0; i < 8; ++i) {
        if (set[i] && set[i] != XmUNSPECIFIED_PIXMAP && set[i] != previous) {
            XFreePixmap(XtDisplay(w), set[i]);
        }
        previous = set[i];
    }
    delete[] set;
}

}  // namespace

AvTransport::AvTransport(const char* name, Widget parent, VkCallbackObject* obj,
                         void* clientData, VkCallbackMethod playForward, VkCallbackMethod stop,
                         VkCallbackMethod record, VkCallbackMethod gotoBeginning,
                         VkCallbackMethod gotoEnd, VkCallbackMethod backOne,
                         VkCallbackMethod forwardOne, VkCallbackMethod fastReverse,
                         VkCallbackMethod fastForward, VkCallbackMethod backMarker,
                         VkCallbackMethod forwardMarker, VkCallbackMethod playReverse)
    : VkComponent(name), _colored(True), _policy(AvPolicyExclusive), _lastButton(nullptr)
{
    // The arrays must be cleared before any button is made, because a null entry is how the other
    // methods recognise a missing button.
    std::fill(_buttons, _buttons + kButtons, nullptr);
    std::fill(_pressed, _pressed + kButtons, False);
    std::fill(_pixmaps, _pixmaps + kButtons, nullptr);
    setDefaultResources(parent, defaultResources);
    // Read under the component's name, where the default lines apply.
    std::string resource = std::string(_name) + ".coloredTransport";
    // The lookup starts at the parent and spells out the component's name, since the form itself
    // is called "transportForm". The result has to be known before the first button is made,
    // because createXpmPixmapSuite uses it to decide whether to draw a pressed set.
    _colored = static_cast<Boolean>(reinterpret_cast<long>(VkGetResource(
        parent, resource.c_str(), "AvTransport.ColoredTransport", XmRBoolean, "True")));

    _baseWidget = XmCreateForm(parent, const_cast<char*>("transportForm"), nullptr, 0);
    installDestroyHandler();

    // Table order is screen order, as each button attaches to the one made before it. It differs
    // from both the parameter order and the enum order.
    const struct {
        AvTransportButtons button;
        VkCallbackMethod method;
    } order[] = {
        {GotoBeginning, gotoBeginning}, {FastReverse, fastReverse}, {BackMarker, backMarker},
        {BackOne, backOne},             {ForwardOne, forwardOne},   {ForwardMarker, forwardMarker},
        {FastForward, fastForward},     {GotoEnd, gotoEnd},         {Stop, stop},
        {PlayReverse, playReverse},     {PlayForward, playForward}, {Record, record},
    };
    for (const auto& entry : order) {
        // The call is virtual but made during construction, so it runs this class's version even
        // when a subclass overrides it.
        if (entry.method) addCallbackFunction(entry.button, entry.method, obj, clientData);
    }
}

AvTransport::~AvTransport()
{
    // A step button may still be held down when the panel is deleted, so its repeating has to end
    // here.
    cancelOwnRepeats();
}

const char* AvTransport::className() { return "AvTransport"; }

const char* AvTransport::callbackName(AvTransportButtons button)
{
    // Indexed by the enum value, so the names must stay in enum order: ForwardOne is 6 and finds
    // AvForwardOneCallback.
    static const char* const names[kButtons] = {
        AvStopCallback,        AvRecordCallback,        AvPlayForwardCallback,
        AvPlayReverseCallback, AvFastForwardCallback,   AvFastReverseCallback,
        AvForwardOneCallback,  AvBackOneCallback,       AvGotoBeginningCallback,
        AvGotoEndCallback,     AvForwardMarkerCallback, AvBackMarkerCallback,
    };
    FATAL_ASSERT(button >= 0 && button < kButtons);
    return names[button];
}

// Meant to be called once per button: a second call makes another toggle, and _buttons keeps only
// the newest. The toggle has to exist before the last step, which leaves Stop pressed and every
// other button released.
void AvTransport::addCallbackFunction(AvTransportButtons button, VkCallbackMethod method,
                                      VkCallbackObject* obj, void* clientData)
{
    if (button < 0 || button >= kButtons) FATAL_ASSERT_TEXT("FALSE");
    createToolToggleButton(button);
    addCallback(callbackName(button), obj, method, clientData);
    colorButton(button, button == Stop);
}

Widget AvTransport::buttonWidget(AvTransportButtons button) const
{
    return button >= 0 && button < kButtons ? _buttons[button] : nullptr;
}

// Finds the button by comparing widget pointers, because all toggles share the name "tool". No
// value follows the assertion, so it must not return.
AvTransport::AvTransportButtons AvTransport::buttonOf(Widget w) const
{
    for (int b = 0; b < kButtons; ++b) {
        if (_buttons[b] == w) return static_cast<AvTransportButtons>(b);
    }
    FATAL_ASSERT_TEXT("FALSE");
}

void AvTransport::createToolToggleButton(AvTransportButtons button)
{
    OvkArgs args;
    // With XmNrecomputeSize off, the button keeps its 30 by 30 size whatever the size of the
    // pixmaps set on it, for example 10 by 10 for stop and 19 by 11 for fast forward.
    args.add(XmNbackground, static_cast<XtArgVal>(pushButtonBackground(_baseWidget)))
        .add(XmNindicatorOn, False)
        .add(XmNshadowThickness, 3)
        .add(XmNhighlightThickness, 0)
        .add(XmNset, False)
        .add(XmNlabelType, XmPIXMAP)
        .add(XmNrecomputeSize, False)
        .add(XmNtopAttachment, XmATTACH_FORM)
        .add(XmNbottomAttachment, XmATTACH_FORM)
        .add(XmNwidth, 30)
        .add(XmNheight, 30);
    // Only the first button attaches to the form's left edge; later ones attach to their
    // predecessor, which makes call order the layout order.
    if (_lastButton) {
        args.add(XmNleftAttachment, XmATTACH_WIDGET).addPointer(XmNleftWidget, _lastButton);
    } else {
        args.add(XmNleftAttachment, XmATTACH_FORM);
    }
    Widget w = XtCreateManagedWidget("tool", vrToggleButtonWidgetClass, _baseWidget, args.list(), args.count());
    // Must be stored before the next calls, since createXpmPixmapSuite and colorButton look the
    // widget up in _buttons.
    _buttons[button] = w;
    _lastButton = w;
    createXpmPixmapSuite(button);
    colorButton(button, True);
    XtAddCallback(w, XmNvalueChangedCallback, valueChangedCallback, this);
    // Only the two step buttons need to know when the mouse button goes down and up, as they
    // repeat while held.
    if (button == ForwardOne || button == BackOne) {
        XtAddCallback(w, XmNarmCallback, armCallback, this);
        XtAddCallback(w, XmNdisarmCallback, disarmCallback, this);
    }
}

void AvTransport::createXpmPixmapSuite(AvTransportButtons button)
{
    Widget w = _buttons[button];
    Pixel arm = 0, background = 0, foreground = 0, top = 0, bottom = 0;
    int depth = 0;
    // The colours come from the finished widget, so the pixmaps match whatever its resources
    // resolved to.
    XtVaGetValues(w, XmNselectColor, &arm, XmNbackground, &background, XmNforeground,
                  &foreground, XmNtopShadowColor, &top, XmNbottomShadowColor, &bottom, XmNdepth,
                  &depth, nullptr);
    Pixel locate = VrGetLocatePixel(w, background);
    const AvTransportIcon& icon = avTransportIcon(button);
    Pixmap* set = new Pixmap[kPixmaps];
    // The first pass fills entries 0 to 3 for the released look, the second 4 to 7 for the pressed
    // one; the pressed insensitive pixmap is entry 4 + 3 = 7.
    for (int half = 0; half < 2; ++half) {
        Pixmap* pixmaps = set + half * kPressed;
        if (half == 1 && !_colored) {
            // Copies the ids, not the pixmaps, so both halves then share the same four.
            // freePixmapSet relies on this being harmless by skipping duplicates.
            std::copy(set, set + kPressed, pixmaps);
            break;
        }
        std::vector<std::string> xpm = avTransportXpm(icon, half == 1);
        pixmaps[kNormal] = avCreatePixmapWithBG(w, xpm, {background, foreground, top, bottom});
        pixmaps[kArmed] = avCreatePixmapWithBG(w, xpm, {arm, foreground, top, bottom});
        pixmaps[kLocate] = avCreatePixmapWithBG(w, xpm, {locate, foreground, top, bottom});
        // Made from the normal pixmap of the same half, which must therefore be created first.
        pixmaps[kInsensitive] = avClonePixmapAndStippleIt(
            XtDisplay(w), pixmaps[kNormal], static_cast<unsigned>(icon.width),
            static_cast<unsigned>(icon.height), static_cast<unsigned>(depth), background);
    }
    _pixmaps[button] = set;
    // From here the toggle owns the set; _pixmaps only borrows the pointer and must not delete it.
    XtAddCallback(w, XmNdestroyCallback, freePixmapSet, set);
}

// Picks the half of the set for the wanted state, records it in _pressed and sets the toggle to
// match. A missing button is ignored, which also keeps a pixmap set from being read after
// widgetDestroyed has cleared the widget.
void AvTransport::colorButton(AvTransportButtons button, Boolean pressed)
{
    Widget w = _buttons[button];
    if (!w) return;
    const Pixmap* set = _pixmaps[button] + (pressed ? kPressed : 0);
    _pressed[button] = pressed;
    XtVaSetValues(w, XmNlabelPixmap, set[kNormal], XmNselectPixmap, set[kArmed],
                  XmNlocatePixmap, set[kLocate], XmNlocateArmPixmap, set[kNormal],
                  XmNlabelInsensitivePixmap, set[kInsensitive], XmNselectInsensitivePixmap,
                  set[kInsensitive], XmNpixmapLocateHighlight, True, nullptr);
    // False suppresses the value-changed callback, so a change made by the program is not taken
    // for a press by the user.
    XmToggleButtonSetState(w, pressed, False);
    // The toggle does not redraw itself for new pixmaps alone.
    if (XtIsRealized(w)) XClearArea(XtDisplay(w), XtWindow(w), 0, 0, 0, 0, True);
}

void AvTransport::widgetDestroyed()
{
    // Cleared before the base class runs, so that later calls find no buttons instead of dead
    // widgets. The pixmap sets are left to the toggles' own destroy callbacks.
    std::fill(_buttons, _buttons + kButtons, nullptr);
    _lastButton = nullptr;
    VkComponent::widgetDestroyed();
}

void AvTransport::setButtonEnabled(AvTransportButtons button, Boolean flag)
{
    FATAL_ASSERT(_buttons[button]);
    XtSetSensitive(_buttons[button], flag);
}

void AvTransport::setEnabled(Boolean flag)
{
    for (int b = 0; b < kButtons; ++b) {
        // Missing buttons are skipped because setButtonEnabled asserts that its button exists.
        if (_buttons[b]) setButtonEnabled(static_cast<AvTransportButtons>(b), flag);
    }
}

// These setters change sensitivity only and leave the pressed state alone. When it is not known
// which buttons were made, setEnabled or a buttonWidget test avoids the assertion.
void AvTransport::setPlayEnabled(Boolean flag) { setButtonEnabled(PlayForward, flag); }
void AvTransport::setPlayReverseEnabled(Boolean flag) { setButtonEnabled(PlayReverse, flag); }
void AvTransport::setStopEnabled(Boolean flag) { setButtonEnabled(Stop, flag); }
void AvTransport::setRecordEnabled(Boolean flag) { setButtonEnabled(Record, flag); }
void AvTransport::setGotoBeginningEnabled(Boolean flag) { setButtonEnabled(GotoBeginning, flag); }
void AvTransport::setGotoEndEnabled(Boolean flag) { setButtonEnabled(GotoEnd, flag); }
void AvTransport::setBackOneEnabled(Boolean flag) { setButtonEnabled(BackOne, flag); }
void AvTransport::setForwardOneEnabled(Boolean flag) { setButtonEnabled(ForwardOne, flag); }
void AvTransport::setFastReverseEnabled(Boolean flag) { setButtonEnabled(FastReverse, flag); }
void AvTransport::setFastForwardEnabled(Boolean flag) { setButtonEnabled(FastForward, flag); }
void AvTransport::setBackMarkerEnabled(Boolean flag) { setButtonEnabled(BackMarker, flag); }
void AvTransport::setForwardMarkerEnabled(Boolean flag) { setButtonEnabled(ForwardMarker, flag); }
