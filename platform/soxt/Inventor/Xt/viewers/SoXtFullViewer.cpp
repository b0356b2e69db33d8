/*
 * Builds a Motif form holding the render area and three trim forms, and turns wheel, button and
 * menu input into calls on SoXtViewer. buildWidget creates everything in a fixed order, because
 * layoutRenderArea attaches the render area to trims that must already exist. The trims are built
 * even when hidden, so setDecoration only manages or unmanages them. Buttons and menu items are
 * told apart by their position, and they end in setViewing, setSeekMode, viewAll and the home
 * methods. Wheel drags go to the virtual motion methods, bracketed by the base class's interactive
 * count.
 */
#include "Inventor/Xt/viewers/SoXtFullViewer.h"

#include "Inventor/Xt/viewers/SoXtThumbWheel.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {
// Width of the side trims and height of the bottom trim. The side trims also use it as bottom
// offset, which makes them end where the bottom trim begins.
const int kTrimSize = 30;

// Values are indexes into _viewerButtons, so their order must match the specs table in
// createViewerButtons.
enum ViewerButton { PICK, VIEW, HELP, HOME, SET_HOME, VIEW_ALL, SEEK };

// Values are indexes into the labels array of buildPopupMenu and travel to popupItemCB in each
// item's XmNuserData.
enum PopupItem { POPUP_VIEWING, POPUP_DECORATION, POPUP_HEADLIGHT, POPUP_VIEW_ALL, POPUP_HOME,
                 POPUP_SET_HOME, POPUP_SEEK };
}

// The base class gets FALSE for its own buildNow, since the render area has to be created inside
// the form made here. Virtual calls made while this constructor runs reach this class's versions
// only. A subclass with its own createViewerButtons therefore passes buildNow FALSE and builds
// from its own constructor.
SoXtFullViewer::SoXtFullViewer(Widget parent, const char* name, SbBool buildInsideParent,
                               BuildFlag flag, Type type, SbBool buildNow)
    : SoXtViewer(parent, name, buildInsideParent, type, FALSE),
      _buildFlag(flag),
      _decoration((flag & BUILD_DECORATION) != 0),
      _popupEnabled((flag & BUILD_POPUP) != 0)
{
    setClassName("SoXtFullViewer");
    if (buildNow)
        setBaseWidget(buildWidget(getParentWidget()));
}

// The wheels are plain objects beside the widget tree, so they are deleted by hand. The handlers
// come off the GL widgets because they carry this pointer and would otherwise call popupEH on a
// dead object.
SoXtFullViewer::~SoXtFullViewer()
{
    delete _leftWheel;
    delete _bottomWheel;
    delete _rightWheel;
    for (Widget w : {getDoubleBufferWidget(), getSingleBufferWidget()}) {
        if (w)
            XtRemoveEventHandler(w, ButtonPressMask, False, popupEH, this);
    }
}

// Order matters: the trims come before layoutRenderArea, which names them in attachments, and the
// render area comes before the popup menu, which is its child. The form is managed last, so its
// children are laid out together instead of one at a time.
Widget SoXtFullViewer::buildWidget(Widget parent)
{
    // An empty widget name falls back to the class name.
    const char* name = getWidgetName()[0] ? getWidgetName() : "SoXtFullViewer";
    _form = XtVaCreateWidget(name, xmFormWidgetClass, parent, nullptr);
    _raWidget = SoXtGLWidget::buildWidget(_form);
    buildDecoration(_form);
    layoutRenderArea();
    // Presses arrive at whichever GL widget is in use, so both get the handler; either can be
    // null. It is installed even with the popup disabled, as popupEH checks the flag on each press
    // and the menu can be enabled later.
    for (Widget w : {getDoubleBufferWidget(), getSingleBufferWidget()}) {
        if (w)
            XtAddEventHandler(w, ButtonPressMask, False, popupEH, this);
    }
    if (_popupEnabled)
        buildPopupMenu();
    XtManageChild(_form);
    return _form;
}

