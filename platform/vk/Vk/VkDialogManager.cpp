/*
 * Shows Motif dialogs and reuses one dialog widget per parent shell. The post variants settle on a
 * shell and end in doPost(), which finds or creates the dialog, lets prepost() fill it and manages
 * it. Button presses come back through the static callbacks, which record an answer and then call
 * the virtual ok(), cancel() or apply(). postAndWait() adds a nested event loop that runs until
 * _waitResult, a pointer to its local result, has been written.
 */
#include "Vk/VkDialogManager.h"

#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Xm.h>

#include <cstdlib>
#include <cstring>

#include "Vk/VkApp.h"
#include "Vk/VkGuard.h"
#include "Vk/VkResource.h"
#include "Vk/VkShellTitle.h"
#include "Vk/VkSimpleWindow.h"

namespace {
char* dupOrNull(const char* s) { return s ? strdup(s) : nullptr; }

// Shows the text found for key, or key itself when there is none. A null key leaves the label the
// widget has.
void setLabel(Widget w, const char* resource, const char* key)
{
    if (!w || !key) return;
    const char* text = VkGetMessageText(key);
    XmString s = XmStringCreateLocalized(const_cast<char*>(text ? text : key));
    XtVaSetValues(w, resource, s, nullptr);
    XmStringFree(s);
}
}  // namespace

VkDialogManager::VkDialogManager(const char* name)
    : VkComponent(name),
      _showOK(True),
      _showCancel(False),
      _showApply(False),
      _showHelp(False),
      _modal(False),
      _literal(False),
      _dialog(nullptr),
      _title(nullptr),
      _lastMessage(nullptr),
      _lastTitle(nullptr),
      _okLabel(nullptr),
      _cancelLabel(nullptr),
      _applyLabel(nullptr),
      _okCB(nullptr),
      _cancelCB(nullptr),
      _cbData(nullptr),
      _waitResult(nullptr)
{
}

VkDialogManager::~VkDialogManager()
{
    if (_waitResult) *_waitResult = CANCEL;
    for (auto& entry : _dialogs) {
        // dialogDestroyed() erases from _dialogs, which would upset this loop, so it is detached
        // before the dialog's shell is destroyed.
        XtRemoveCallback(entry.second, XmNdestroyCallback, dialogDestroyed, this);
        XtDestroyWidget(XtParent(entry.second));
    }
    // The base destructor runs next and would otherwise destroy the last posted dialog a second
    // time.
    _baseWidget = nullptr;
    free(_title);
    free(_lastMessage);
    free(_lastTitle);
    free(_okLabel);
    free(_cancelLabel);
    free(_applyLabel);
}

const char* VkDialogManager::className() { return "VkDialogManager"; }

Widget VkDialogManager::shellOf(Widget w)
{
    while (w && !XtIsShell(w)) w = XtParent(w);
    return w;
}

Widget VkDialogManager::dialogFor(Widget parentShell)
{
    auto it = _dialogs.find(parentShell);
    if (it != _dialogs.end()) return it->second;
    // A failed creation is not stored, so the next post for this shell tries again.
    Widget d = createDialog(parentShell);
    if (!d) return nullptr;
    XtAddCallback(d, XmNdestroyCallback, dialogDestroyed, this);
    // File selection boxes derive from the selection box and so get the Apply callback too. Other
    // dialog types get just the destroy callback and must report their answers themselves.
    if (XtIsSubclass(d, xmMessageBoxWidgetClass) || XtIsSubclass(d, xmSelectionBoxWidgetClass)) {
        // The manager takes the dialog down itself, after it has recorded
        // the answer.
        XtVaSetValues(d, XmNautoUnmanage, False, nullptr);
        XtAddCallback(d, XmNokCallback, okCallback, this);
        XtAddCallback(d, XmNcancelCallback, cancelCallback, this);
        if (XtIsSubclass(d, xmSelectionBoxWidgetClass)) {
            XtAddCallback(d, XmNapplyCallback, applyCallback, this);
        }
    }
    _dialogs[parentShell] = d;
    return d;
}

// Picks the parent's base widget, else the first visible window, else the application's own base
// widget. With none of these, doPost() returns null and nothing is shown.
Widget VkDialogManager::post(const char* msg, VkSimpleWindow* parent)
{
    Widget shell = nullptr;
    if (parent && parent->baseWidget()) {
        shell = parent->baseWidget();
    } else if (theApplication) {
        for (VkSimpleWindow* w : theApplication->windows()) {
            if (w->visible() && w->baseWidget()) {
                shell = w->baseWidget();
                break;
            }
        }
        if (!shell) shell = theApplication->baseWidget();
    }
    return doPost(msg, shell);
}

Widget VkDialogManager::post(const char* msg, Widget parent)
{
    Widget shell = shellOf(parent);
    // The cast selects the window overload; a bare nullptr would be ambiguous between the two
    // parent types.
    if (!shell) return post(msg, static_cast<VkSimpleWindow*>(nullptr));
    return doPost(msg, shell);
}

