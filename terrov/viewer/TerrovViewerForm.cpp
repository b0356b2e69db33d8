/*
 * Constructs the form through its UI base class and gives the virtual widget operations empty
 * bodies, so that one takes effect only where a subclass overrides it.
 */
#include "terrov/viewer/TerrovViewerForm.h"

#include "lib/ovk/misc/OvkInterfaceEntry.h"

TerrovViewerForm::TerrovViewerForm(const char* name, Widget parent)
    : TerrovViewerFormUI(name, parent)
{
}

TerrovViewerForm::TerrovViewerForm(const char* name) : TerrovViewerFormUI(name) {}

TerrovViewerForm::~TerrovViewerForm() {}

const char* TerrovViewerForm::className() { return "TerrovViewerForm"; }

void TerrovViewerForm::displayXYcoordinates(Widget, XtPointer) {}
void TerrovViewerForm::doFilterPanel(Widget, XtPointer) {}
void TerrovViewerForm::showDiscreteDataPoints(Widget, XtPointer) {}
void TerrovViewerForm::showVerticalSliders(Widget, XtPointer) {}
void TerrovViewerForm::showWindowDecoration(Widget, XtPointer) {}
void TerrovViewerForm::syncTerrovSliders(Widget, XtPointer) {}
void TerrovViewerForm::useRandomColors(Widget, XtPointer) {}

// Each call allocates another form and keeps no pointer to it here; the result is typed as the
// base component.
VkComponent* TerrovViewerForm::CreateTerrovViewerForm(const char* name, Widget parent)
{
    return new TerrovViewerForm(name, parent);
}

const OvkInterfaceEntry* TerrovViewerForm::RegisterTerrovViewerFormInterface()
{
    // Static, so the returned pointer stays valid after the call and is the same each time; its
    // single entry starts with three nulls.
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
