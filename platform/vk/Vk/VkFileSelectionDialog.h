// The process-wide file-selection dialog. setFilterPattern is supplied by
// the application (it sets the pattern resource of _fileSelectionWidget and
// keeps _filterPattern); the dialog applies _filterPattern when it is built.
#ifndef VK_VKFILESELECTIONDIALOG_H
#define VK_VKFILESELECTIONDIALOG_H

#include "Vk/VkDialogManager.h"

//! File-selection dialog manager.
class VkFileSelectionDialog : public VkDialogManager {
public:
    explicit VkFileSelectionDialog(const char* name = "fileSelectionDialog");
    ~VkFileSelectionDialog() override;
    const char* className() override;

    //! Directory the dialog lists (applied now, or when it is built).
    void setDirectory(const char* directory);
    //! Filter pattern; defined by the application.
    void setFilterPattern(const char* pattern);
    //! Path chosen by the last OK, or NULL.
    const char* fileName() const { return _selection; }
    //! The directory last set, or NULL.
    const char* directory() const { return _directory; }
    //! The remembered filter pattern, or NULL.
    const char* filterPattern() const { return _filterPattern; }
    //! The dialog widget of the last post, or NULL.
    Widget fileSelectionWidget() const { return _fileSelectionWidget; }

protected:
    static void fileSelectionDestroyed(Widget w, XtPointer clientData, XtPointer callData);
    Widget createDialog(Widget parent) override;
    void prepost(const char* msg) override;
    void ok(Widget dialog, XtPointer callData) override;
    const char* defaultTitle() const override { return "File Selection"; }

    Widget _fileSelectionWidget;  // null once destroyed with its window
    char* _filterPattern;
    char* _directory;
    char* _selection;
};

//! The process-wide file-selection dialog (made on first use).
VkFileSelectionDialog* getTheFileSelectionDialog();

#endif
