/*
 * Builds a dialog around a Credits view and ties the scroll to the dialog's visibility.
 * createDialog fills and stores a view for each dialog it makes, and prepost finds the one
 * belonging to the dialog about to appear. OK, cancel and unmapping all end in stopCreditsScroll.
 */
#include "kinetrope/about/AboutDialog.h"

#include <Xm/Form.h>

#include "kinetrope/about/Credits.h"

namespace {

const char* const kTitle = "Kinetrope Information";

// An entry of one space leaves a gap of a full line. The 17 entries stay under Credits::kMaxLines,
// beyond which add drops lines.
const char* const kLines[] = {
    "Kinetrope 1.0 movie player",
    " ",
    "Free software: use, copy and change it",
    "under the terms of the project's license.",
    " ",
    "Development:",
    "    Player window and controls",
    "    Movie view and playback",
    "    Shared transport",
    "    Movie file formats",
    " ",
    "Contributors:",
    "    User interface library",
    "    Sound output",
    "    Control surfaces",
    "    Testing",
    "    Documentation",
};

}  // namespace

AboutDialog::AboutDialog(const char* name) : VkGenericDialog(name), _shown(nullptr)
{
    _showCancel = False;
}

// Defined here because destroying the unique_ptr elements needs the complete Credits type, which
// the header only declares.
AboutDialog::~AboutDialog() = default;

const char* AboutDialog::className() { return "AboutDialog"; }

Widget AboutDialog::createDialog(Widget parent)
{
    Widget dialog = VkGenericDialog::createDialog(parent);
    XtVaSetValues(XtParent(dialog), XmNtitle, kTitle, nullptr);
    // Managed only after its contents exist, so the layout is settled once.
    Widget form = XtVaCreateWidget("aboutForm", xmFormWidgetClass, dialog, nullptr);
    auto credits = std::make_unique<Credits>("credits", form);
    for (const char* line : kLines) credits->add(line);
    XtVaSetValues(credits->baseWidget(), XmNwidth, 350, XmNheight, 300, nullptr);
    credits->show();
    XtManageChild(form);
    // Closed by the window manager as well as by a button: the scroll stops.
    XtAddCallback(dialog, XmNunmapCallback, unmapped, this);
    // Moving the pointer leaves the Credits object at its address, which its widget callbacks
    // hold.
    _credits.push_back(std::move(credits));
    return dialog;
}

void AboutDialog::prepost(const char* msg)
{
    VkGenericDialog::prepost(msg);
    XtVaSetValues(XtParent(_dialog), XmNtitle, kTitle, nullptr);
    // The parent chain is credits base widget, form, dialog, as createDialog built it; another
    // level between them would break this match.
    for (const auto& c : _credits) {
        if (c->baseWidget() && XtParent(c->baseWidget()) &&
            XtParent(XtParent(c->baseWidget())) == _dialog) {
            _shown = c.get();
        }
    }
}

void AboutDialog::ok(Widget dialog, XtPointer callData)
{
    stopCreditsScroll();
    VkGenericDialog::ok(dialog, callData);
}

void AboutDialog::cancel(Widget dialog, XtPointer callData)
{
    stopCreditsScroll();
    VkGenericDialog::cancel(dialog, callData);
}

void AboutDialog::unmapped(Widget, XtPointer, XtPointer) { stopCreditsScroll(); }
