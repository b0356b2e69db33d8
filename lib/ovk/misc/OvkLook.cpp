/*
 * Switches text fields between an ordinary look and that of a bold label, and copies background
 * pixels between widgets. The first switch to the label look saves that field's resources in one
 * record shared by the whole process. Switching off writes this record to whichever field is
 * given, so a field gets the first field's look, not one saved for itself. Switching off before a
 * record exists changes nothing.
 */
#include "lib/ovk/misc/OvkLook.h"

#include <Xm/Xm.h>

#include "Vk/VkResource.h"

namespace {

// The look a text field had before the first impersonation in the process;
// undoing it on any field restores these.
struct RecordedTextLook {
    Pixel background;
    Pixel foreground;  // recorded, never changed by impersonation
    XmRenderTable renderTable;
    Dimension marginHeight;
    Dimension marginWidth;
    Dimension highlightThickness;
    Dimension shadowThickness;
    Boolean traversalOn;
    Boolean cursorPositionVisible;
};

// Set once and kept until the process ends, since a field may be switched back at any time.
RecordedTextLook* recordedLook = nullptr;

void record(Widget text)
{
    RecordedTextLook look{};
    XmRenderTable table = nullptr;
    XtVaGetValues(text, XmNbackground, &look.background, XmNforeground, &look.foreground,
                  XmNrenderTable, &table, XmNmarginHeight, &look.marginHeight, XmNmarginWidth,
                  &look.marginWidth, XmNhighlightThickness, &look.highlightThickness,
                  XmNshadowThickness, &look.shadowThickness, XmNtraversalOn, &look.traversalOn,
                  XmNcursorPositionVisible, &look.cursorPositionVisible, nullptr);
    // The field may die before the record is used: keep a copy of its fonts.
    look.renderTable = table ? XmRenderTableCopy(table, nullptr, 0) : nullptr;
    recordedLook = new RecordedTextLook(look);
}

}  // namespace

void ovkImpersonateLabels(Widget text, Boolean flag)
{
    if (!text) return;
    if (!flag) {
        if (!recordedLook) return;
        const RecordedTextLook& look = *recordedLook;
        XtVaSetValues(text, XmNbackground, look.background, XmNforeground, look.foreground,
                      XmNmarginHeight, look.marginHeight, XmNmarginWidth, look.marginWidth,
                      XmNhighlightThickness, look.highlightThickness, XmNshadowThickness,
                      look.shadowThickness, XmNtraversalOn, look.traversalOn,
                      XmNcursorPositionVisible, look.cursorPositionVisible, nullptr);
        // Set apart from the other resources so that a null table leaves the field's fonts as they
        // are.
        if (look.renderTable) XtVaSetValues(text, XmNrenderTable, look.renderTable, nullptr);
        return;
    }
    // Recording must come before the changes below, and happens once: a repeated call on the same
    // field would otherwise save the label look as the one to restore.
    if (!recordedLook) record(text);
    Pixel background = reinterpret_cast<Pixel>(
        VkGetResource(text, "basicBackground", "BasicBackground", XmRPixel, "Black"));
    XmRenderTable font = reinterpret_cast<XmRenderTable>(
        VkGetResource(text, "boldLabelFont", "BoldLabelFont", XmRRenderTable, "fixed"));
    XtVaSetValues(text, XmNbackground, background, XmNmarginHeight, 0, XmNmarginWidth, 0,
                  XmNhighlightThickness, 0, XmNshadowThickness, 0, XmNtraversalOn, False,
                  XmNcursorPositionVisible, False, nullptr);
    if (font) XtVaSetValues(text, XmNrenderTable, font, nullptr);
}

void ovkSetWindowBackground(Widget w, Widget from)
{
    if (!w || !from) return;
    Pixel background = 0;
    XtVaGetValues(from, XmNbackground, &background, nullptr);
    XtVaSetValues(w, XmNbackground, background, nullptr);
}

void ovkSetScrolledWindowBackground(Widget scrolledWindow, Widget from)
{
    if (!scrolledWindow) return;
    // Stays null when the scrolled window has no clip window, and then nothing is changed.
    Widget clip = nullptr;
    XtVaGetValues(scrolledWindow, XmNclipWindow, &clip, nullptr);
    if (clip) ovkSetWindowBackground(clip, from);
}