Widget VkDialogManager::post(const char* msg, XtCallbackProc okCB, XtCallbackProc cancelCB,
                             XtPointer clientData, VkSimpleWindow* parent)
{
    // Posting comes first because doPost() clears the callbacks; set before it, they would be
    // lost.
    Widget d = post(msg, parent);
    _okCB = okCB;
    _cancelCB = cancelCB;
    _cbData = clientData;
    return d;
}

Widget VkDialogManager::doPost(const char* msg, Widget parentShell)
{
    if (!parentShell) return nullptr;
    Widget d = dialogFor(parentShell);
    if (!d) return nullptr;
    // One dialog per manager is up at a time. Posting over shell B takes down the one over shell
    // A, and a postAndWait() waiting on that one then answers CANCEL.
    if (_dialog && _dialog != d && XtIsManaged(_dialog)) XtUnmanageChild(_dialog);
    _dialog = d;
    // Lets the inherited show(), hide() and isShown() act on the dialog posted last. Both pointers
    // must be set before prepost(), which works on _dialog.
    _baseWidget = d;
    // Callbacks belong to a single post, so those of an earlier one must not fire for this
    // message.
    _okCB = nullptr;
    _cancelCB = nullptr;
    _cbData = nullptr;
    prepost(msg);
    XtVaSetValues(d, XmNdialogStyle,
                  _modal ? XmDIALOG_FULL_APPLICATION_MODAL : XmDIALOG_MODELESS, nullptr);
    XtManageChild(d);
    // Managing a dialog that is already up changes nothing, so raising its shell is what brings it
    // back into view.
    if (XtIsRealized(XtParent(d))) XRaiseWindow(XtDisplay(d), XtWindow(XtParent(d)));
    return d;
}

void VkDialogManager::prepost(const char* msg)
{
    const char* text = nullptr;
    // A null msg leaves the message already in the widget, though lastMessage() becomes null.
    // Otherwise msg is looked up as a key and shown as it stands when no text is found.
    if (msg) {
        text = _literal ? nullptr : VkGetMessageText(msg);
        if (!text) text = msg;
    }
    free(_lastMessage);
    _lastMessage = dupOrNull(text);
    if (XtIsSubclass(_dialog, xmMessageBoxWidgetClass)) {
        if (text) {
            XmString s = XmStringCreateLocalized(const_cast<char*>(text));
            XtVaSetValues(_dialog, XmNmessageString, s, nullptr);
            XmStringFree(s);
        }
        struct {
            unsigned char child;
            Boolean show;
        } buttons[] = {{XmDIALOG_OK_BUTTON, _showOK},
                       {XmDIALOG_CANCEL_BUTTON, _showCancel},
                       {XmDIALOG_HELP_BUTTON, _showHelp}};
        // The widget is reused, so buttons hidden or shown by an earlier post have to be set again
        // each time.
        for (auto& b : buttons) {
            Widget child = XmMessageBoxGetChild(_dialog, b.child);
            if (!child) continue;
            if (b.show) {
                XtManageChild(child);
            } else {
                XtUnmanageChild(child);
            }
        }
        setLabel(XmMessageBoxGetChild(_dialog, XmDIALOG_OK_BUTTON), XmNlabelString, _okLabel);
        setLabel(XmMessageBoxGetChild(_dialog, XmDIALOG_CANCEL_BUTTON), XmNlabelString,
                 _cancelLabel);
    } else if (XtIsSubclass(_dialog, xmSelectionBoxWidgetClass)) {
        setLabel(_dialog, XmNokLabelString, _okLabel);
        setLabel(_dialog, XmNcancelLabelString, _cancelLabel);
        setLabel(_dialog, XmNapplyLabelString, _applyLabel);
    }
    // The order is the text found for _title, then _title itself, then defaultTitle(). A title set
    // once stays for later posts until setTitle() changes it.
    const char* title = _title ? VkGetMessageText(_title) : nullptr;
    if (!title) title = _title ? _title : defaultTitle();
    free(_lastTitle);
    _lastTitle = strdup(title);
    VkSetShellTitle(XtParent(_dialog), _lastTitle);
}

Widget VkDialogManager::postText(const char* text, VkSimpleWindow* parent)
{
    // prepost() reads the flag during the post, so it can be cleared as soon as post() returns.
    _literal = True;
    Widget d = post(text, parent);
    _literal = False;
    return d;
}

Widget VkDialogManager::postText(const char* text, Widget parent)
{
    _literal = True;
    Widget d = post(text, parent);
    _literal = False;
    return d;
}

int VkDialogManager::postAndWait(const char* msg, VkSimpleWindow* parent)
{
    return postAndWait(msg, True, True, False, False, parent);
}

