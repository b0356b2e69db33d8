// A list of visited places, most recent first, as the finder of the
// enhanced file-selection box keeps it.
//
// Resources beyond XmList's: "historyListItems" (String table) and
// "historyListItemCount" (int). Getting the items gives the list's own
// table: copy what you keep. Setting them replaces the list.
#ifndef VR_VRHISTORYLIST_H
#define VR_VRHISTORYLIST_H

#include <Xm/List.h>

#ifndef XmNhistoryListItems
#define XmNhistoryListItems "historyListItems"
#define XmNhistoryListItemCount "historyListItemCount"
#endif

//! Widget class of the history list.
extern WidgetClass vrHistoryListWidgetClass;

//! Makes an unmanaged history list.
Widget VrCreateHistoryList(Widget parent, const char* name, ArgList args, Cardinal argCount);

//! Puts a place at the top; an earlier entry of the same place goes.
void VrHistoryListAdd(Widget list, const char* place);

//! Empties the list.
void VrHistoryListClear(Widget list);

#endif
