/*
 * Adds a path field with a history list, a filter dialog and Tab completion to Motif's
 * file-selection dialog. A record for each box sits in one process-wide map keyed by the box's
 * widget; callbacks and public functions look it up there, and the box's destroy callback removes
 * it. A place typed in the finder or double-clicked in the history goes through VrFinderGoTo,
 * which changes the directory, searches and updates the history. The filter dialog edits a copy of
 * the pattern and the hidden-files bit, filled in by postFilterDialog and written back by
 * applyFilter.
 */
#include "Vr/VrEnhancedFileSelection.h"
#include "Vr/VrTypedFileSearch.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/ScrolledW.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <map>
#include <string>

#include "Vr/VrFileSelectionLayout.h"
#include "Vr/VrHistoryList.h"
#include "Vr/VrPathCompletion.h"

namespace {

struct Enhanced {
    Widget finder = nullptr;
    Widget finderText = nullptr;
    Widget history = nullptr;
    Widget filterDialog = nullptr;
    Widget hiddenToggle = nullptr;
    // File-type mask; 0 hides nothing, which matches the toggle's initial on state and the
    // XmFILTER_NONE set at creation.
    unsigned char mask = 0;
};

// The map is allocated once and never deleted, so a destroy callback that runs during program exit
// still finds it.
std::map<Widget, Enhanced>& boxes()
{
    static std::map<Widget, Enhanced>* m = new std::map<Widget, Enhanced>;
    return *m;
}

// The pointer stays good while other boxes come and go, since a std::map does not move its
// entries; it dies when this box's record is erased.
Enhanced* find(Widget fsb)
{
    auto it = boxes().find(fsb);
    return it == boxes().end() ? nullptr : &it->second;
}

Widget boxOf(Widget w)
{
    while (w && !XmIsFileSelectionBox(w)) w = XtParent(w);
    return w;
}

std::string textOf(XmString s)
{
    if (!s) return std::string();
    char* t = static_cast<char*>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    std::string out = t ? t : "";
    XtFree(t);
    return out;
}

// Motif hands out a copy of a compound-string resource such as the directory or the pattern, so it
// has to be freed here after conversion.
std::string stringResource(Widget w, const char* resource)
{
    XmString s = nullptr;
    XtVaGetValues(w, resource, &s, nullptr);
    std::string out = textOf(s);
    if (s) XmStringFree(s);
    return out;
}

void setStringResource(Widget w, const char* resource, const std::string& text)
{
    XmString s = XmStringCreateLocalized(const_cast<char*>(text.c_str()));
    XtVaSetValues(w, resource, s, nullptr);
    XmStringFree(s);
}

void destroyed(Widget w, XtPointer, XtPointer) { boxes().erase(w); }

void finderActivate(Widget text, XtPointer clientData, XtPointer)
{
    char* place = XmTextFieldGetString(text);
    VrFinderGoTo(static_cast<Widget>(clientData), place);
    XtFree(place);
}

// The chosen text is copied before the jump because VrFinderGoTo rebuilds the history list,
// deleting the items it was chosen from.
void historyChosen(Widget, XtPointer clientData, XtPointer callData)
{
    auto* cbs = static_cast<XmListCallbackStruct*>(callData);
    std::string place = textOf(cbs->item);
    VrFinderGoTo(static_cast<Widget>(clientData), place.c_str());
}

void applyFilter(Widget fsb, Enhanced* e)
{
    Widget text = XmSelectionBoxGetChild(e->filterDialog, XmDIALOG_TEXT);
    char* pattern = XmTextFieldGetString(text);
    // Only the hidden bit changes and the others are kept: a mask of 5 becomes 1 with the toggle
    // on and stays 5 with it off.
    unsigned char mask = e->mask;
    if (XmToggleButtonGetState(e->hiddenToggle)) {
        mask &= static_cast<unsigned char>(~VR_FSB_HIDE_HIDDEN);
    } else {
        mask |= VR_FSB_HIDE_HIDDEN;
    }
    e->mask = mask;
    XtVaSetValues(fsb, XmNfileFilterStyle, (mask & VR_FSB_HIDE_HIDDEN) ? XmFILTER_HIDDEN_FILES : XmFILTER_NONE,
                  nullptr);
    // An emptied pattern field leaves the box's present pattern in force; the search below still
    // runs, so a change of the toggle alone takes effect.
    if (pattern && *pattern) setStringResource(fsb, XmNpattern, pattern);
    XtFree(pattern);
    XmFileSelectionDoSearch(fsb, nullptr);
}

// One handler serves all three buttons: OK applies and closes, Apply applies and stays open,
// Cancel only closes.
void filterDialogAnswer(Widget dialog, XtPointer clientData, XtPointer callData)
{
    Widget fsb = static_cast<Widget>(clientData);
    Enhanced* e = find(fsb);
    auto* cbs = static_cast<XmSelectionBoxCallbackStruct*>(callData);
    if (!e) return;
    if (cbs->reason == XmCR_OK || cbs->reason == XmCR_APPLY) applyFilter(fsb, e);
    if (cbs->reason != XmCR_APPLY) XtUnmanageChild(dialog);
}

// Refills both controls from the box each time, so edits abandoned with Cancel are gone and a mask
// set through VrFileSelectionBoxSetFileTypeMask shows up.
void postFilterDialog(Widget, XtPointer clientData, XtPointer)
{
    Widget fsb = static_cast<Widget>(clientData);
    Enhanced* e = find(fsb);
    if (!e) return;
    XmTextFieldSetString(XmSelectionBoxGetChild(e->filterDialog, XmDIALOG_TEXT),
                         const_cast<char*>(stringResource(fsb, XmNpattern).c_str()));
    // The toggle says show while the bit says hide, hence the inversion; the last False keeps
    // value-changed callbacks from running.
    XmToggleButtonSetState(e->hiddenToggle, (e->mask & VR_FSB_HIDE_HIDDEN) ? False : True, False);
    XtManageChild(e->filterDialog);
}

void attemptCompletion(Widget w, XEvent*, String* params, Cardinal* numParams)
{
    Widget fsb = boxOf(w);
    if (!fsb || !XmIsTextField(w)) return;
    bool exact = numParams && *numParams > 0 && strcmp(params[0], "exact") == 0;
    char* typed = XmTextFieldGetString(w);
    std::string dir = stringResource(fsb, XmNdirectory);
    std::string done = VrCompletePath(typed ? typed : "", dir, exact);
    // Text that completion leaves unchanged is not written back, so the user's cursor stays where
    // it was; otherwise it moves to the end, ready for more typing.
    if (!typed || done != typed) {
        XmTextFieldSetString(w, const_cast<char*>(done.c_str()));
        XmTextFieldSetInsertionPosition(w, static_cast<XmTextPosition>(done.size()));
    }
    XtFree(typed);
}

// Return in the finder's field goes to the place typed there; the text
// field's own activate would also press the box's default button (OK) and
// answer the folder as the file chosen.
void finderGoTo(Widget w, XEvent*, String*, Cardinal*)
{
    Widget fsb = boxOf(w);
    Enhanced* e = fsb ? find(fsb) : nullptr;
    if (!e || w != e->finderText) return;
    finderActivate(w, e->finder, nullptr);
}

void registerActions(XtAppContext app)
{
    static XtActionsRec actions[] = {{const_cast<char*>("AttemptCompletion"), attemptCompletion},
                                     {const_cast<char*>("FinderGoTo"), finderGoTo}};
    static std::map<XtAppContext, bool>* done = new std::map<XtAppContext, bool>;
    // operator[] enters false for a context seen for the first time, so each application context
    // gets the actions once, however many boxes it makes.
    if ((*done)[app]) return;
    (*done)[app] = true;
    XtAppAddActions(app, actions, XtNumber(actions));
}

}  // namespace

