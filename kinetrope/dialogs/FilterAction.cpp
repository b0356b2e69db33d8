/*
 * A menu entry that, when activated, passes its name to the dialog's setFilter, which finds the
 * entry again by that name and applies its pattern.
 */
#include "kinetrope/dialogs/FilterAction.h"

#include "Vr/VrFileTypes.h"
#include "kinetrope/dialogs/VkcMediaFSBDialog.h"

FilterAction::FilterAction(VkcMediaFSBDialog* dialog, const char* pattern, const char* name)
    : VkMenuAction(name ? name : pattern, filterActionActivateCB, this), _dialog(dialog),
      _pattern(pattern ? pattern : ""), _entryName(name ? name : _pattern)
{
}

const char* FilterAction::className() { return "FilterAction"; }

void FilterAction::build(Widget parentMenuWidget)
{
    VkMenuAction::build(parentMenuWidget);
    // Only the label takes the legend; the entry's name stays the key for lookups.
    const VrFileType* type = VrFileTypeNamed(_entryName.c_str());
    setLabel(type ? type->legend : _entryName.c_str());
}

void FilterAction::install() { _dialog->setFilter(_entryName.c_str()); }

void FilterAction::filterActionActivateCB(Widget, XtPointer clientData, XtPointer)
{
    static_cast<FilterAction*>(clientData)->install();
}
