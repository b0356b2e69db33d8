// The player's dialog for opening movies: the file-selection dialog on the
// enhanced box with a menu of file-type filters (and a custom one), a
// hidden-files toggle, the finder's history kept in files, the desktop's
// file typing, and a file name that can be preset before the dialog exists.
#ifndef KINETROPE_DIALOGS_VKCMEDIAFSBDIALOG_H
#define KINETROPE_DIALOGS_VKCMEDIAFSBDIALOG_H

#include <string>
#include <vector>

#include "Vk/VkFileSelectionDialog.h"

class FilterAction;
class VkMenuAction;
class VkOptionMenu;

class VkcMediaFSBDialog : public VkFileSelectionDialog {
public:
    explicit VkcMediaFSBDialog(const char* name);
    ~VkcMediaFSBDialog() override;
    const char* className() override;

    //! Presets the file name (kept until the widgets exist); null forgets it.
    virtual void setFileName(const char* path);
    //! Adds a filter entry above the separator (the name defaults to the pattern).
    virtual void addFilter(const char* pattern, const char* unused, const char* name);
    virtual void addHistoryItem(const char* path);
    virtual void clearHistory();
    //! 1, or 0 without a finder.
    virtual int setHistoryList(char** items, int count);
    //! Newly allocated texts (release each and the array with XtFree); 1 or 0.
    virtual int getHistoryList(char*** items, int* count);
    //! One place a line; 1, or 0 when the file cannot be opened.
    virtual int loadHistory(const char* path);
    virtual int saveHistory(const char* path);
    //! Opens the box's own filter dialog.
    virtual void customFilter(XtPointer callData);

    //! Selects the named entry and applies its pattern, keeping the field.
    void setFilter(const char* name);
    //! Shows or hides hidden files; whether they were shown before.
    Boolean showHiddenFiles(Boolean show);
    //! The desktop file type of path (null: the chosen file), or null.
    const char* fileType(const char* path);
    //! Its "SelectionTarget" value, or null.
    const char* targetName(const char* path);
    //! Whether the desktop typing applies (the box has a finder).
    Boolean fileIconDB() const;
    //! Title "<application>: <text>" (at most 30 and 100 characters).
    void setTitle(const char* text);

    //! The filter menu (null before the widgets exist).
    VkOptionMenu* filterMenu() const { return _filterMenu; }
    //! The hidden-files toggle (null before the widgets exist).
    Widget hiddenFilesToggle() const { return _hiddenToggle; }
    //! The file-name field (null before the widgets exist).
    Widget textField() const;

protected:
    Widget createDialog(Widget parent) override;
    void prepost(const char* msg) override;
    void cancel(Widget dialog, XtPointer callData) override;
    void afterRealizeHook() override;

private:
    Widget finder() const;
    std::string fieldText() const;
    static void CustomFilterCB(Widget, XtPointer clientData, XtPointer callData);
    static void ApplyCustomFilterCB(Widget, XtPointer clientData, XtPointer callData);
    static void hiddenFilesToggleCB(Widget, XtPointer clientData, XtPointer callData);
    static void syncToggleStateCB(Widget, XtPointer clientData, XtPointer callData);

    Widget _box = nullptr;  // the file-selection box, once made
    std::string _postedText;
    std::string _pendingFileName;
    bool _hasPending = false;
    std::string _menuLabel = "View";
    VkOptionMenu* _filterMenu = nullptr;
    int _currentFilter = 0;
    std::vector<FilterAction*> _filters;  // given to the menu when it is made
    VkMenuAction* _custom = nullptr;
    Widget _hiddenToggle = nullptr;
    bool _realized = false;
    std::string _lastType, _lastTarget;
};

//! The shared dialog "mediaFSBDialog", made on first use.
VkcMediaFSBDialog* getTheMediaFSBDialog();

#endif