Widget VrCreateEnhancedFileSelectionDialog(Widget parent, const char* name, ArgList args, Cardinal argCount)
{
    Widget fsb = XmCreateFileSelectionDialog(parent, const_cast<char*>(name), args, argCount);
    registerActions(XtWidgetToApplicationContext(fsb));
    // The callbacks below receive fsb or e.finder, not a pointer to this record, so they look it
    // up anew on each call and can tell when it is gone.
    Enhanced& e = boxes()[fsb];
    XtAddCallback(fsb, XmNdestroyCallback, destroyed, nullptr);

    e.finder = XmCreateForm(fsb, const_cast<char*>("finder"), nullptr, 0);
    Widget label = XmCreateLabel(e.finder, const_cast<char*>("finderLabel"), nullptr, 0);
    setStringResource(label, XmNlabelString, "Go to:");
    XtVaSetValues(label, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM, nullptr);
    e.finderText = XmCreateTextField(e.finder, const_cast<char*>("finderText"), nullptr, 0);
    XtVaSetValues(e.finderText, XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_WIDGET,
                  XmNleftWidget, label, XmNrightAttachment, XmATTACH_FORM, nullptr);
    XtAddCallback(e.finderText, XmNactivateCallback, finderActivate, e.finder);
    XtOverrideTranslations(e.finderText, XtParseTranslationTable("<Key>Return: FinderGoTo()\n"
                                                                 "<Key>KP_Enter: FinderGoTo()\n"
                                                                 "<Key>osfActivate: FinderGoTo()"));
    Arg a[2];
    XtSetArg(a[0], XmNvisibleItemCount, 3);
    XtSetArg(a[1], XmNselectionPolicy, XmBROWSE_SELECT);
    // A Motif list makes its own scroll bars inside a scrolled window with the application-defined
    // policy, so the window is configured before the list is created as its child.
    Widget scrolled = XmCreateScrolledWindow(e.finder, const_cast<char*>("historyWindow"), nullptr, 0);
    XtVaSetValues(scrolled, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, e.finderText,
                  XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                  XmNbottomAttachment, XmATTACH_FORM, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
                  XmNvisualPolicy, XmVARIABLE, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
    e.history = VrCreateHistoryList(scrolled, "historyList", a, 2);
    XtAddCallback(e.history, XmNdefaultActionCallback, historyChosen, e.finder);
    XtManageChild(label);
    XtManageChild(e.finderText);
    XtManageChild(e.history);
    XtManageChild(scrolled);
    XtManageChild(e.finder);

    e.filterDialog = XmCreatePromptDialog(XtParent(fsb), const_cast<char*>("filterDialog"), nullptr, 0);
    setStringResource(e.filterDialog, XmNselectionLabelString, "Filter");
    XtVaSetValues(e.filterDialog, XmNautoUnmanage, False, nullptr);
    XtManageChild(XmSelectionBoxGetChild(e.filterDialog, XmDIALOG_APPLY_BUTTON));
    XtUnmanageChild(XmSelectionBoxGetChild(e.filterDialog, XmDIALOG_HELP_BUTTON));
    e.hiddenToggle = XmCreateToggleButton(e.filterDialog, const_cast<char*>("showHiddenFiles"), nullptr, 0);
    setStringResource(e.hiddenToggle, XmNlabelString, "Show hidden files");
    XmToggleButtonSetState(e.hiddenToggle, True, False);
    XtManageChild(e.hiddenToggle);
    for (const char* cb : {XmNokCallback, XmNapplyCallback, XmNcancelCallback}) {
        XtAddCallback(e.filterDialog, cb, filterDialogAnswer, fsb);
    }
    XtAddCallback(XmFileSelectionBoxGetChild(fsb, XmDIALOG_APPLY_BUTTON), XmNactivateCallback,
                  postFilterDialog, fsb);

    // Tab completes the file name in place.
    XtOverrideTranslations(XmFileSelectionBoxGetChild(fsb, XmDIALOG_TEXT),
                           XtParseTranslationTable("<Key>Tab: AttemptCompletion()"));
    XtVaSetValues(fsb, XmNfileFilterStyle, XmFILTER_NONE, nullptr);
    VrInstallTypedFileSearch(fsb);
    VrInstallFileSelectionLayout(fsb);
    return fsb;
}

Widget VrFileSelectionBoxGetFinder(Widget fsb)
{
    Enhanced* e = find(fsb);
    return e ? e->finder : nullptr;
}

// Only the finder form itself is accepted: its text field or another child of the box gives null,
// as does a box without a record.
Widget VrFinderGetHistoryList(Widget finder)
{
    Widget fsb = boxOf(finder);
    Enhanced* e = fsb ? find(fsb) : nullptr;
    return e && e->finder == finder ? e->history : nullptr;
}

void VrFinderAddHistoryItem(Widget finder, const char* place)
{
    VrHistoryListAdd(VrFinderGetHistoryList(finder), place);
}

void VrFinderClearHistory(Widget finder) { VrHistoryListClear(VrFinderGetHistoryList(finder)); }

// Accepts any widget inside the box, as boxOf climbs to it; a null or empty place changes nothing,
// so Return in an empty field has no effect.
void VrFinderGoTo(Widget finder, const char* place)
{
    Widget fsb = boxOf(finder);
    Enhanced* e = fsb ? find(fsb) : nullptr;
    if (!e || !place || !*place) return;
    setStringResource(fsb, XmNdirectory, place);
    XmFileSelectionDoSearch(fsb, nullptr);
    XmTextFieldSetString(e->finderText, const_cast<char*>(place));
    VrHistoryListAdd(e->history, place);
}

Widget VrFileSelectionBoxGetFilterDialog(Widget fsb)
{
    Enhanced* e = find(fsb);
    return e ? e->filterDialog : nullptr;
}

// A result of 0 can also mean an enhanced box with no bits set; VrFileSelectionBoxGetFinder tells
// the two apart.
unsigned char VrFileSelectionBoxGetFileTypeMask(Widget fsb)
{
    Enhanced* e = find(fsb);
    return e ? e->mask : 0;
}

// Stores the mask whole, but only the hidden bit sets Motif's filter style: 4 or 5 selects
// XmFILTER_HIDDEN_FILES, 0 or 1 XmFILTER_NONE.
void VrFileSelectionBoxSetFileTypeMask(Widget fsb, unsigned char mask)
{
    Enhanced* e = find(fsb);
    if (!e) return;
    e->mask = mask;
    XtVaSetValues(fsb, XmNfileFilterStyle, (mask & VR_FSB_HIDE_HIDDEN) ? XmFILTER_HIDDEN_FILES : XmFILTER_NONE,
                  nullptr);
    XmFileSelectionDoSearch(fsb, nullptr);
}
