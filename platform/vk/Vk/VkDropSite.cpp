// Drop sites of VkCutPaste over Motif drag and drop: a drop takes the first
// import target the drag offers, transfers it and hands the bytes over.
#include <Xm/DragDrop.h>

#include <map>

#include "Vk/VkCutPaste.h"
#include "Vk/VkGuard.h"

namespace {

// What one widget accepts and whom to call with the data. The entry lives in sites() from
// addDropSite until the widget is destroyed.
struct DropSite {
    std::vector<Atom> targets;
    VkDropProc proc;
    XtPointer clientData;
    Atom dropping;  // the target of the transfer under way
};

std::map<Widget, DropSite>& sites()
{
    // Made on first use and shared by the callbacks below, which find their site through the
    // widget alone.
    static std::map<Widget, DropSite> table;
    return table;
}

void forgetSite(Widget w, XtPointer, XtPointer) { sites().erase(w); }

// Runs when the data arrives, after dropProc has returned. The site is looked up again because its
// widget may be gone by then.
void transferProc(Widget, XtPointer closure, Atom*, Atom* type, XtPointer value,
                  unsigned long* length, int*)
{
    Widget site = static_cast<Widget>(closure);
    auto it = sites().find(site);
    if (it != sites().end() && value && *type != None) {
        vkGuard("drop transfer", [&] {
            it->second.proc(site, it->second.dropping, static_cast<const char*>(value), *length,
                            it->second.clientData);
        });
    }
    // The receiver owns the transferred value. vkGuard swallows exceptions, so this line is
    // reached even when the site's proc throws, and the proc must copy whatever it wants to keep.
    XtFree(static_cast<char*>(value));
}

void dropProc(Widget w, XtPointer, XtPointer callData)
{
    auto* cb = static_cast<XmDropProcCallbackStruct*>(callData);
    auto it = sites().find(w);
    Atom* offered = nullptr;
    Cardinal count = 0;
    XtVaGetValues(cb->dragContext, XmNexportTargets, &offered, XmNnumExportTargets, &count, nullptr);
    Atom chosen = None;
    if (it != sites().end() && cb->dropAction == XmDROP) {
        // The site's order decides, not the drag's: with targets {A, B} and an offer of {B, A}, A
        // is chosen.
        for (Atom wanted : it->second.targets) {
            for (Cardinal i = 0; i < count && chosen == None; ++i) {
                if (offered[i] == wanted) chosen = wanted;
            }
            if (chosen != None) break;
        }
    }
    Arg args[4];
    Cardinal n = 0;
    XmDropTransferEntryRec entry = {reinterpret_cast<XtPointer>(w), chosen};
    // With no common target, or an action other than XmDROP such as a help request, the transfer
    // is still started, with zero entries and a failure status, so that the drag is concluded.
    if (chosen == None) {
        XtSetArg(args[n], XmNtransferStatus, XmTRANSFER_FAILURE); ++n;
        XtSetArg(args[n], XmNnumDropTransfers, 0); ++n;
    } else {
        it->second.dropping = chosen;
        cb->operation = XmDROP_COPY;
        XtSetArg(args[n], XmNdropTransfers, &entry); ++n;
        XtSetArg(args[n], XmNnumDropTransfers, 1); ++n;
        XtSetArg(args[n], XmNtransferProc, transferProc); ++n;
    }
    XmDropTransferStart(cb->dragContext, args, n);
}

}  // namespace

void VkCutPaste::addDropSite(Widget w, const std::vector<std::string>& targets, VkDropProc proc,
                             XtPointer clientData)
{
    if (!w || !proc || targets.empty()) return;
    DropSite site{{}, proc, clientData, None};
    for (const std::string& t : targets) site.targets.push_back(XInternAtom(XtDisplay(w), t.c_str(), False));
    // Must be read before the assignment below, which creates the entry. A known widget is
    // updated, since it is already registered and already has its destroy callback.
    bool known = sites().count(w) != 0;
    sites()[w] = site;
    Arg args[4];
    Cardinal n = 0;
    XtSetArg(args[n], XmNimportTargets, sites()[w].targets.data()); ++n;
    XtSetArg(args[n], XmNnumImportTargets, sites()[w].targets.size()); ++n;
    XtSetArg(args[n], XmNdropSiteOperations, XmDROP_COPY); ++n;
    XtSetArg(args[n], XmNdropProc, dropProc); ++n;
    if (known) {
        XmDropSiteUpdate(w, args, n);
    } else {
        XmDropSiteRegister(w, args, n);
        XtAddCallback(w, XmNdestroyCallback, forgetSite, nullptr);
    }
}
