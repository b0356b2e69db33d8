// The media dialog's history of places (the finder's, kept in plain text
// files) and its desktop file typing.
#include <Xm/Xm.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Vr/VrEnhancedFileSelection.h"
#include "Vr/VrFileTypes.h"
#include "Vr/VrHistoryList.h"
#include "kinetrope/dialogs/MediaHistoryFile.h"
#include "kinetrope/dialogs/VkcMediaFSBDialog.h"

// The calls below test this first, so without a box the history is neither read nor changed.
Widget VkcMediaFSBDialog::finder() const
{
    return _box ? VrFileSelectionBoxGetFinder(_box) : nullptr;
}

void VkcMediaFSBDialog::addHistoryItem(const char* path)
{
    if (finder() && path) VrFinderAddHistoryItem(finder(), path);
}

void VkcMediaFSBDialog::clearHistory()
{
    if (finder()) VrFinderClearHistory(finder());
}

int VkcMediaFSBDialog::setHistoryList(char** items, int count)
{
    Widget list = finder() ? VrFinderGetHistoryList(finder()) : nullptr;
    if (!list) return 0;
    // A count of zero or less clears the list, so items may be null then.
    if (count < 1) {
        clearHistory();
        return 1;
    }
    XtVaSetValues(list, XmNhistoryListItems, items, XmNhistoryListItemCount, count, nullptr);
    return 1;
}

// An empty list answers 1 with null and 0; a missing list answers 0. The caller frees each string
// and then the array with XtFree, as saveHistory does.
int VkcMediaFSBDialog::getHistoryList(char*** items, int* count)
{
    *items = nullptr;
    *count = 0;
    Widget list = finder() ? VrFinderGetHistoryList(finder()) : nullptr;
    if (!list) return 0;
    String* own = nullptr;
    int n = 0;
    XtVaGetValues(list, XmNhistoryListItems, &own, XmNhistoryListItemCount, &n, nullptr);
    if (n <= 0 || !own) return 1;
    *items = reinterpret_cast<char**>(XtMalloc(static_cast<Cardinal>(n * sizeof(char*))));
    for (int i = 0; i < n; ++i) (*items)[i] = XtNewString(own[i]);
    *count = n;
    return 1;
}

int VkcMediaFSBDialog::loadHistory(const char* path)
{
    // The old places go before the file is opened, so a null or unreadable path answers 0 and
    // leaves the history empty.
    clearHistory();
    FILE* f = path ? std::fopen(path, "r") : nullptr;
    if (!f) return 0;
    for (const std::string& place : readHistoryPlaces(f)) addHistoryItem(place.c_str());
    std::fclose(f);
    return 1;
}

int VkcMediaFSBDialog::saveHistory(const char* path)
{
    char** items = nullptr;
    int count = 0;
    if (!getHistoryList(&items, &count)) return 0;
    std::vector<std::string> places(items, items + count);
    for (int i = 0; i < count; ++i) XtFree(items[i]);
    XtFree(reinterpret_cast<char*>(items));
    // Opening with "w" empties an existing file, so this waits until the list has been read;
    // without a list the old file stays untouched.
    FILE* f = path ? std::fopen(path, "w") : nullptr;
    bool ok = f && writeHistoryPlaces(f, places);
    // Buffered text may reach the disk only in fclose, so a full disk can show up here after the
    // writes seemed to succeed.
    if (f && std::fclose(f) != 0) ok = false;
    return ok ? 1 : 0;
}

Boolean VkcMediaFSBDialog::fileIconDB() const { return finder() != nullptr; }

const char* VkcMediaFSBDialog::fileType(const char* path)
{
    // The answer points into _lastType and holds until the next call, which clears it even when no
    // type is found.
    _lastType.clear();
    const char* file = path ? path : fileName();
    const VrFileType* type = fileIconDB() ? VrFileTypeOfFile(file) : nullptr;
    if (!type) return nullptr;
    _lastType = type->name;
    return _lastType.c_str();
}

const char* VkcMediaFSBDialog::targetName(const char* path)
{
    // Kept apart from _lastType, so an answer from fileType survives this call.
    _lastTarget.clear();
    const char* file = path ? path : fileName();
    const char* value =
        fileIconDB() ? VrFileTypeValue(VrFileTypeOfFile(file), "SelectionTarget") : nullptr;
    if (!value) return nullptr;
    _lastTarget = value;
    return _lastTarget.c_str();
}
