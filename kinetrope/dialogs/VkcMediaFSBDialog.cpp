/*
 * Extends the file-selection dialog with a filter menu, a hidden-files toggle and a file name that
 * can be preset. Filters added before the widgets exist wait in _filters until createDialog makes
 * menu entries from them; from then on setFilter keeps the menu and the box's pattern in step.
 * Listing a directory again resets the name field, so setFilter and showHiddenFiles save it in a
 * FieldState and restore it afterwards. prepost fills the field with the pending or current name
 * and remembers the result for cancel.
 */
#include "kinetrope/dialogs/VkcMediaFSBDialog.h"

#include <Xm/FileSB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <cstdlib>
#include <cstring>

#include "Vk/VkApp.h"
#include "Vk/VkMenuAction.h"
#include "Vk/VkOptionMenu.h"
#include "Vr/VrEnhancedFileSelection.h"
#include "kinetrope/dialogs/FilterAction.h"

namespace {

// The field's text, selection and insertion point, put back after the box
// lists its directory again.
struct FieldState {
    explicit FieldState(Widget field) : _field(field)
    {
        // Without a field, both the capture and restore do nothing, so callers need not test for
        // one.
        if (!_field) return;
        char* t = XmTextFieldGetString(_field);
        _text = t ? t : "";
        XtFree(t);
        _hasSelection = XmTextFieldGetSelectionPosition(_field, &_left, &_right);
        _cursor = XmTextFieldGetInsertionPosition(_field);
    }
    void restore() const
    {
        if (!_field) return;
        XmTextFieldSetString(_field, const_cast<char*>(_text.c_str()));
        // Setting a selection moves the insertion point to its end, so the saved insertion point
        // has to be set last.
        if (_hasSelection) XmTextFieldSetSelection(_field, _left, _right, CurrentTime);
        XmTextFieldSetInsertionPosition(_field, _cursor);
    }

    Widget _field;
    std::string _text;
    Boolean _hasSelection = False;
    XmTextPosition _left = 0, _right = 0, _cursor = 0;
};

void setLabelString(Widget w, const std::string& text)
{
    XmString s = XmStringCreateLocalized(const_cast<char*>(text.c_str()));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
}

}  // namespace

VkcMediaFSBDialog::VkcMediaFSBDialog(const char* name) : VkFileSelectionDialog(name)
{
    // No menu exists yet, so this filter waits in _filters as the first one and becomes entry 0,
    // the position _currentFilter starts with.
    addFilter("*", nullptr, "All File Types");
}

VkcMediaFSBDialog::~VkcMediaFSBDialog()
{
    // Until a menu is made the dialog owns the waiting entries; afterwards the menu owns its own
    // and _filters is empty.
    if (!_filterMenu) {
        for (FilterAction* f : _filters) delete f;
    }
    delete _filterMenu;  // with its entries
}

const char* VkcMediaFSBDialog::className() { return "VkcMediaFSBDialog"; }

Widget VkcMediaFSBDialog::createDialog(Widget parent)
{
    XrmDatabase db = XtDatabase(XtDisplay(parent));
    std::string prefix = std::string("*") + _name;
    // These lines must be in the database before the base class creates the box, because widgets
    // read their resources at creation.
    XrmPutLineResource(&db, (prefix + ".useEnhancedFSB:      True").c_str());
    XrmPutLineResource(&db, (prefix + "*keyboardFocusPolicy: explicit").c_str());
    Widget d = VkFileSelectionDialog::createDialog(parent);
    _box = d;
    // All three buttons share one callback, which tells cancel from the others by the reason in
    // its call data.
    if (Widget filter = VrFileSelectionBoxGetFilterDialog(d)) {
        for (const char* cb : {XmNokCallback, XmNapplyCallback, XmNcancelCallback})
            XtAddCallback(filter, cb, ApplyCustomFilterCB, this);
    }
    Widget row = XtVaCreateWidget("placeTop", xmRowColumnWidgetClass, d, XmNorientation,
                                  XmHORIZONTAL, nullptr);
    if (_filterMenu) {
        delete _filterMenu;  // a dialog for another window: the entries are made again
        _filterMenu = nullptr;
    }
    std::vector<std::string> patterns, names;
    for (FilterAction* f : _filters) {
        patterns.push_back(f->pattern());
        names.push_back(f->name());
    }
    _filters.clear();
    _filterMenu = new VkOptionMenu(row, "optionMenu");
    setLabelString(_filterMenu->baseWidget(), _menuLabel.substr(0, 90) + ":");
    for (size_t i = 0; i < patterns.size(); ++i)
        _filterMenu->add(new FilterAction(this, patterns[i].c_str(), names[i].c_str()));
    // The menu ends with exactly three items: the separator, "Custom Filter..." and "Custom".
    // addFilter counts on that number.
    _filterMenu->addSeparator();
    _filterMenu->addAction("Custom Filter...", CustomFilterCB, this);
    _custom = _filterMenu->addAction("Custom");
    // Hidden until a custom pattern has been applied; ApplyCustomFilterCB then labels and shows
    // it.
    XtUnmanageChild(_custom->baseWidget());
    _currentFilter = 0;
    _hiddenToggle = XtVaCreateManagedWidget("Hidden Files", xmToggleButtonGadgetClass, row, XmNset,
                                            True, nullptr);
    XtAddCallback(_hiddenToggle, XmNvalueChangedCallback, hiddenFilesToggleCB, this);
    // The box's filter dialog has a hidden-files toggle of its own; following it keeps the two in
    // agreement.
    if (Widget filter = VrFileSelectionBoxGetFilterDialog(d)) {
        if (Widget other = XtNameToWidget(filter, "*showHiddenFiles"))
            XtAddCallback(other, XmNvalueChangedCallback, syncToggleStateCB, this);
    }
    XtManageChild(row);
    if (Widget label = XmFileSelectionBoxGetChild(d, XmDIALOG_LIST_LABEL)) XtUnmanageChild(label);
    return d;
}

