/*
 * Gives a file-selection box a search procedure that can list files by desktop type. Installing it
 * stores the box's previous procedure in a map keyed by widget. On each search the pattern is
 * looked up as a type name: if it is none, the stored procedure runs, otherwise the directory is
 * read and the matching paths become the box's file list. Destroying the box drops its map entry.
 */
#include "Vr/VrTypedFileSearch.h"

#include <Xm/FileSB.h>
#include <dirent.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Vr/VrEnhancedFileSelection.h"
#include "Vr/VrFileTypes.h"

namespace {

std::map<Widget, XmSearchProc>& defaults()
{
    // Allocated once and never deleted, so callbacks that run during program exit still find a
    // live map.
    static std::map<Widget, XmSearchProc>* m = new std::map<Widget, XmSearchProc>;
    return *m;
}

std::string text(XmString s)
{
    if (!s) return std::string();
    char* t = static_cast<char*>(
        XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    std::string out = t ? t : "";
    XtFree(t);
    return out;
}

// Drops the entry because a later widget could be given the same address.
void forget(Widget w, XtPointer, XtPointer) { defaults().erase(w); }

void typedSearch(Widget fsb, XtPointer searchData)
{
    auto* cb = static_cast<XmFileSelectionBoxCallbackStruct*>(searchData);
    std::string pattern = text(cb->pattern);
    if (!VrFileTypeNamed(pattern.c_str())) {
        auto it = defaults().find(fsb);
        if (it != defaults().end() && it->second) it->second(fsb, searchData);
        return;
    }
    std::string dir = text(cb->dir);
    // Leaf names are appended directly, so "/tmp" must become "/tmp/" first.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    bool hideHidden = VrFileSelectionBoxGetFileTypeMask(fsb) & VR_FSB_HIDE_HIDDEN;
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (d) {
        dirent* entry = readdir(d);
        if (!entry) break;
        std::string leaf = entry->d_name;
        if (leaf == "." || leaf == ".." || (hideHidden && leaf[0] == '.')) continue;
        std::string path = dir + leaf;
        const VrFileType* type = VrFileTypeOfFile(path.c_str());
        if (type && std::string(type->name) != "Directory" && VrFileTypeIsA(type, pattern.c_str()))
            names.push_back(path);
    }
    if (d) closedir(d);
    std::sort(names.begin(), names.end());
    std::vector<XmString> items;
    for (const std::string& n : names) items.push_back(XmStringCreateLocalized(const_cast<char*>(n.c_str())));
    // A directory that cannot be opened gives an empty list and directoryValid False.
    XtVaSetValues(fsb, XmNfileListItems, items.empty() ? nullptr : items.data(), XmNfileListItemCount,
                  static_cast<int>(items.size()), XmNlistUpdated, True, XmNdirectoryValid, d != nullptr,
                  nullptr);
    // The list resource keeps its own copies, so these strings are freed here.
    for (XmString s : items) XmStringFree(s);
}

}  // namespace

void VrInstallTypedFileSearch(Widget fsb)
{
    // Call this once per box: a second call would read back typedSearch and store it as its own
    // fallback.
    XmSearchProc standard = nullptr;
    XtVaGetValues(fsb, XmNfileSearchProc, &standard, nullptr);
    defaults()[fsb] = standard;
    XtAddCallback(fsb, XmNdestroyCallback, forget, nullptr);
    XtVaSetValues(fsb, XmNfileSearchProc, typedSearch, nullptr);
}
