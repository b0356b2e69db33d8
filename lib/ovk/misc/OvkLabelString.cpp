/*
 * Sets a label's text through a temporary Motif string, freed once the label has copied it.
 */
#include "lib/ovk/misc/OvkLabelString.h"

#include <Xm/Xm.h>

void ovkSetLabelString(Widget label, const char* text)
{
    XmString s = XmStringCreateLocalized(const_cast<char*>(text ? text : ""));
    XtVaSetValues(label, XmNlabelString, s, nullptr);
    XmStringFree(s);
}
