/*
 * Assembles a player window and turns menu and popup actions into calls on its controller. A
 * toolkit callback gets the window as client data and enters the method of the same name under
 * vkGuard; that method usually forwards to _play, converting the widget or its state where needed.
 * In the other direction the set and enable methods find entries by their resource names and
 * adjust them. Construction order matters: the controller exists before the menus and popup, and
 * the menus are complete before the bar is measured and perhaps hidden.
 */
#include "kinetrope/window/PlayWindow.h"

#include <Xm/Label.h>
#include <Xm/MwmUtil.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/SeparatoG.h>
#include <Xm/ToggleB.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Vk/VkFileSelectionDialog.h"
#include "Vk/VkGuard.h"
#include "Vk/VkMenuBar.h"
#include "Vk/VkMenuToggle.h"
#include "Vk/VkRadioSubMenu.h"
#include "Vk/VkResource.h"
#include "Vk/VkSubMenu.h"
#include "kinetrope/app/PlayApp.h"
#include "kinetrope/dialogs/VkcMediaFSBDialog.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/window/MenuAccelerators.h"
#include "kinetrope/window/Play.h"
#include "movie/api/MVparams.h"

namespace {

PlayApp* app() { return static_cast<PlayApp*>(theApplication); }

String defaultPlayWindowResources[] = {const_cast<char*>("viewerMode: never"), nullptr};

// One static toolkit callback per command, calling the window in the client data.
#define PLAY_WINDOW_CALLBACK(op)                                                  \
    void op##Callback(Widget w, XtPointer clientData, XtPointer callData)         \
    {                                                                              \
        vkGuard(#op, [&] { static_cast<PlayWindow*>(clientData)->op(w, callData); }); \
    }
// The cast back from a void pointer is unchecked: whoever registers one of these callbacks must
// pass a PlayWindow as client data, as buildMenus and buildPopup do with this.
PLAY_WINDOW_CALLBACK(openFile)
PLAY_WINDOW_CALLBACK(saveas)
PLAY_WINDOW_CALLBACK(copy)
PLAY_WINDOW_CALLBACK(prefs)
PLAY_WINDOW_CALLBACK(quit)
PLAY_WINDOW_CALLBACK(zoom)
PLAY_WINDOW_CALLBACK(zoomIn)
PLAY_WINDOW_CALLBACK(zoomOut)
PLAY_WINDOW_CALLBACK(speed)
PLAY_WINDOW_CALLBACK(secondsTimeUnit)
PLAY_WINDOW_CALLBACK(framesTimeUnit)
PLAY_WINDOW_CALLBACK(timecodeTimeUnit)
PLAY_WINDOW_CALLBACK(playSelectionOnly)
PLAY_WINDOW_CALLBACK(playEveryFrame)
PLAY_WINDOW_CALLBACK(playOnceMode)
PLAY_WINDOW_CALLBACK(playLoopMode)
PLAY_WINDOW_CALLBACK(playSwingMode)
PLAY_WINDOW_CALLBACK(toggleMenus)
PLAY_WINDOW_CALLBACK(toggleTransport)
#undef PLAY_WINDOW_CALLBACK

bool toggleSet(XtPointer callData)
{
    // Null call data reads as off.
    return callData && static_cast<XmToggleButtonCallbackStruct*>(callData)->set;
}

float zoomEntry(int i) { return app()->zoomValue(i); }
float speedEntry(int i) { return app()->speedValue(i); }

const char* lastComponent(const char* path)
{
    // For "/films/cat.mov" the last slash precedes "cat.mov", which is returned; a path without a
    // slash comes back whole. The result points into the argument, so it lives only as long as
    // that string.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

PlayWindow::PlayWindow(const char* name, Composition* document, ArgList args, Cardinal argCount)
    : VkWindow(name, args, argCount),
      _play(nullptr),
      _fileMenu(nullptr),
      _editMenu(nullptr),
      _viewMenu(nullptr),
      _popupMenu(nullptr),
      _saveAsDialog(nullptr),
      _openDialog(nullptr),
      _menuBarWidth(nullptr)
{
    setDefaultResources(_baseWidget, defaultPlayWindowResources);
    _play = new Play("playArea", mainWindowWidget(), document);
    _play->setParent(this);
    const char* title = mvGetTitle(document->getMovie());
    setTitle(title && *title ? title : lastComponent(document->getTitle()));
    addView(_play);
    XtVaSetValues(_play->baseWidget(), XmNuserData, this, nullptr);
    _saveAsDialog = new VkFileSelectionDialog("saveAsDialog");
    _saveAsDialog->setTitle("saveAsDialogTitle");
    _openDialog = new VkcMediaFSBDialog("openFileDialog");
    const char* openTitle = VkGetMessageText("openFileDialogTitle");
    _openDialog->setTitle(openTitle ? openTitle : "Open Movie");
    _openDialog->addFilter("MovieFile", nullptr, "MovieFile");
    buildMenus();
    buildPopup();
    // Must follow buildMenus, whose entries it measures, and precede the hiding below, which
    // unmanages the gadget made here.
    keepMenuBarWidth();
    // Hidden before the shell is first sized: a screen location given at
    // start places the window as it shows, without the menu bar.
    if (!app()->shouldShowMenu()) {
        menu()->hide();
        XtUnmanageChild(_menuBarWidth);
    }
    if (app()->noWindowBorders()) XtVaSetValues(_baseWidget, XmNmwmDecorations, 0, nullptr);
}

PlayWindow::~PlayWindow()
{
    delete _openDialog;
    delete _saveAsDialog;
    // The controller lives as long as its window: its end releases the clipboard movie.
    delete _play;
}

const char* PlayWindow::className() { return "PlayWindow"; }

Boolean PlayWindow::okToQuit() { return _play->okToQuit(); }

// A small movie's window would wrap the menu bar onto two rows and leave
// the time ruler a sliver: the work area holds a gadget that draws nothing,
// as wide as the bar's entries side by side.
void PlayWindow::keepMenuBarWidth()
{
    Widget bar = menu()->baseWidget();
    Dimension margin = 0, shadow = 0, spacing = 0;
    XtVaGetValues(bar, XmNmarginWidth, &margin, XmNshadowThickness, &shadow, XmNspacing, &spacing,
                  nullptr);
    WidgetList entries = nullptr;
    Cardinal count = 0;
    XtVaGetValues(bar, XmNchildren, &entries, XmNnumChildren, &count, nullptr);
    // Margin and shadow occur at both ends. With margin 2, shadow 1, spacing 4 and managed entries
    // 40, 40 and 50 wide, the sum is 6 + 44 + 44 + 54 = 148; spacing is counted once per entry,
    // one more than the gaps between them.
    int width = 2 * (margin + shadow);
    for (Cardinal i = 0; i < count; ++i) {
        if (!XtIsManaged(entries[i])) continue;
        XtWidgetGeometry preferred{};
        // A null request asks the entry for its preferred size, not the size it has now, which may
        // not be settled before the window is realized.
        XtQueryGeometry(entries[i], nullptr, &preferred);
        width += preferred.width + spacing;
    }
    // No right attachment is given, so the gadget's own width reaches the form as a demand instead
    // of being stretched or squeezed to the form's width.
    _menuBarWidth = XtVaCreateManagedWidget(
        "menuBarWidth", xmSeparatorGadgetClass, _play->baseWidget(), XmNseparatorType, XmNO_LINE,
        XmNwidth, static_cast<Dimension>(width), XmNheight, 1, XmNtopAttachment, XmATTACH_FORM,
        XmNleftAttachment, XmATTACH_FORM, nullptr);
}

void PlayWindow::buildMenus()
{
    _fileMenu = addMenuPane("fileMenuName");
    _fileMenu->addAction("file_open", openFileCallback, this);
    _fileMenu->addAction("file_saveas", saveasCallback, this);
    _fileMenu->addSeparator();
    _fileMenu->addAction("edit_prefs", prefsCallback, this);
    _fileMenu->addSeparator();
    _fileMenu->addAction("file_quit", quitCallback, this);

    _editMenu = addMenuPane("editMenuName");
    _editMenu->addAction("edit_copy", copyCallback, this);

    _viewMenu = addMenuPane("viewMenuName");
    _viewMenu->showTearOff(True);
    _viewMenu->addAction("view_zoomIn", zoomInCallback, this);
    _viewMenu->addAction("view_zoomOut", zoomOutCallback, this);
    _viewMenu->addRadioSubmenu("view_zoomMenu");
    fillEntries("view_zoomMenu", app()->numZoomValues(), zoomEntry, app()->zoomFactor(),
                zoomCallback);
    VkRadioSubMenu* units = _viewMenu->addRadioSubmenu("view_timeUnitMenu");
    TimeUnitType unit = app()->getDefaultTimeUnit();
    units->addToggle("time_seconds", secondsTimeUnitCallback, this, unit == TIME_UNIT_SECONDS);
    units->addToggle("time_frames", framesTimeUnitCallback, this, unit == TIME_UNIT_FRAMES);
    units->addToggle("time_timecode", timecodeTimeUnitCallback, this, unit == TIME_UNIT_TIMECODE);
    VkRadioSubMenu* modes = _viewMenu->addRadioSubmenu("view_playModeMenu");
    modes->addToggle("play_once", playOnceModeCallback, this);
    modes->addToggle("play_loop", playLoopModeCallback, this);
    modes->addToggle("play_swing", playSwingModeCallback, this);
    // The mode toggles are added without a state, so this sets the current one; it finds them by
    // name and therefore comes after they exist.
    setPlayModeMenu(app()->getCurrentLoopMode());
    _viewMenu->addRadioSubmenu("view_speedMenu");
    fillEntries("view_speedMenu", app()->numSpeedValues(), speedEntry, app()->speedFactor(),
                speedCallback);
    _viewMenu->addSeparator();
    _viewMenu->addToggle("view_playSelectionOnly", playSelectionOnlyCallback, this);
    _viewMenu->addToggle("view_playEveryFrame", playEveryFrameCallback, this);
}

// Adds one toggle per table value, with 0.5 shown as "50%" and 0.125 as "12.50%": whole
// percentages get no decimals, others two. If the submenu is missing or is not a menu, nothing is
// added.
void PlayWindow::fillEntries(const char* submenu, int count, float (*value)(int), float selected,
                             XtCallbackProc callback)
{
    auto* menu = dynamic_cast<VkMenu*>(_viewMenu->findNamedItem(submenu));
    if (!menu) return;
    for (int i = 0; i < count; ++i) {
        double percent = 100.0 * value(i);
        char label[64];
        std::snprintf(label, sizeof label, "%.*f%s", percent == std::floor(percent) ? 0 : 2,
                      percent, "%");
        char name[32];
        // The names, such as view_zoomMenu_0, must be unique within the submenu: entryIndex maps a
        // clicked widget back to its position by this name.
        std::snprintf(name, sizeof name, "%s_%d", submenu, i);
        // Both sides go through the same multiplication and rounding to float, so the entry equal
        // to the selected factor compares equal.
        bool set = static_cast<float>(percent) == static_cast<float>(100.0 * selected);
        VkMenuToggle* t = menu->addToggle(name, callback, this, set);
        t->setLabel(label);
    }
}

void PlayWindow::buildPopup()
{
    Arg args[1];
    // Makes the toolkit post the menu itself, also for clicks on descendants of the player area,
    // so no event handler is installed here.
    XtSetArg(args[0], XmNpopupEnabled, XmPOPUP_AUTOMATIC_RECURSIVE);
    _popupMenu = XmCreatePopupMenu(_play->baseWidget(), const_cast<char*>("popupMenuName"), args, 1);
    XtCreateManagedWidget("popupMenuName", xmLabelWidgetClass, _popupMenu, nullptr, 0);
    XtCreateManagedWidget("separator", xmSeparatorWidgetClass, _popupMenu, nullptr, 0);
    // The initial state comes from the same setting that decides whether the constructor hides the
    // bar, so toggle and bar start in agreement.
    Widget menus = XtVaCreateManagedWidget("popup_toggleMenus", xmToggleButtonWidgetClass,
                                           _popupMenu, XmNset, app()->shouldShowMenu(), nullptr);
    XtAddCallback(menus, XmNvalueChangedCallback, toggleMenusCallback, this);
    Widget transport = XtVaCreateManagedWidget("popup_toggleTransport", xmToggleButtonWidgetClass,
                                               _popupMenu, XmNset, app()->shouldShowTransport(),
                                               nullptr);
    XtAddCallback(transport, XmNvalueChangedCallback, toggleTransportCallback, this);
    XtCreateManagedWidget("separator", xmSeparatorWidgetClass, _popupMenu, nullptr, 0);
    Widget save = XtCreateManagedWidget("file_saveas", xmPushButtonWidgetClass, _popupMenu, nullptr, 0);
    XtAddCallback(save, XmNactivateCallback, saveasCallback, this);
    Widget quitButton = XtCreateManagedWidget("file_quit", xmPushButtonWidgetClass, _popupMenu, nullptr, 0);
    XtAddCallback(quitButton, XmNactivateCallback, quitCallback, this);
}

Widget PlayWindow::popupToggle(const char* name) const
{
    return _popupMenu ? XtNameToWidget(_popupMenu, name) : nullptr;
}

void PlayWindow::keyPressed(XKeyEvent* event)
{
    // A visible bar is left to the toolkit; acting here as well could run a command twice.
    if (!hasMenuBar() || XtIsManaged(menu()->baseWidget())) return;
    activateMenuAccelerator(menu()->baseWidget(), event);
}

void PlayWindow::afterRealizeHook()
{
    VkWindow::afterRealizeHook();
    _play->initializeMenuStates();
    _play->deactivateSelectionState();
}

// Null comes back for no menu bar, no such pane or no such item, and callers can cast the result
// straight away because dynamic_cast of null gives null.
VkMenuItem* PlayWindow::findItem(const char* pane, const char* item)
{
    if (!hasMenuBar()) return nullptr;
    auto* p = dynamic_cast<VkMenu*>(menu()->findNamedItem(pane));
    return p ? p->findNamedItem(item) : nullptr;
}

void PlayWindow::setPlayModeMenu(__MVloopmode mode)
{
    // The order is a contract with __MVloopmode: a mode of value 1 sets play_loop and clears the
    // other two, and a value outside 0 to 2 clears all three.
    const char* names[] = {"play_once", "play_loop", "play_swing"};
    for (int i = 0; i < 3; ++i) {
        if (auto* t = dynamic_cast<VkMenuToggle*>(findItem("viewMenuName", names[i]))) {
            t->setVisualState(static_cast<int>(mode) == i);
        }
    }
}

void PlayWindow::setPlaySpeedMenu(double speed)
{
    auto* menu = dynamic_cast<VkMenu*>(findItem("viewMenuName", "view_speedMenu"));
    // Stopping at the shorter of table and menu keeps getItem in range. The comparison is exact:
    // 0.5 sets an entry holding 0.5, and a speed that equals no table value leaves every entry
    // unset.
    for (int i = 0; menu && i < app()->numSpeedValues() && i < menu->numItems(); ++i) {
        if (auto* t = dynamic_cast<VkMenuToggle*>(menu->getItem(i))) {
            t->setVisualState(speed == static_cast<double>(app()->speedValue(i)));
        }
    }
}

// An index outside the table, such as -1, clears every entry.
void PlayWindow::setZoomMenu(int index)
{
    auto* menu = dynamic_cast<VkMenu*>(findItem("viewMenuName", "view_zoomMenu"));
    for (int i = 0; menu && i < app()->numZoomValues() && i < menu->numItems(); ++i) {
        if (auto* t = dynamic_cast<VkMenuToggle*>(menu->getItem(i))) t->setVisualState(i == index);
    }
}

void PlayWindow::enablePlaySelectionOnly(bool on)
{
    if (VkMenuItem* i = findItem("viewMenuName", "view_playSelectionOnly")) {
        if (on) {
            i->activate();
        } else {
            i->deactivate();
        }
    }
}

void PlayWindow::enableMenusWhenPlayable(bool on)
{
    // The File pane is left out, so opening another movie and quitting stay available while
    // nothing is playable.
    for (VkSubMenu* pane : {_viewMenu, _editMenu}) {
        if (!pane) continue;
        if (on) {
            pane->activate();
        } else {
            pane->deactivate();
        }
    }
}

void PlayWindow::copy(Widget, XtPointer) { _play->copy(); }

void PlayWindow::openFile(Widget, XtPointer)
{
    // The dialog comes back after each failed open, signalled by -1, until a file opens or the
    // user dismisses it.
    while (_openDialog->postAndWait() == VkDialogManager::OK) {
        if (_play->openFile(_openDialog->fileName()) != -1) break;
    }
}

void PlayWindow::saveas(Widget, XtPointer)
{
    if (_saveAsDialog->postAndWait() == VkDialogManager::OK) _play->saveas(_saveAsDialog->fileName());
}

void PlayWindow::prefs(Widget w, XtPointer callData) { _play->prefs(w, callData); }

void PlayWindow::quit(Widget, XtPointer) { theApplication->quitYourself(); }

namespace {

// The position of a radio entry in its submenu, by the toggle's name.
int entryIndex(VkSubMenu* view, const char* submenu, Widget w)
{
    // Relies on the names fillEntries gives out, so view_speedMenu_2 is found whatever its label
    // says; a missing submenu or entry gives -1.
    auto* menu = dynamic_cast<VkMenu*>(view->findNamedItem(submenu));
    if (!menu) return -1;
    VkMenuItem* item = menu->findNamedItem(XtName(w));
    return item ? menu->getItemPosition(item) : -1;
}

}  // namespace

void PlayWindow::zoom(Widget w, XtPointer) { _play->zoom(entryIndex(_viewMenu, "view_zoomMenu", w)); }

void PlayWindow::zoomIn(Widget w, XtPointer callData) { _play->zoomIn(w, callData); }

void PlayWindow::zoomOut(Widget w, XtPointer callData) { _play->zoomOut(w, callData); }

void PlayWindow::speed(Widget w, XtPointer callData)
{
    // In a radio group the toggle being released reports a change too; acting only on the set one
    // makes a choice run once.
    if (toggleSet(callData)) _play->playSpeed(entryIndex(_viewMenu, "view_speedMenu", w));
}

void PlayWindow::secondsTimeUnit(Widget, XtPointer) { _play->timeUnitChange(TIME_UNIT_SECONDS); }

void PlayWindow::framesTimeUnit(Widget, XtPointer) { _play->timeUnitChange(TIME_UNIT_FRAMES); }

void PlayWindow::timecodeTimeUnit(Widget, XtPointer) { _play->timeUnitChange(TIME_UNIT_TIMECODE); }

void PlayWindow::playSelectionOnly(Widget, XtPointer callData)
{
    // Unlike the radio entries this toggle stands alone, so both its states are passed on.
    _play->playSelectionOnly(toggleSet(callData));
}

void PlayWindow::playEveryFrame(Widget w, XtPointer callData) { _play->playEveryFrame(w, callData); }

void PlayWindow::playOnceMode(Widget, XtPointer callData)
{
    if (toggleSet(callData)) _play->playMode(MV_LOOP_NONE);
}

void PlayWindow::playLoopMode(Widget, XtPointer callData)
{
    if (toggleSet(callData)) _play->playMode(MV_LOOP_CONTINUOUSLY);
}

void PlayWindow::playSwingMode(Widget, XtPointer callData)
{
    if (toggleSet(callData)) _play->playMode(MV_LOOP_SWINGING);
}

void PlayWindow::toggleMenus(Widget, XtPointer callData)
{
    if (!hasMenuBar()) return;
    // The width gadget follows the bar, so a hidden bar does not hold the window wide.
    if (toggleSet(callData)) {
        menu()->show();
        XtManageChild(_menuBarWidth);
    } else {
        menu()->hide();
        XtUnmanageChild(_menuBarWidth);
    }
}

void PlayWindow::toggleTransport(Widget, XtPointer callData)
{
    _play->showTransport(toggleSet(callData));
}