// The three trim forms are created unmanaged and stay so unless _decoration is set, while their
// contents are managed at once. Showing a trim later therefore takes a single XtManageChild on its
// form.
void SoXtFullViewer::buildDecoration(Widget form)
{
    // Left trim: application buttons on top, the X rotation wheel below.
    _leftTrimForm = XtVaCreateWidget("leftTrimForm", xmFormWidgetClass, form, XmNwidth, kTrimSize,
                                     XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                                     XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                     XmNbottomOffset, kTrimSize, nullptr);
    // A vertical RowColumn stacks its children itself, so application buttons need a position
    // index and no attachments.
    _appButtonForm = XtVaCreateManagedWidget(
        "appButtonForm", xmRowColumnWidgetClass, _leftTrimForm, XmNorientation, XmVERTICAL,
        XmNpacking, XmPACK_TIGHT, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNspacing, 0,
        XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
        XmATTACH_FORM, nullptr);
    _leftWheel = new SoXtThumbWheel(_leftTrimForm, "leftWheel", false);
    // An offset of 6 centres the wheel across the trim: it is 18 wide and the trim 30, so (30 -
    // 18) / 2 = 6. The bottom wheel uses the same sum for its top offset.
    XtVaSetValues(_leftWheel->getWidget(), XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 4,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 6, nullptr);

    // Bottom trim: the wheel labels and the Y rotation wheel.
    _bottomTrimForm = XtVaCreateWidget("bottomTrimForm", xmFormWidgetClass, form, XmNheight,
                                       kTrimSize, XmNleftAttachment, XmATTACH_FORM,
                                       XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment,
                                       XmATTACH_FORM, nullptr);
    Widget left = XtVaCreateManagedWidget("leftWheelLabel", xmLabelWidgetClass, _bottomTrimForm,
                                          XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment,
                                          XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                          nullptr);
    // The label keeps its own copy of the compound string, so this one is freed right after being
    // set. The same pattern holds for each string made below.
    XmString text = XmStringCreateLocalized(const_cast<char*>("Rotx"));
    XtVaSetValues(left, XmNlabelString, text, nullptr);
    XmStringFree(text);
    Widget bottomLabel = XtVaCreateManagedWidget(
        "bottomWheelLabel", xmLabelWidgetClass, _bottomTrimForm, XmNleftAttachment,
        XmATTACH_WIDGET, XmNleftWidget, left, XmNleftOffset, 8, XmNtopAttachment, XmATTACH_FORM,
        XmNbottomAttachment, XmATTACH_FORM, nullptr);
    text = XmStringCreateLocalized(const_cast<char*>("Roty"));
    XtVaSetValues(bottomLabel, XmNlabelString, text, nullptr);
    XmStringFree(text);
    _bottomWheel = new SoXtThumbWheel(_bottomTrimForm, "bottomWheel", true);
    XtVaSetValues(_bottomWheel->getWidget(), XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget,
                  bottomLabel, XmNleftOffset, 4, XmNtopAttachment, XmATTACH_FORM, XmNtopOffset, 6,
                  nullptr);
    // Offset from the right edge by the trim width, so that the label ends where the right trim's
    // column begins.
    Widget right = XtVaCreateManagedWidget("rightWheelLabel", xmLabelWidgetClass, _bottomTrimForm,
                                           XmNrightAttachment, XmATTACH_FORM, XmNrightOffset,
                                           kTrimSize, XmNtopAttachment, XmATTACH_FORM,
                                           XmNbottomAttachment, XmATTACH_FORM, nullptr);
    text = XmStringCreateLocalized(const_cast<char*>("Dolly"));
    XtVaSetValues(right, XmNlabelString, text, nullptr);
    XmStringFree(text);

    // Right trim: the dolly wheel and the viewer buttons, exactly two children.
    _rightTrimForm = XtVaCreateWidget("rightTrimForm", xmFormWidgetClass, form, XmNwidth, kTrimSize,
                                      XmNtopAttachment, XmATTACH_FORM, XmNrightAttachment,
                                      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                      XmNbottomOffset, kTrimSize, nullptr);
    _rightWheel = new SoXtThumbWheel(_rightTrimForm, "rightWheel", false);
    XtVaSetValues(_rightWheel->getWidget(), XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 4,
                  XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 6, nullptr);
    _buttonForm = XtVaCreateManagedWidget(
        "buttonForm", xmRowColumnWidgetClass, _rightTrimForm, XmNorientation, XmVERTICAL,
        XmNpacking, XmPACK_TIGHT, XmNmarginWidth, 0, XmNmarginHeight, 0, XmNspacing, 0,
        XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
        XmATTACH_FORM, nullptr);
    // Virtual, so a subclass can add buttons to the same column after these.
    createViewerButtons(_buttonForm);

    // One set of callbacks serves the three wheels; wheelDragCB compares pointers to find which
    // one moved, so the members must be assigned before any drag.
    for (SoXtThumbWheel* wheel : {_leftWheel, _bottomWheel, _rightWheel})
        wheel->setCallbacks(wheelStartCB, wheelDragCB, wheelFinishCB, this);
    if (_decoration) {
        XtManageChild(_leftTrimForm);
        XtManageChild(_bottomTrimForm);
        XtManageChild(_rightTrimForm);
    }
    // Gives the pick and view toggles their first state, since both are created unset.
    viewingChanged();
}

