// The player's filter pattern of file-selection dialogs: kept for the
// dialog's next build and applied at once to a dialog that exists.
#include <Vk/VkFileSelectionDialog.h>

#include <Xm/FileSB.h>

#include <cstdlib>
#include <cstring>

void VkFileSelectionDialog::setFilterPattern(const char* pattern)
{
    std::free(_filterPattern);
    _filterPattern = pattern ? strdup(pattern) : nullptr;
    if (!_fileSelectionWidget || !_filterPattern) return;
    XmString text = XmStringCreateLocalized(_filterPattern);
    XtVaSetValues(_fileSelectionWidget, XmNpattern, text, nullptr);
    XmStringFree(text);
    XmFileSelectionDoSearch(_fileSelectionWidget, nullptr);
}