Widget VkcMediaFSBDialog::textField() const
{
    return _box ? XmFileSelectionBoxGetChild(_box, XmDIALOG_TEXT) : nullptr;
}

std::string VkcMediaFSBDialog::fieldText() const
{
    Widget field = textField();
    if (!field) return std::string();
    char* t = XmTextFieldGetString(field);
    std::string text = t ? t : "";
    XtFree(t);
    return text;
}

void VkcMediaFSBDialog::addFilter(const char* pattern, const char*, const char* name)
{
    if (!pattern) return;
    auto* action = new FilterAction(this, pattern, name ? name : pattern);
    if (_filterMenu) {
        // Inserts just above the separator: with 4 filters there are 7 items, and 7 - 3 = 4 is the
        // separator's position. Earlier filters keep their positions, so _currentFilter stays
        // valid.
        _filterMenu->add(action, _filterMenu->numItems() - 3);
    } else {
        _filters.push_back(action);
    }
}

void VkcMediaFSBDialog::setFilter(const char* name)
{
    if (!_filterMenu || !name) return;
    VkMenuItem* item = _filterMenu->findNamedItem(name);
    if (!item) return;
    _filterMenu->set(item);
    // Remembered so that cancelling the filter dialog can bring this entry back.
    _currentFilter = _filterMenu->getItemPosition(item);
    auto* filter = dynamic_cast<FilterAction*>(item);
    // Entries that are not filters, such as "Custom", can be selected but have no pattern to
    // apply.
    if (!filter) return;
    if (_custom && static_cast<VkMenuItem*>(_custom) != item) XtUnmanageChild(_custom->baseWidget());
    // Setting the pattern searches the directory again, which would lose what the user typed.
    FieldState field(textField());
    setFilterPattern(filter->pattern());
    field.restore();
}

void VkcMediaFSBDialog::customFilter(XtPointer callData)
{
    if (_custom) XtUnmanageChild(_custom->baseWidget());
    if (!_box) return;
    Widget apply = XmFileSelectionBoxGetChild(_box, XmDIALOG_APPLY_BUTTON);
    // The box's own callbacks read the push button's call data: a call
    // from the program gets a stand-in.
    XEvent event{};
    XmPushButtonCallbackStruct standIn{XmCR_ACTIVATE, &event, 1};
    // Acts as if the box's own filter button had been pressed, so its callbacks open the filter
    // dialog.
    XtCallCallbacks(apply, XmNactivateCallback, callData ? callData : &standIn);
}

void VkcMediaFSBDialog::CustomFilterCB(Widget, XtPointer clientData, XtPointer callData)
{
    static_cast<VkcMediaFSBDialog*>(clientData)->customFilter(callData);
}

void VkcMediaFSBDialog::ApplyCustomFilterCB(Widget, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<VkcMediaFSBDialog*>(clientData);
    auto* cb = static_cast<XmAnyCallbackStruct*>(callData);
    if (!self->_filterMenu || !self->_box) return;
    // By now the menu shows "Custom Filter...", so a cancel installs the last named filter again,
    // which resets both the menu and the pattern.
    if (cb && cb->reason == XmCR_CANCEL) {
        // The chosen filter comes back.
        if (auto* filter = dynamic_cast<FilterAction*>(self->_filterMenu->VkMenu::getItem(self->_currentFilter)))
            filter->install();
        return;
    }
    XmString pattern = nullptr;
    XtVaGetValues(self->_box, XmNpattern, &pattern, nullptr);
    char* text = pattern ? static_cast<char*>(XmStringUnparse(pattern, nullptr, XmCHARSET_TEXT,
                                                              XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL))
                         : nullptr;
    // The box returns a copy of its pattern, which the caller has to free.
    if (pattern) XmStringFree(pattern);
    std::string shown = text ? text : "";
    XtFree(text);
    // A pattern "*.mov" gives the label "Custom: *.mov"; the pattern part is cut at 90 bytes.
    setLabelString(self->_custom->baseWidget(), "Custom: " + shown.substr(0, 90));
    XtManageChild(self->_custom->baseWidget());
    // _currentFilter is left alone, so a later cancel returns to the last named filter and not to
    // this one.
    self->_filterMenu->set(self->_custom);
}

