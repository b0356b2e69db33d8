// The enhanced file-selection box: Motif's box with a finder (a path field
// and the history of visited places) above the lists, a file-type mask
// whose bit VR_FSB_HIDE_HIDDEN hides files whose names start with '.', a
// filter dialog (pattern and a "showHiddenFiles" toggle) opened by the
// Filter button, and the action "AttemptCompletion" ("exact" as parameter:
// complete only to a single match) on its file-name field.
#ifndef VR_VRENHANCEDFILESELECTION_H
#define VR_VRENHANCEDFILESELECTION_H

#include <Xm/FileSB.h>

//! File-type mask bit: hide hidden files.
constexpr unsigned char VR_FSB_HIDE_HIDDEN = 4;

//! Makes an enhanced file-selection dialog (unmanaged, like XmCreateFileSelectionDialog).
Widget VrCreateEnhancedFileSelectionDialog(Widget parent, const char* name, ArgList args,
                                           Cardinal argCount);
//! The finder of an enhanced box, or NULL for a plain one.
Widget VrFileSelectionBoxGetFinder(Widget fsb);
//! The history list of a finder (a VrHistoryList), or NULL.
Widget VrFinderGetHistoryList(Widget finder);
//! Puts a place at the top of the finder's history.
void VrFinderAddHistoryItem(Widget finder, const char* place);
//! Empties the finder's history.
void VrFinderClearHistory(Widget finder);
//! Shows the place in the box: its directory becomes the box's, and the place joins the history.
void VrFinderGoTo(Widget finder, const char* place);
//! The filter dialog of an enhanced box (a selection dialog), or NULL.
Widget VrFileSelectionBoxGetFilterDialog(Widget fsb);
//! The file-type mask of an enhanced box (0 for a plain one).
unsigned char VrFileSelectionBoxGetFileTypeMask(Widget fsb);
//! Sets the mask; the box lists its directory again.
void VrFileSelectionBoxSetFileTypeMask(Widget fsb, unsigned char mask);

#endif