// Chooses between attaching to the trims and attaching to the form's edges. It reads _decoration,
// so it must run again after each change of that flag.
void SoXtFullViewer::layoutRenderArea()
{
    if (_decoration) {
        XtVaSetValues(_raWidget, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment,
                      XmATTACH_WIDGET, XmNleftWidget, _leftTrimForm, XmNrightAttachment,
                      XmATTACH_WIDGET, XmNrightWidget, _rightTrimForm, XmNbottomAttachment,
                      XmATTACH_WIDGET, XmNbottomWidget, _bottomTrimForm, nullptr);
    } else {
        XtVaSetValues(_raWidget, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                      nullptr);
    }
}

// Fills _viewerButtons in table order, and buttonCB relies on that order. An override calls this
// version first and appends its own buttons, which keeps indexes 0 to 6 for the ones here.
void SoXtFullViewer::createViewerButtons(Widget parent)
{
    struct Spec {
        const char* name;
        const char* label;
        bool toggle;
    };
    // Same order as ViewerButton: "viewAll" is at index 5, which is VIEW_ALL. A new row needs its
    // enum value at the same place.
    const Spec specs[] = {{"pick", "P", true},     {"view", "V", true},     {"help", "?", false},
                          {"home", "H", false},    {"setHome", "SH", false}, {"viewAll", "VA", false},
                          {"seek", "S", false}};
    for (const Spec& spec : specs) {
        XmString text = XmStringCreateLocalized(const_cast<char*>(spec.label));
        Widget w;
        if (spec.toggle) {
            // Without the indicator the toggle looks like a push button, and the fill shows which
            // of the two modes is on.
            w = XtVaCreateManagedWidget(spec.name, xmToggleButtonWidgetClass, parent, XmNlabelString,
                                        text, XmNindicatorOn, False, XmNshadowThickness, 2,
                                        XmNfillOnSelect, True, nullptr);
            XtAddCallback(w, XmNvalueChangedCallback, buttonCB, this);
        } else {
            w = XtVaCreateManagedWidget(spec.name, xmPushButtonWidgetClass, parent, XmNlabelString,
                                        text, nullptr);
            XtAddCallback(w, XmNactivateCallback, buttonCB, this);
        }
        XmStringFree(text);
        _viewerButtons.push_back(w);
    }
}

// The widget's position in _viewerButtons is the command. A subclass button that also uses this
// callback has an index above SEEK and falls through to default.
void SoXtFullViewer::buttonCB(Widget w, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtFullViewer*>(client);
    auto it = std::find(self->_viewerButtons.begin(), self->_viewerButtons.end(), w);
    if (it == self->_viewerButtons.end())
        return;
    switch (it - self->_viewerButtons.begin()) {
    case PICK: self->setViewing(FALSE); break;
    case VIEW: self->setViewing(TRUE); break;
    case HELP: self->openViewerHelpCard(); break;
    case HOME: self->resetToHomePosition(); break;
    case SET_HOME: self->saveHomePosition(); break;
    case VIEW_ALL: self->viewAll(); break;
    // The button toggles, so a second press cancels a seek, even one already moving the camera.
    case SEEK: self->setSeekMode(!self->isSeekMode()); break;
    default: break;
    }
    // Motif flips a toggle on each click, even a click on the mode already active. Pressing P in
    // pick mode would leave P unset; this call sets it again from isViewing().
    self->viewingChanged();
}

// Makes the two toggles mirror isViewing(), so exactly one is set.
void SoXtFullViewer::viewingChanged()
{
    // This can be called before the buttons exist, for instance by setViewing on a viewer that is
    // not built yet.
    if (_viewerButtons.size() > VIEW) {
        // The last False suppresses the value-changed callback, which would otherwise lead back
        // through buttonCB to this method.
        XmToggleButtonSetState(_viewerButtons[PICK], !isViewing(), False);
        XmToggleButtonSetState(_viewerButtons[VIEW], isViewing(), False);
    }
}