int VkDialogManager::postAndWait(const char* msg, Boolean ok, Boolean cancel, Boolean apply,
                                 Boolean help, VkSimpleWindow* parent)
{
    // The button and modal settings apply to this post alone. They are read while post() runs and
    // are restored before the wait starts, so posts made from within the loop see the usual ones.
    Boolean saved[5] = {_showOK, _showCancel, _showApply, _showHelp, _modal};
    _showOK = ok;
    _showCancel = cancel;
    _showApply = apply;
    _showHelp = help;
    _modal = True;
    int result = NONE;
    // Waits can nest: an event handled in the loop may call postAndWait() again. Each call
    // remembers the outer pointer and puts it back, because its own result disappears on return.
    int* outer = _waitResult;
    _waitResult = &result;
    Widget d = post(msg, parent);
    _showOK = saved[0];
    _showCancel = saved[1];
    _showApply = saved[2];
    _showHelp = saved[3];
    _modal = saved[4];
    // Without a dialog nobody could answer, so the caller gets CANCEL instead of an endless wait.
    if (!d) {
        _waitResult = outer;
        return CANCEL;
    }
    // A nested loop: the dialog answers through answer(), which writes result.
    XtAppContext app = XtWidgetToApplicationContext(d);
    while (result == NONE) {
        XtAppProcessEvent(app, XtIMAll);
        // Taken down without an answer (closed by the window manager): Cancel.
        if (result == NONE && !XtIsManaged(d)) result = CANCEL;
    }
    if (_waitResult == &result) _waitResult = outer;
    return result;
}

void VkDialogManager::unpost()
{
    if (_dialog && XtIsManaged(_dialog)) XtUnmanageChild(_dialog);
    // Written here so that a waiting loop ends; an answer already recorded is kept.
    if (_waitResult && *_waitResult == NONE) *_waitResult = CANCEL;
}

void VkDialogManager::setTitle(const char* key)
{
    free(_title);
    _title = dupOrNull(key);
}

void VkDialogManager::setButtonLabels(const char* okKey, const char* cancelKey,
                                      const char* applyKey)
{
    free(_okLabel);
    free(_cancelLabel);
    free(_applyLabel);
    // Copies are kept, and the labels reach the widgets in the next prepost().
    _okLabel = dupOrNull(okKey);
    _cancelLabel = dupOrNull(cancelKey);
    _applyLabel = dupOrNull(applyKey);
}

Boolean VkDialogManager::isPosted() const { return _dialog && XtIsManaged(_dialog); }

// Runs the callback given to post(); an override that still wants it must call this version.
void VkDialogManager::ok(Widget dialog, XtPointer callData)
{
    if (_okCB) _okCB(dialog, _cbData, callData);
}

void VkDialogManager::cancel(Widget dialog, XtPointer callData)
{
    if (_cancelCB) _cancelCB(dialog, _cbData, callData);
}

void VkDialogManager::apply(Widget, XtPointer) {}

void VkDialogManager::answer(int reason)
{
    // The first answer wins, and without a waiting postAndWait() nothing is recorded.
    if (_waitResult && *_waitResult == NONE) *_waitResult = reason;
}

void VkDialogManager::okCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    VkDialogManager* m = static_cast<VkDialogManager*>(clientData);
    vkGuard("dialog OK", [&] {
        // The answer is recorded before the dialog goes down, or the waiting loop could take the
        // unmanaged dialog for a Cancel. ok() comes last so that it can post this dialog again
        // without having it taken down afterwards.
        m->answer(OK);
        if (XtIsManaged(w)) XtUnmanageChild(w);
        m->ok(w, callData);
    });
}

void VkDialogManager::cancelCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    VkDialogManager* m = static_cast<VkDialogManager*>(clientData);
    vkGuard("dialog Cancel", [&] {
        m->answer(CANCEL);
        if (XtIsManaged(w)) XtUnmanageChild(w);
        m->cancel(w, callData);
    });
}

void VkDialogManager::applyCallback(Widget w, XtPointer clientData, XtPointer callData)
{
    VkDialogManager* m = static_cast<VkDialogManager*>(clientData);
    vkGuard("dialog Apply", [&] {
        // Apply leaves the dialog up, so a postAndWait() that returns APPLY returns with it still
        // shown.
        m->answer(APPLY);
        m->apply(w, callData);
    });
}

// Runs when a dialog is destroyed from outside, for example along with its parent shell. The map
// is keyed by shell, so the entry is searched by its value; a later post for that shell creates a
// new dialog.
void VkDialogManager::dialogDestroyed(Widget w, XtPointer clientData, XtPointer)
{
    VkDialogManager* m = static_cast<VkDialogManager*>(clientData);
    for (auto it = m->_dialogs.begin(); it != m->_dialogs.end(); ++it) {
        if (it->second == w) {
            m->_dialogs.erase(it);
            break;
        }
    }
    if (m->_dialog == w) {
        m->_dialog = nullptr;
        m->_baseWidget = nullptr;
        // Ends a wait on this dialog. With result set, the loop in postAndWait() no longer asks
        // whether the destroyed widget is managed.
        m->answer(CANCEL);
    }
}
