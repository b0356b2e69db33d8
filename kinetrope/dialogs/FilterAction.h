// One entry of the media dialog's filter menu: a filter pattern under a
// name (also its label, or the desktop's legend for a type name).
#ifndef KINETROPE_DIALOGS_FILTERACTION_H
#define KINETROPE_DIALOGS_FILTERACTION_H

#include <string>

#include "Vk/VkMenuAction.h"

class VkcMediaFSBDialog;

class FilterAction : public VkMenuAction {
public:
    FilterAction(VkcMediaFSBDialog* dialog, const char* pattern, const char* name);
    const char* className() override;
    //! Builds the button, labelled with the legend of a type name if any.
    void build(Widget parentMenuWidget) override;
    //! Applies the entry's filter through the dialog.
    virtual void install();
    const char* pattern() const { return _pattern.c_str(); }

private:
    static void filterActionActivateCB(Widget, XtPointer clientData, XtPointer);

    VkcMediaFSBDialog* _dialog;
    std::string _pattern;
    std::string _entryName;
};

#endif