Boolean VkcMediaFSBDialog::showHiddenFiles(Boolean show)
{
    if (!_box) return True;
    FieldState field(textField());
    unsigned char mask = VrFileSelectionBoxGetFileTypeMask(_box);
    // The mask bit means hiding, so the answer is its inverse. Only this bit is changed below; the
    // other file types keep their settings.
    Boolean wasShown = !(mask & VR_FSB_HIDE_HIDDEN);
    mask = show ? (mask & ~VR_FSB_HIDE_HIDDEN) : (mask | VR_FSB_HIDE_HIDDEN);
    VrFileSelectionBoxSetFileTypeMask(_box, mask);
    field.restore();
    // The last argument, False, suppresses the value-changed callback, which would otherwise call
    // this method again.
    if (_hiddenToggle) XmToggleButtonGadgetSetState(_hiddenToggle, show, False);
    return wasShown;
}

void VkcMediaFSBDialog::hiddenFilesToggleCB(Widget, XtPointer clientData, XtPointer callData)
{
    auto* cb = static_cast<XmToggleButtonCallbackStruct*>(callData);
    static_cast<VkcMediaFSBDialog*>(clientData)->showHiddenFiles(cb->set ? True : False);
}

void VkcMediaFSBDialog::syncToggleStateCB(Widget, XtPointer clientData, XtPointer callData)
{
    auto* self = static_cast<VkcMediaFSBDialog*>(clientData);
    auto* cb = static_cast<XmToggleButtonCallbackStruct*>(callData);
    // Copies the state only; with False for notify, hiddenFilesToggleCB does not run.
    if (self->_hiddenToggle) XmToggleButtonGadgetSetState(self->_hiddenToggle, cb->set ? True : False, False);
}

void VkcMediaFSBDialog::setFileName(const char* path)
{
    // Before the widgets exist the name is only stored; prepost picks it up later.
    if (!_fileSelectionWidget) {
        _hasPending = path != nullptr;
        _pendingFileName = path ? path : "";
        return;
    }
    Widget field = textField();
    _hasPending = false;
    if (!field) return;
    // Null, empty and one-character paths, "/" among them, clear the field.
    if (!path || std::strlen(path) < 2) {
        XmTextFieldSetString(field, const_cast<char*>(""));
        return;
    }
    std::string whole = path;
    size_t slash = whole.rfind('/');
    if (slash == std::string::npos) {
        FieldState kept(field);  // listing the directory resets the field
        setDirectory(".");
        kept.restore();
        return;
    }
    // "/data/clip.mov" lists "/data". For "/clip.mov" the part before the slash is empty, so the
    // root is named outright.
    setDirectory(slash == 0 ? "/" : whole.substr(0, slash).c_str());
    // A path ending in a slash names a directory only, so there is no file name to enter.
    if (slash + 1 >= whole.size()) return;
    // Must follow setDirectory, whose listing resets the field.
    XmTextFieldSetString(field, const_cast<char*>(whole.c_str()));
    String params[] = {const_cast<char*>("exact")};
    XtCallActionProc(field, "AttemptCompletion", nullptr, params, 1);
    XmTextPosition end = XmTextFieldGetLastPosition(field);
    // Selects the file name alone, so typing replaces it and keeps the directory: in
    // "/data/clip.mov" that is 6 to 14. The end is read after the completion, which may have
    // changed the text.
    XmTextFieldSetSelection(field, static_cast<XmTextPosition>(slash + 1), end, CurrentTime);
}

void VkcMediaFSBDialog::prepost(const char* msg)
{
    VkFileSelectionDialog::prepost(msg);
    // A pending name wins over the field's text. Otherwise the current text goes through
    // setFileName again, so that its directory is listed.
    std::string text = _hasPending ? _pendingFileName : fieldText();
    setFileName(text.c_str());
    // Taken from the field afterwards, since completion may have altered the name; cancel returns
    // to this text.
    _postedText = fieldText();
}

void VkcMediaFSBDialog::afterRealizeHook()
{
    // The name is entered again just once, the first time the hook runs.
    if (_realized) return;
    _realized = true;
    std::string text = fieldText();
    setFileName(text.c_str());
}

void VkcMediaFSBDialog::cancel(Widget dialog, XtPointer callData)
{
    VkFileSelectionDialog::cancel(dialog, callData);
    // Puts back the name shown at posting, whatever was typed since. The selection is malloc
    // memory, hence free and strdup.
    free(_selection);
    _selection = strdup(_postedText.c_str());
}

void VkcMediaFSBDialog::setTitle(const char* text)
{
    const char* app = theApplication ? theApplication->name() : "";
    // Both parts are cut to bound the title's length; without an application name it starts with
    // ": ".
    std::string title = std::string(app ? app : "").substr(0, 30) + ": " +
                        std::string(text ? text : "").substr(0, 100);
    VkDialogManager::setTitle(title.c_str());
}

VkcMediaFSBDialog* getTheMediaFSBDialog()
{
    // The static is a pointer, so no destructor touches the widgets at program exit.
    static VkcMediaFSBDialog* dialog = new VkcMediaFSBDialog("mediaFSBDialog");
    return dialog;
}