// The base method returns early when the mode stays the same, so the toggles are refreshed here
// regardless. On a real change viewingChanged runs twice, and overrides must tolerate that.
void SoXtFullViewer::setViewing(SbBool onOrOff)
{
    SoXtViewer::setViewing(onOrOff);
    viewingChanged();
}

const char* SoXtFullViewer::getHelpText() const
{
    return "Viewer buttons: P pick mode, V viewing mode, ? this help, H home,\n"
           "SH set home, VA view all, S seek.\n"
           "Esc switches between viewing and pick mode.";
}

// Each call makes a new dialog that lives until OK is pressed, so several can be open together and
// no member keeps track of them.
void SoXtFullViewer::openViewerHelpCard()
{
    Widget dialog = XmCreateInformationDialog(_form, const_cast<char*>("viewerHelp"), nullptr, 0);
    // XmStringGenerate turns the newlines of the help text into line breaks in the dialog.
    XmString text = XmStringGenerate(const_cast<char*>(getHelpText()), XmFONTLIST_DEFAULT_TAG,
                                     XmCHARSET_TEXT, nullptr);
    XtVaSetValues(dialog, XmNmessageString, text, nullptr);
    XmStringFree(text);
    // Only OK has a callback here, so the other two standard buttons are taken away.
    XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
    XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
    // The message box sits in a dialog shell created along with it. Destroying the parent removes
    // both, while destroying w alone would leave the shell behind.
    XtAddCallback(dialog, XmNokCallback,
                  [](Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }, nullptr);
    XtManageChild(dialog);
}

// Has no effect before the widgets are built; until then the build flag decides the first state.
void SoXtFullViewer::setDecoration(SbBool onOrOff)
{
    // SbBool is an integer type, so a value such as 2 has to become TRUE before it is compared
    // with _decoration.
    onOrOff = onOrOff ? TRUE : FALSE;
    if (onOrOff == _decoration || !_form)
        return;
    _decoration = onOrOff;
    // The trims are managed before the render area is attached to them, and on hiding it is
    // detached before they go. That way it is not left attached to an unmanaged form.
    if (onOrOff) {
        XtManageChild(_leftTrimForm);
        XtManageChild(_bottomTrimForm);
        XtManageChild(_rightTrimForm);
        layoutRenderArea();
    } else {
        layoutRenderArea();
        XtUnmanageChild(_leftTrimForm);
        XtUnmanageChild(_bottomTrimForm);
        XtUnmanageChild(_rightTrimForm);
    }
}

void SoXtFullViewer::addAppPushButton(Widget newButton)
{
    insertAppPushButton(newButton, lengthAppPushButton());
}

// A null or already listed button is ignored, so each button appears once in _appButtons. The
// button should be a child of getAppPushButtonParent(), because the position index is a resource
// of the RowColumn parent.
void SoXtFullViewer::insertAppPushButton(Widget newButton, int index)
{
    if (!newButton || findAppPushButton(newButton) >= 0)
        return;
    // Out-of-range positions are clamped: with three buttons, -2 becomes 0 and 9 becomes 3, which
    // appends.
    index = std::max(0, std::min(index, lengthAppPushButton()));
    _appButtons.insert(_appButtons.begin() + index, newButton);
    XtVaSetValues(newButton, XmNpositionIndex, index, nullptr);
    XtManageChild(newButton);
}

// The button is hidden but not destroyed, so it still belongs to the caller, who can insert it
// again.
void SoXtFullViewer::removeAppPushButton(Widget oldButton)
{
    int i = findAppPushButton(oldButton);
    if (i < 0)
        return;
    _appButtons.erase(_appButtons.begin() + i);
    XtUnmanageChild(oldButton);
}

// Returns -1 for an unknown button; insertAppPushButton uses that to detect duplicates.
int SoXtFullViewer::findAppPushButton(Widget oldButton) const
{
    auto it = std::find(_appButtons.begin(), _appButtons.end(), oldButton);
    return it == _appButtons.end() ? -1 : static_cast<int>(it - _appButtons.begin());
}

// Starts an interaction that wheelFinishCB must end. While the count is above zero the interactive
// draw style and buffering apply.
void SoXtFullViewer::wheelStartCB(void* data, SoXtThumbWheel*, float value)
{
    auto* self = static_cast<SoXtFullViewer*>(data);
    self->_wheelValue = value;
    self->interactiveCountInc();
}

