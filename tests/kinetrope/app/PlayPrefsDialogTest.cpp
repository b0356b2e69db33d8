// The preferences dialog of the player, built in a child process that holds
// the player's application object.
#include <gtest/gtest.h>

#include <Xm/MessageB.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Vk/VkPrefToggle.h"
#include "kinetrope/app/PlayApp.h"
#include "kinetrope/app/PlayPrefsDialog.h"
#include "PlayAppChild.h"

namespace {

// Drives the preferences dialog without a user: toggles are set through Motif calls, and press
// runs the activate callbacks of a button in the dialog last posted. Each test body runs in a
// forked child through inChild and adds up failed checks, with press adding 1 when no dialog is
// posted. The sum comes back as the exit status, so 0 means that everything held.
int press(PlayPrefsDialog& dialog, unsigned char button)
{
    Widget d = dialog.lastPosted();
    if (!d) return 1;
    XtCallCallbacks(XmMessageBoxGetChild(d, button), XmNactivateCallback, nullptr);
    return 0;
}

TEST(PlayPrefsDialogTest, OpensWithTheResourcesAndReportsOnlyRealChanges)
{
    // The body is passed as a plain function pointer, so the lambda can capture nothing and keeps
    // its state in its own locals.
    int failures = inChild({}, [](PlayApp*) {
        PlayPrefsDialog dialog("prefs", nullptr);
        int calls = 0;
        // Starts true so that the first OK proves the callback ran and stored false.
        bool changedAtCall = true;
        // The callback receives a single client pointer, so both results travel in one pair.
        std::pair<int*, bool*> seen(&calls, &changedAtCall);
        dialog.addCallback(VkPrefDialog::prefCallback,
                           [](VkCallbackObject* o, void* cd, void*) {
                               auto* d = static_cast<PlayPrefsDialog*>(o);
                               auto* seen = static_cast<std::pair<int*, bool*>*>(cd);
                               ++*seen->first;
                               *seen->second = d->prefsChanged();
                           },
                           &seen);
        dialog.post();
        int f = 0;
        f += check(dialog.loopModeToggle(MV_LOOP_NONE)->getValue(), "None set");
        f += check(!dialog.loopModeToggle(MV_LOOP_CONTINUOUSLY)->getValue(), "Loop clear");
        f += check(!dialog.autoPlayToggle()->getValue(), "auto play clear");
        f += check(!dialog.prefsChanged(), "no change at first");
        f += press(dialog, XmDIALOG_OK_BUTTON);
        f += check(calls == 1 && !changedAtCall, "OK without change reports none");

        dialog.post();
        // The user chooses Loop: the radio group clears None.
        XmToggleButtonSetState(dialog.loopModeToggle(MV_LOOP_CONTINUOUSLY)->toggleWidget(), True,
                               True);
        f += check(!dialog.loopModeToggle(MV_LOOP_NONE)->getValue(), "radio clears None");
        f += check(dialog.getLoopMode() == MV_LOOP_CONTINUOUSLY, "Loop chosen");
        f += check(dialog.prefsChanged(), "change seen");
        f += press(dialog, XmDIALOG_OK_BUTTON);
        f += check(calls == 2 && changedAtCall, "OK reports the change");
        // OK makes the shown values the kept ones, so the comparison starts afresh from Loop.
        f += check(!dialog.prefsChanged(), "taken after OK");

        dialog.post();
        // The last True makes Motif run the toggle's value-changed callbacks, as a click would.
        XmToggleButtonSetState(dialog.autoPlayToggle()->toggleWidget(), True, True);
        f += press(dialog, XmDIALOG_CANCEL_BUTTON);
        // Cancel puts the toggle back and leaves the call count at 2, so listeners hear nothing.
        f += check(!dialog.getAutoPlay() && calls == 2, "Cancel shows the kept value");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

TEST(PlayPrefsDialogTest, StartsFromTheResources)
{
    // The resources are given on the child's command line and must be in place before the dialog
    // is built. Lower-case swing also shows that the mode's case does not matter.
    int failures = inChild({"-xrm", "*defaultLoopMode: swing", "-xrm", "*autoPlay: True"},
                           [](PlayApp*) {
                               PlayPrefsDialog dialog("prefs", nullptr);
                               return check(dialog.getLoopMode() == MV_LOOP_SWINGING, "Swing") +
                                      check(dialog.getAutoPlay(), "auto play");
                           });
    EXPECT_EQ(failures, 0);
}

}  // namespace
