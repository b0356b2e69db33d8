/*
 * Manages a Motif file-selection box that can be destroyed with its window while this object lives
 * on. Settings are therefore kept as strings in the object: prepost ties _fileSelectionWidget to
 * the current _dialog and applies them again, and setDirectory also updates a box that already
 * exists. On OK the chosen path is copied into _selection before the base class continues. The
 * three strings are released with free, so whatever is stored in them must come from malloc or
 * strdup.
 */
#include "Vk/VkFileSelectionDialog.h"

#include <Xm/FileSB.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Vk/VkResource.h"
#include "Vr/VrEnhancedFileSelection.h"
#include "Vr/VrFileSelectionLayout.h"

VkFileSelectionDialog::VkFileSelectionDialog(const char* name)
    : VkDialogManager(name),
      _fileSelectionWidget(nullptr),
      _filterPattern(nullptr),
      _directory(nullptr),
      _selection(nullptr)
{
    _showCancel = True;
}

VkFileSelectionDialog::~VkFileSelectionDialog()
{
    // The widget can outlive this object, and its destroy callback would then be called with a
    // dangling pointer.
    if (_fileSelectionWidget)
        XtRemoveCallback(_fileSelectionWidget, XmNdestroyCallback, fileSelectionDestroyed, this);
    free(_filterPattern);
    free(_directory);
    free(_selection);
}

const char* VkFileSelectionDialog::className() { return "VkFileSelectionDialog"; }

Widget VkFileSelectionDialog::createDialog(Widget parent)
{
    // The resource "useEnhancedFSB" of the dialog asks for the platform's
    // enhanced box (finder with history, filter dialog, completion).
    std::string name = std::string(_name) + ".useEnhancedFSB";
    std::string cls = std::string(_name) + ".UseEnhancedFSB";
    // The setting is looked up under the dialog's own name, and the plain Motif box is used unless
    // it is set.
    XtPointer enhanced = VkGetResource(parent, name.c_str(), cls.c_str(), XmRBoolean, "False");
    // The lists keep the width they are made with and the box its size:
    // a folder of long names scrolls instead of widening the dialog past
    // the screen's edge.
    XrmDatabase db = XtDatabase(XtDisplay(parent));
    // These lines must be in the database before the box is created, because widgets read their
    // resources at creation. For the name "fileSelectionDialog" the first one reads
    // "*fileSelectionDialog*DirList.listSizePolicy: CONSTANT".
    const std::string box = std::string("*") + _name;
    for (const char* line : {"*DirList.listSizePolicy: CONSTANT", "*ItemsList.listSizePolicy: CONSTANT",
                             ".resizePolicy: RESIZE_NONE"}) {
        XrmPutLineResource(&db, (box + line).c_str());
    }
    Widget d = nullptr;
    // The Boolean comes back inside the pointer value itself, not behind it, hence the cast
    // through long.
    if (static_cast<Boolean>(reinterpret_cast<long>(enhanced))) {
        d = VrCreateEnhancedFileSelectionDialog(parent, _name, nullptr, 0);
    } else {
        d = XmCreateFileSelectionDialog(parent, _name, nullptr, 0);
        VrInstallFileSelectionLayout(d);  // the enhanced box lays itself out so
    }
    XtUnmanageChild(XmFileSelectionBoxGetChild(d, XmDIALOG_HELP_BUTTON));
    return d;
}

static void setString(Widget w, const char* resource, const char* text)
{
    XmString s = XmStringCreateLocalized(const_cast<char*>(text));
    XtVaSetValues(w, resource, s, nullptr);
    // The widget keeps its own copy of the compound string, so this one is released here.
    XmStringFree(s);
}

// The dialog of a window goes with the window: forget it then, so that
// later settings wait for the next post.
void VkFileSelectionDialog::fileSelectionDestroyed(Widget w, XtPointer clientData, XtPointer)
{
    VkFileSelectionDialog* self = static_cast<VkFileSelectionDialog*>(clientData);
    // Compared first, so that the end of an earlier box does not clear the pointer to a newer one.
    if (self->_fileSelectionWidget == w) self->_fileSelectionWidget = nullptr;
}

void VkFileSelectionDialog::prepost(const char* msg)
{
    // The base goes first, as the code below works on the _dialog of this post.
    VkDialogManager::prepost(msg);
    // A different widget means the box was made anew or changed. The callback moves along with it,
    // so exactly one box is watched.
    if (_fileSelectionWidget != _dialog) {
        if (_fileSelectionWidget)
            XtRemoveCallback(_fileSelectionWidget, XmNdestroyCallback, fileSelectionDestroyed, this);
        _fileSelectionWidget = _dialog;
        XtAddCallback(_fileSelectionWidget, XmNdestroyCallback, fileSelectionDestroyed, this);
    }
    if (_directory) setString(_dialog, XmNdirectory, _directory);
    if (_filterPattern) setString(_dialog, XmNpattern, _filterPattern);
    // One search after both settings refreshes the lists once for the new directory and pattern
    // together.
    if (_directory || _filterPattern) XmFileSelectionDoSearch(_dialog, nullptr);
}

void VkFileSelectionDialog::setDirectory(const char* directory)
{
    free(_directory);
    _directory = directory ? strdup(directory) : nullptr;
    // NULL forgets the stored directory but leaves a box that already exists listing what it did.
    if (_fileSelectionWidget && _directory) {
        setString(_fileSelectionWidget, XmNdirectory, _directory);
        XmFileSelectionDoSearch(_fileSelectionWidget, nullptr);
    }
}

// Replaces the last selection before calling the base, so code run from there can already read
// fileName(). Without a value in the callback data, fileName() becomes NULL.
void VkFileSelectionDialog::ok(Widget dialog, XtPointer callData)
{
    auto* cbs = static_cast<XmFileSelectionBoxCallbackStruct*>(callData);
    free(_selection);
    _selection = nullptr;
    if (cbs && cbs->value) {
        char* text = static_cast<char*>(
            XmStringUnparse(cbs->value, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
        if (text) {
            // Copied because Motif's text needs XtFree, while _selection is released with free.
            _selection = strdup(text);
            XtFree(text);
        }
    }
    VkDialogManager::ok(dialog, callData);
}

VkFileSelectionDialog* getTheFileSelectionDialog()
{
    static VkFileSelectionDialog* dialog = new VkFileSelectionDialog();
    return dialog;
}