// The value is the wheel's running total, not the change since the last call, so a motion method
// that needs a step must remember the previous value.
void SoXtFullViewer::wheelDragCB(void* data, SoXtThumbWheel* wheel, float value)
{
    auto* self = static_cast<SoXtFullViewer*>(data);
    if (wheel == self->_leftWheel)
        self->leftWheelMotion(value);
    else if (wheel == self->_bottomWheel)
        self->bottomWheelMotion(value);
    else
        self->rightWheelMotion(value);
}

// The wheel reports a finish only for a drag it has started, so this decrement pairs with the one
// in wheelStartCB.
void SoXtFullViewer::wheelFinishCB(void* data, SoXtThumbWheel*, float)
{
    static_cast<SoXtFullViewer*>(data)->interactiveCountDec();
}

// Before the form exists only the flag is stored, and buildWidget creates the menu from it. Later
// the menu is built at the first enabling and then kept, so disabling does not destroy it.
void SoXtFullViewer::setPopupMenuEnabled(SbBool trueOrFalse)
{
    _popupEnabled = trueOrFalse;
    if (trueOrFalse && !_popupMenu && _form)
        buildPopupMenu();
    // A popup menu grabs button 3 over the render area: a disabled one
    // must give the presses back to the scene.
    if (_popupMenu)
        XtVaSetValues(_popupMenu, XmNpopupEnabled,
                      trueOrFalse ? XmPOPUP_KEYBOARD : XmPOPUP_DISABLED, nullptr);
}

// Call it once, after _raWidget exists. The labels follow the order of PopupItem, and the loop
// bound must match their number.
void SoXtFullViewer::buildPopupMenu()
{
    _popupMenu = XmCreatePopupMenu(_raWidget, const_cast<char*>("popupMenu"), nullptr, 0);
    const char* labels[] = {"Viewing", "Decoration", "Headlight", "View All", "Home", "Set Home",
                            "Seek"};
    for (int i = 0; i < 7; i++) {
        XmString text = XmStringCreateLocalized(const_cast<char*>(labels[i]));
        // The callback's client data is taken by the viewer pointer, so the item number travels in
        // XmNuserData instead. Item 0 is stored as a null pointer, which reads back as
        // POPUP_VIEWING.
        Widget item = XtVaCreateManagedWidget(labels[i], xmPushButtonWidgetClass, _popupMenu,
                                              XmNlabelString, text, XmNuserData,
                                              static_cast<XtPointer>(reinterpret_cast<void*>(
                                                  static_cast<intptr_t>(i))),
                                              nullptr);
        XmStringFree(text);
        XtAddCallback(item, XmNactivateCallback, popupItemCB, this);
    }
}

// Runs for every button press in the render area and acts only on button 3 with an enabled,
// existing menu.
void SoXtFullViewer::popupEH(Widget, XtPointer client, XEvent* event, Boolean*)
{
    auto* self = static_cast<SoXtFullViewer*>(client);
    if (event->xbutton.button != Button3 || !self->_popupEnabled || !self->_popupMenu)
        return;
    // The position must be set before the menu is managed, because managing it is what posts it on
    // the screen.
    XmMenuPosition(self->_popupMenu, &event->xbutton);
    XtManageChild(self->_popupMenu);
}

// Decodes the number stored by buildPopupMenu. Viewing, decoration and headlight flip their
// current state, and the pick and view buttons follow through setViewing.
void SoXtFullViewer::popupItemCB(Widget w, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtFullViewer*>(client);
    XtPointer data = nullptr;
    XtVaGetValues(w, XmNuserData, &data, nullptr);
    switch (static_cast<int>(reinterpret_cast<intptr_t>(data))) {
    case POPUP_VIEWING: self->setViewing(!self->isViewing()); break;
    case POPUP_DECORATION: self->setDecoration(!self->isDecoration()); break;
    case POPUP_HEADLIGHT: self->setHeadlight(!self->isHeadlight()); break;
    case POPUP_VIEW_ALL: self->viewAll(); break;
    case POPUP_HOME: self->resetToHomePosition(); break;
    case POPUP_SET_HOME: self->saveHomePosition(); break;
    // Turns seek mode on without toggling, unlike the S button, so choosing it twice leaves it on.
    case POPUP_SEEK: self->setSeekMode(TRUE); break;
    default: break;
    }
}
