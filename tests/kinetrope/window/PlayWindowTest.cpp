// A player window with its controller, in a child process that holds the
// player's application object: menu states, zoom, settings and the
// preferences written back.
#include <gtest/gtest.h>

#include <Xm/MessageB.h>
#include <Xm/ToggleB.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "MadeMovies.h"
#include "PlayAppChild.h"
#include "ScreenDriver.h"
#include "Vk/VkErrorDialog.h"
#include "Vk/VkWarningDialog.h"
#include "Vk/VkMenuBar.h"
#include "Vk/VkOptionMenu.h"
#include "Vk/VkMenuItem.h"
#include "Vk/VkMenuToggle.h"
#include "Vk/VkSubMenu.h"
#include "Vk/VkPrefToggle.h"
#include "VkTestSupport.h"
#include "kinetrope/app/PlayPrefsDialog.h"
#include "kinetrope/clipboard/ClipboardConverters.h"
#include "kinetrope/dialogs/VkcMediaFSBDialog.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/transport/ThreeButtonTransport.h"
#include "kinetrope/view/LiveViews.h"
#include "kinetrope/view/VkMoviePreview.h"
#include "kinetrope/window/Play.h"
#include "kinetrope/window/PlayTransport.h"
#include "kinetrope/window/PlayWindow.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// Set before inChild is called: the functions given to it capture nothing, so a global is their
// way to the path.
std::string moviePath;  // read by the child

// Pumps the application's events until pred holds (20 s at most).
template <typename P>
bool pump(P pred)
{
    for (int i = 0; i < 2000 && !pred(); ++i) {
        // XtIMAll takes timers and other input as well as X events, so the timeouts the tests set
        // run here too.
        while (XtAppPending(theApplication->appContext())) {
            XtAppProcessEvent(theApplication->appContext(), XtIMAll);
        }
        // The sleep keeps the loop from spinning, and 2000 rounds of 10 ms make the 20 s. It is
        // left out once pred holds.
        if (!pred()) usleep(10000);
    }
    // Asked once more, so the result tells the state at return. A pred is called many times and
    // has to bear that.
    return pred();
}

// Shows a player window on file, or on an empty composition when file is null. Neither the result
// of the open nor that of the wait is passed on, so a test that needs the movie bound checks it
// again itself.
PlayWindow* showWindow(const char* file)
{
    auto* document = new Composition();
    if (file) {
        const char* message = nullptr;
        document->openFile(file, 0, &message);
    }
    auto* window = new PlayWindow("Kinetrope", document);
    window->show();
    pump([&] { return window->controller()->view()->isBound(); });
    return window;
}

// "clip.mv" in temp: one second of 25 frames of 64 x 48.
std::string secondOfFrames(const TempDir& temp)
{
    return makeMovie(temp.file("clip.mv"),
                     {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED, DM_TOP_TO_BOTTOM, 25.0, 25}});
}

// A missing entry counts as inactive. The zoom test therefore sees both of its entries active once
// as well, which proves that they exist.
bool active(PlayWindow* w, const char* pane, const char* item)
{
    VkMenuItem* i = w->findItem(pane, item);
    return i && XtIsSensitive(i->baseWidget());
}

TEST(PlayWindowTest, ZoomEntriesAndTheirMenuStates)
{
    TempDir temp;
    moviePath = secondOfFrames(temp);
    ASSERT_FALSE(moviePath.empty());
    // The child adds up its checks and goes on after one that fails, so a single run names each
    // failing check. The sum comes back here, and 0 means that they all held.
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(moviePath.c_str());
        Play* play = w->controller();
        int f = check(play->view()->isBound(), "bound");
        f += check(std::string(w->getTitle()) == "clip.mv", "titled by the file name");
        f += check(play->zoomIndex() == 2, "100% is the third entry");
        // Index 5 is the last of the six entries, 400%, so the view's zoom becomes 4.0 and there
        // is nothing left to zoom in to.
        play->zoom(5);
        f += check(!active(w, "viewMenuName", "view_zoomIn"), "Zoom In inactive at the last");
        f += check(active(w, "viewMenuName", "view_zoomOut"), "Zoom Out active at the last");
        f += check(play->view()->getZoom() == 4.0, "zoom 4");
        play->zoom(0);
        f += check(!active(w, "viewMenuName", "view_zoomOut"), "Zoom Out inactive at the first");
        f += check(active(w, "viewMenuName", "view_zoomIn"), "Zoom In active at the first");
        // The indices end at 5, so 6 is the first one outside. The index stays at the 0 set just
        // before.
        play->zoom(6);
        f += check(play->zoomIndex() == 0, "an index past the entries is ignored");
        play->playSpeed(6);
        f += check(play->view()->getPlaySpeed() == 1.0, "a speed index past the entries does nothing");
        // Speed entries can be negative, which plays backwards; index 2 is half speed in reverse.
        play->playSpeed(2);
        f += check(play->view()->getPlaySpeed() == -0.5, "speed entry -0.5");
        auto* every = dynamic_cast<VkMenuToggle*>(w->findItem("viewMenuName", "view_playEveryFrame"));
        // setVisualState changes the toggle without running its callbacks, so the handler is
        // called by hand on the next line.
        every->setVisualState(True);
        play->playEveryFrame(nullptr, nullptr);
        f += check(!XtIsSensitive(play->transport()->volumeDial()), "dial insensitive");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

// The zoom submenu's entries expected, as "label:set" words; read by the child.
std::string zoomEntriesExpected;

TEST(PlayWindowTest, ZoomMenuEntriesFollowTheSettings)
{
    // 100% is set at start. A zoom of 1.5 given with -z equals no entry, so none is set, and no
    // entry is added for it. A zoomEntries resource replaces the built-in list, and a value that
    // is no whole percentage keeps two decimals: 0.333 becomes 33.30%.
    const struct {
        std::vector<std::string> args;
        std::string entries;
    } cases[] = {
        {{}, "25%:0 50%:0 100%:1 200%:0 300%:0 400%:0 "},
        {{"-z", "1.5"}, "25%:0 50%:0 100%:0 200%:0 300%:0 400%:0 "},
        {{"-xrm", "*zoomEntries: 0.333"}, "33.30%:0 "},
        {{"-xrm", "*zoomEntries:"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        // Assigned anew for each case before its child starts, as the child compares against it.
        zoomEntriesExpected = c.entries;
        int failures = inChild(c.args, [](PlayApp*) {
            PlayWindow* w = showWindow(nullptr);
            auto* zooms = dynamic_cast<VkMenu*>(w->findItem("viewMenuName", "view_zoomMenu"));
            if (!zooms) return check(false, "a zoom submenu");
            std::string seen;
            for (int i = 0; i < zooms->numItems(); ++i) {
                auto* t = dynamic_cast<VkMenuToggle*>(zooms->getItem(i));
                // Items that are no toggles are passed over, so the expected words cover the zoom
                // entries alone.
                if (!t) continue;
                // Motif returns a copy of the label string and XmStringUnparse allocates the text,
                // so both are freed once the word is built.
                XmString label = nullptr;
                XtVaGetValues(t->baseWidget(), XmNlabelString, &label, nullptr);
                char* text = static_cast<char*>(
                    XmStringUnparse(label, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
                seen += std::string(text ? text : "") + (t->getState() ? ":1 " : ":0 ");
                XtFree(text);
                XmStringFree(label);
            }
            // The check names only what failed, so the list found is printed to show how it
            // differs.
            std::fprintf(stderr, "zoom entries: %s\n", seen.c_str());
            return check(seen == zoomEntriesExpected, "the zoom entries");
        });
        EXPECT_EQ(failures, 0);
    }
}

TEST(PlayWindowTest, WithoutAMovieViewAndEditAreInactive)
{
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(nullptr);
        // The menus may go inactive only after the window is up, hence the wait. Its result can be
        // dropped because the first check asks the same question again.
        pump([&] { return !XtIsSensitive(w->viewMenu()->baseWidget()); });
        return check(!XtIsSensitive(w->viewMenu()->baseWidget()), "View inactive") +
               check(!XtIsSensitive(w->editMenu()->baseWidget()), "Edit inactive") +
               check(std::string(w->getTitle()) == "Untitled", "the scratch movie's title");
    });
    EXPECT_EQ(failures, 0);
}

TEST(PlayWindowTest, ViewOnlyHidesMenuBarAndPanelUntilThePopupAsks)
{
    int failures = inChild({"-v"}, [](PlayApp*) {
        PlayWindow* w = showWindow(nullptr);
        Widget bar = w->menu()->baseWidget();
        // The wait allows for a menu bar that is hidden only once the window's events have run.
        int f = check(pump([&] { return !XtIsManaged(bar); }), "menu bar hidden");
        f += check(!XtIsManaged(w->controller()->transport()->baseWidget()), "panel hidden");
        Widget toggle = w->popupToggle("popup_toggleMenus");
        f += check(toggle && !XmToggleButtonGetState(toggle), "popup toggle starts unset");
        // The last argument asks for the value-changed callbacks. Without it the toggle would only
        // look set and the menu bar would stay hidden.
        XmToggleButtonSetState(toggle, True, True);
        f += check(XtIsManaged(bar), "the popup brings the menu bar back");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

// The preferences file the child writes (in XAPPLRESDIR), as text.
std::string contents()
{
    // XAPPLRESDIR has to be set by the caller. A file that does not exist yet reads as no text at
    // all.
    std::ifstream in(std::string(getenv("XAPPLRESDIR")) + "/Kinetrope");
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Answers the dialog last posted by running its OK button's callbacks, with no pointer or key
// event needed.
void ok(PlayPrefsDialog* d)
{
    XtCallCallbacks(XmMessageBoxGetChild(d->lastPosted(), XmDIALOG_OK_BUTTON), XmNactivateCallback,
                    nullptr);
}

TEST(PlayWindowTest, PreferencesAreWrittenForTheNextStart)
{
    TempDir temp;
    // Set before the child starts, so that it inherits the directory, and the preferences of
    // whoever runs the test are neither read nor changed.
    setenv("XAPPLRESDIR", temp.path().c_str(), 1);
    {
        // The inner block closes the stream, so the line is in the file before the child reads it.
        std::ofstream out(temp.file("Kinetrope"));
        out << "*title: mine\n";
    }
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(nullptr);
        Play* play = w->controller();
        play->prefs(nullptr, nullptr);
        ok(play->prefsDialog());
        // OK with nothing changed leaves the file as it was: no default values are added to it.
        int f = check(contents() == "*title: mine\n", "no change writes nothing");
        play->prefs(nullptr, nullptr);
        PlayPrefsDialog* d = play->prefsDialog();
        XmToggleButtonSetState(d->loopModeToggle(MV_LOOP_CONTINUOUSLY)->toggleWidget(), True, True);
        ok(d);
        // One change writes both preferences: autoPlay was not touched, yet its line appears with
        // the present value. The title line is none of the dialog's own and is kept in its place.
        f += check(contents() == "*title: mine\n*defaultLoopMode: Loop\n*autoPlay: False\n",
                   "Loop and no auto play written beside the other line");
        // The saved mode is for the next start, so the view that is open still does not loop.
        f += check(play->view()->getPlayLoopMode() == MV_LOOP_NONE, "the window keeps its mode");
        return f;
    });
    // Taken back before temp deletes the directory, so that later tests in this process do not
    // look there.
    unsetenv("XAPPLRESDIR");
    EXPECT_EQ(failures, 0);
}

// A dialog opened again shows the choice saved, so changing one preference
// writes the other as it was saved, not as this run started.
TEST(PlayWindowTest, AReopenedPreferencesDialogShowsWhatWasSaved)
{
    TempDir temp;
    setenv("XAPPLRESDIR", temp.path().c_str(), 1);
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(nullptr);
        // Notifies as well as sets, so the dialog learns of the choice as it would from a click.
        auto choose = [](VkPrefToggle* t) { XmToggleButtonSetState(t->toggleWidget(), True, True); };
        Play* play = w->controller();
        play->prefs(nullptr, nullptr);
        choose(play->prefsDialog()->loopModeToggle(MV_LOOP_CONTINUOUSLY));
        ok(play->prefsDialog());
        play->prefs(nullptr, nullptr);
        // The dialog is fetched again after prefs, so the test holds whether or not the same
        // object is used a second time.
        PlayPrefsDialog* again = play->prefsDialog();
        int f = check(again->loopModeToggle(MV_LOOP_CONTINUOUSLY)->getValue(), "Loop shows set");
        // The modes exclude each other: showing Loop set is not enough if None, the mode at start,
        // still shows set too.
        f += check(!again->loopModeToggle(MV_LOOP_NONE)->getValue(), "None shows clear");
        choose(again->autoPlayToggle());
        ok(again);
        // Only auto play was changed in this round, so the Loop line can come only from the choice
        // saved in the first.
        f += check(contents() == "*defaultLoopMode: Loop\n*autoPlay: True\n", "Loop kept, auto play on");
        // A third opening shows both choices, each of them saved in a different round.
        play->prefs(nullptr, nullptr);
        f += check(play->prefsDialog()->autoPlayToggle()->getValue(), "auto play shows set");
        f += check(play->prefsDialog()->getLoopMode() == MV_LOOP_CONTINUOUSLY, "still Loop");
        return f;
    });
    unsetenv("XAPPLRESDIR");
    EXPECT_EQ(failures, 0);
}

// The clipboard's "TARGETS" as one line of atom names, asked through the server.
std::string clipboardTargets(Widget requestor)
{
    // Each name gets a space after it, so a search for a name with its space cannot match the
    // start of a longer one.
    std::string names;
    bool answered = false;
    // The toolkit passes a single client pointer to the callback, so the text and the flag travel
    // together.
    struct Reply {
        std::string* names;
        bool* answered;
    } reply{&names, &answered};
    Display* d = XtDisplay(requestor);
    // The answer comes later, through the event loop. The call itself returns at once, and the
    // pump below waits for the flag.
    XtGetSelectionValue(
        requestor, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "TARGETS", False),
        [](Widget w, XtPointer client, Atom*, Atom*, XtPointer value, unsigned long* length, int*) {
            auto* r = static_cast<Reply*>(client);
            auto* atoms = static_cast<Atom*>(value);
            // A request that fails brings a null value. The loop then does nothing, and the flag
            // is still set, so the wait ends with no names.
            for (unsigned long i = 0; atoms && i < *length; ++i) {
                char* name = XGetAtomName(XtDisplay(w), atoms[i]);
                *r->names += std::string(name) + " ";
                // The name was allocated by Xlib and goes back with XFree, while the value belongs
                // to the toolkit's allocator and goes back with XtFree.
                XFree(name);
            }
            XtFree(static_cast<char*>(value));
            *r->answered = true;
        },
        &reply, XtLastTimestampProcessed(d));
    pump([&] { return answered; });
    return names;
}

TEST(PlayWindowTest, CopyWithoutASelectionHoldsTheCurrentImageAlone)
{
    TempDir temp;
    // 100 frames at 25 per second and 32000 samples at 8000 per second both last four seconds, so
    // there is sound at the time copied, and its absence from the copy means it was left out.
    moviePath = makeMovie(temp.file("clip.mv"), {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                            DM_TOP_TO_BOTTOM, 25.0, 100}},
                          {AudioTrack{8000.0, 32000}});
    ASSERT_FALSE(moviePath.empty());
    // The clipboard movie's temporary file is then made in temp, where the end of this test looks
    // for it.
    setenv("TMPDIR", temp.path().c_str(), 1);
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(moviePath.c_str());
        Play* play = w->controller();
        Composition* document = play->composition();
        int f = check(active(w, "editMenuName", "edit_copy"), "Copy active with a movie");
        int64_t scale = document->getTimeScale();
        // The scale is units per second, so this is two seconds in, the middle of the movie and
        // not its first frame.
        document->setCurrentTime(2 * scale);
        XtCallCallbacks(w->findItem("editMenuName", "edit_copy")->baseWidget(), XmNactivateCallback,
                        nullptr);
        MVid clip = play->clipboardMovie();
        f += check(clip != 0, "a clipboard movie");
        f += check(mvGetNumTracks(clip) == 1, "one track");
        MVid track = 0;
        // The lookup returns 0 when it finds a track. 200 asks for an image track and 201 for an
        // audio track.
        f += check(mvFindTrackByMedium(clip, 200, &track) == 0, "an image track");
        f += check(mvFindTrackByMedium(clip, 201, &track) != 0, "no audio track");
        // Looked up again because the audio lookup was given the same variable and may have
        // changed it.
        mvFindTrackByMedium(clip, 200, &track);
        f += check(mvGetTrackLength(track) == 1, "one frame");
        std::string offered = clipboardTargets(play->transport()->baseWidget());
        f += check(offered.find(std::string(kPrivateMovieTarget) + " ") != std::string::npos,
                   "the private target offered");
        f += check(offered.find("APPLE_QUICKTIME_FILE ") != std::string::npos, "movie files offered");
        f += check(offered.find("TIFF_FILE ") != std::string::npos, "images offered");
        // The offer follows what the clipboard holds: with no audio track in it, a sound file
        // cannot be asked for.
        f += check(offered.find("WAVE_FILE ") == std::string::npos, "no sound offered");
        // A second copy replaces the first.
        XtCallCallbacks(w->findItem("editMenuName", "edit_copy")->baseWidget(), XmNactivateCallback,
                        nullptr);
        f += check(play->clipboardMovie() != 0 && play->clipboardMovie() != clip, "a new clipboard movie");
        // Deleted in the child, while it still runs, because it is the window's end that removes
        // the clipboard file. The parent then searches temp for names that start with mvapp_priv_.
        delete w;
        return f;
    });
    unsetenv("TMPDIR");
    EXPECT_EQ(failures, 0);
    // The window's end removed the clipboard movie's file.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        EXPECT_NE(entry.path().filename().string().rfind("mvapp_priv_", 0), 0u) << entry.path();
}

// What File > Open showed: the names of the filter menu's entries.
struct OpenDialogSeen {
    // The timer's callback gets one pointer, so the window to ask and the place for the answer
    // share this struct.
    PlayWindow* window;
    std::string entries;
};

// Reads the posted open dialog's filter menu, then takes the dialog down.
void readAndCancelOpenDialog(XtPointer client, XtIntervalId*)
{
    auto* seen = static_cast<OpenDialogSeen*>(client);
    VkcMediaFSBDialog* dialog = seen->window->openDialog();
    Widget box = dialog->baseWidget();
    // The dialog may not be up yet. A timeout fires only once, so a new one is set every 20 ms
    // until the dialog is posted, realized and has its filter menu.
    if (!dialog->isPosted() || !box || !XtIsRealized(box) || !dialog->filterMenu()) {
        XtAppAddTimeOut(theApplication->appContext(), 20, readAndCancelOpenDialog, client);
        return;
    }
    VkOptionMenu* menu = dialog->filterMenu();
    for (int i = 0; i < menu->numItems(); ++i) {
        // The qualified call takes the getItem of VkMenu, which returns an item by its index.
        const char* name = menu->VkMenu::getItem(i)->name();
        seen->entries += std::string(name ? name : "") + " ";
    }
    dialog->unpost();
}

TEST(PlayWindowTest, FileOpenOffersTheMovieFilter)
{
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(nullptr);
        OpenDialogSeen seen{w, ""};
        // Set before the entry is activated, because File > Open returns only when its dialog is
        // gone. The timer runs while the dialog waits, and seen stays valid for it on this stack
        // frame.
        XtAppAddTimeOut(theApplication->appContext(), 20, readAndCancelOpenDialog, &seen);
        XtCallCallbacks(w->findItem("fileMenuName", "file_open")->baseWidget(), XmNactivateCallback, nullptr);
        int f = check(seen.entries.find("MovieFile ") != std::string::npos, "the movie filter offered");
        f += check(!w->openDialog()->isPosted(), "the dialog ended");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

// The child builds the three dropped names from it.
std::string dropDir;  // read by the child

TEST(PlayWindowTest, DropsOpenTheNamedMovie)
{
    TempDir temp;
    dropDir = temp.path();
    for (const char* name : {"a.mv", "b.mv", "c.mv"}) {
        ASSERT_FALSE(makeMovie(temp.file(name), {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                            DM_TOP_TO_BOTTOM, 25.0, 5}})
                         .empty());
    }
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(nullptr);
        Play* play = w->controller();
        Display* d = XtDisplay(w->baseWidget());
        Atom file = XInternAtom(d, "APPLE_QUICKTIME_FILE", False);
        Atom icon = XInternAtom(d, "_VRL_ICON", False);
        // Passes the length apart from the data, as a drop does, and returns the title, which
        // tells what is open afterwards. A dropped movie is titled by the whole path.
        auto drop = [&](Atom target, const std::string& data) {
            play->dropProc_CB(target, data.data(), data.size());
            return std::string(w->getTitle());
        };
        std::string a = dropDir + "/a.mv", b = dropDir + "/b.mv", c = dropDir + "/c.mv";
        int f = check(drop(file, a) == a, "a name without a terminator opens");
        // A dropped name may or may not count its terminator in the length. Here the length is one
        // more than the path's, and the title must come out without the extra byte.
        f += check(drop(file, b + std::string(1, '\0')) == b, "a trailing zero is dropped");
        // The title stays b from the check before. Cutting the data at the zero would open a
        // instead, and the title would show it.
        f += check(drop(file, a + std::string(1, '\0') + "x") == b, "an inner zero opens nothing");
        f += check(drop(file, "") == b, "empty data opens nothing");
        // An icon's names each end with a newline. c is put first because it has not been open
        // yet, so the title can change to it only through this drop.
        f += check(drop(icon, c + "\n" + a + "\n" + b + "\n") == c, "an icon of three opens the first");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

TEST(PlayWindowTest, AFailedOpenTitlesItsOwnErrorOnly)
{
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(nullptr);
        Display* d = XtDisplay(w->baseWidget());
        Atom file = XInternAtom(d, "APPLE_QUICKTIME_FILE", False);
        const std::string missing = "/nonexistent/none.mv";
        w->controller()->dropProc_CB(file, missing.data(), missing.size());
        // The error dialog is one object shared by the whole application, so a title given for one
        // message could stay on for the next.
        VkDialogManager* error = getTheErrorDialog();
        int f = check(error->lastTitle() && std::string(error->lastTitle()) == "Cannot Open Movie",
                      "the open failure's title");
        // Posted without a title, so the dialog has to fall back to its own and not keep the one
        // from the failed open.
        error->post("err_communicating_with_shareserver");
        f += check(error->lastTitle() && std::string(error->lastTitle()) == "Error",
                   "a later error has the dialog's own title");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

// Gives the child the folder for its Save As targets.
std::string saveFolder;  // read by the child

// Save As refuses a folder before asking to replace it, and drops the side
// files an older movie of the target's name left, which the saved movie
// (with none of its own) would otherwise open with.
TEST(PlayWindowTest, SaveAsRefusesAFolderAndDropsAnOlderMoviesSideFiles)
{
    TempDir temp;
    moviePath = makeMovie(temp.file("clip.mv"), {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                            DM_TOP_TO_BOTTOM, 25.0, 5}});
    ASSERT_FALSE(moviePath.empty());
    saveFolder = temp.path();
    std::filesystem::create_directory(temp.file("folder"));
    std::filesystem::create_directory(temp.file(".HSResource"));
    // Side files can lie in two places, .HSResource/name and %name, so the older movie gets one in
    // each. The temporary streams close at the end of their statements, before the child starts.
    std::ofstream(temp.file(".HSResource/copy.mv")) << "older movie's resources";
    std::ofstream(temp.file("%copy.mv")) << "older movie's resources";
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(moviePath.c_str());
        Play* play = w->controller();
        // saveas returns -1 when it does not save and 0 when it does.
        int f = check(play->saveas((saveFolder + "/folder").c_str()) == -1, "a folder is refused");
        // A null message means that the warning dialog, which would ask about replacing, has not
        // been posted at all.
        const char* asked = getTheWarningDialog()->lastMessage();
        f += check(!asked, "without asking to replace it");
        const char* told = getTheErrorDialog()->lastMessage();
        f += check(told && std::string(told).find("Is a directory") != std::string::npos,
                   "the error says why");
        // copy.mv itself does not exist, only side files of that name, so they have to be dropped
        // even though no movie is replaced.
        f += check(play->saveas((saveFolder + "/copy.mv").c_str()) == 0, "saved beside it");
        return f;
    });
    EXPECT_EQ(failures, 0);
    // Opened in binary and compared in full: the saved movie must be the original byte for byte.
    std::ifstream saved(temp.file("copy.mv"), std::ios::binary), original(moviePath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}),
              std::string(std::istreambuf_iterator<char>(original), {}));
    EXPECT_FALSE(std::filesystem::exists(temp.file(".HSResource/copy.mv")));
    EXPECT_FALSE(std::filesystem::exists(temp.file("%copy.mv")));
    // The refused save left the folder in place and put nothing inside it.
    EXPECT_TRUE(std::filesystem::is_empty(temp.file("folder")));
}

// A side file that does not fit (a full disk) fails the save with an
// error, and no half of the movie is saved.
TEST(PlayWindowTest, SaveAsTellsWhenASideFileCannotBeSaved)
{
    TempDir temp;
    moviePath = secondOfFrames(temp);
    ASSERT_FALSE(moviePath.empty());
    saveFolder = temp.path();
    // Static, as the child's function captures nothing and could not use a local variable.
    static rlim_t limit;  // read by the child
    // For a movie of S bytes the limit is S + 1000 and the side file is S + 51000 bytes, so the
    // movie fits and its side file does not.
    limit = std::filesystem::file_size(moviePath) + 1000;
    std::filesystem::create_directory(temp.file(".HSResource"));
    std::ofstream(temp.file(".HSResource/clip.mv")) << std::string(limit + 50000, 'r');
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(moviePath.c_str());
        // Set after the window is shown, so that only the save runs into the limit and not the
        // opening of the movie.
        FileSizeLimit full(limit);
        int f = check(w->controller()->saveas((saveFolder + "/copy.mv").c_str()) == -1,
                      "the save fails");
        const char* told = getTheErrorDialog()->lastMessage();
        // This is the system's text for a write past the file size limit, so the cause reaches the
        // user and not just the fact of the failure.
        f += check(told && std::string(told).find("File too large") != std::string::npos,
                   "the error says why");
        return f;
    });
    EXPECT_EQ(failures, 0);
    // The movie alone would have fitted, so its absence shows that it is not left behind when its
    // side file fails.
    EXPECT_FALSE(std::filesystem::exists(temp.file("copy.mv")));
    EXPECT_FALSE(std::filesystem::exists(temp.file(".HSResource/copy.mv")));
}

// The commands no menu offers, through their toolkit callbacks: the
// structure printed is the document's; the other two change nothing.
TEST(PlayWindowTest, UnlistedCommandsPrintTheStructureOrDoNothing)
{
    TempDir temp;
    moviePath = secondOfFrames(temp);
    ASSERT_FALSE(moviePath.empty());
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(moviePath.c_str());
        Composition* document = w->controller()->composition();
        const MVid movie = document->getMovie();
        testing::internal::CaptureStdout();
        // The toolkit callbacks are static and get the window as client data, so they can be
        // called without a menu entry or a widget.
        PlayWindow::debugStructureCallback(nullptr, w, nullptr);
        // Sends what is still buffered to the capture before it is read.
        std::fflush(stdout);
        const std::string printed = testing::internal::GetCapturedStdout();
        // rfind with position 0 matches only at the start of the text, so the movie's line has to
        // be the first thing printed.
        int f = check(printed.rfind("Movie \"" + moviePath + "\": file format", 0) == 0, "the movie's line");
        f += check(printed.find("\n  track 0: Image, offset 0, duration ") != std::string::npos,
                   "its image track");
        PlayWindow::newFileCallback(nullptr, w, nullptr);
        PlayWindow::externalControlCallback(nullptr, w, nullptr);
        // A new or reopened movie would have another handle or title, so both are compared with
        // those from before.
        f += check(document->getMovie() == movie && std::string(w->getTitle()) == "clip.mv",
                   "the same movie and title");
        f += check(w->controller()->view()->isBound(), "still bound");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

// Close (no menu offers it) deletes the window from inside the running
// event loop: its view goes, and the last window gone ends the loop.
TEST(PlayWindowTest, CloseDeletesTheWindowAndEndsTheLoop)
{
    TempDir temp;
    moviePath = secondOfFrames(temp);
    ASSERT_FALSE(moviePath.empty());
    int failures = inChild({}, [](PlayApp* app) {
        PlayWindow* w = showWindow(moviePath.c_str());
        Display* d = XtDisplay(w->baseWidget());
        // The window's id is noted now because w is gone once the loop has ended, and the last
        // check needs it.
        Window shell = XtWindow(w->baseWidget());
        int f = check(liveViews().size() == 1 && app->windows().size() == 1, "one window and view");
        // The timer fires once run has started, so the window is deleted from inside a dispatched
        // callback, as it would be by a command.
        XtAppAddTimeOut(
            app->appContext(), 10,
            [](XtPointer window, XtIntervalId*) { PlayWindow::closeCallback(nullptr, window, nullptr); }, w);
        static bool timedOut = false;
        // Without this guard a loop that does not end would hang the test. The flag tells its quit
        // apart from the one that the closed window causes.
        XtAppAddTimeOut(app->appContext(), 20000,
                        [](XtPointer, XtIntervalId*) {
                            timedOut = true;
                            theApplication->quitYourself();
                        },
                        nullptr);
        app->run();
        f += check(!timedOut, "closing the last window ended the loop");
        // From here on w must not be used. The checks go through the application, the list of live
        // views and the noted window id.
        f += check(app->windows().empty(), "no window left");
        f += check(liveViews().empty(), "its view deleted");
        // The toolkit finds no widget for the old id once the shell is destroyed.
        f += check(XtWindowToWidget(d, shell) == nullptr, "its shell destroyed");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

// The movie opened while the one in moviePath plays.
std::string otherMoviePath;  // read by the child

// A press on a toggle as the user makes it: the state flips and is told.
void press(Widget toggle) { XmToggleButtonSetState(toggle, !XmToggleButtonGetState(toggle), True); }

// A movie opened while another plays: the old playback ends with its view,
// the panel shows it stopped, and one press on Play plays the new movie.
TEST(PlayWindowTest, AMovieOpenedDuringPlaybackStartsStopped)
{
    TempDir temp;
    // 250 frames at 25 per second last ten seconds, so the first movie does not reach its end
    // before the second is opened.
    ImageTrack long_{64, 48, nullptr, DM_IMAGE_NONINTERLACED, DM_TOP_TO_BOTTOM, 25.0, 250};
    moviePath = makeMovie(temp.file("a.mv"), {long_});
    otherMoviePath = makeMovie(temp.file("b.mv"), {long_});
    ASSERT_FALSE(moviePath.empty() || otherMoviePath.empty());
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(moviePath.c_str());
        Play* play = w->controller();
        ThreeButtonTransport* buttons = play->transport()->threeButton();
        press(buttons->playButton());
        // Playing has to be seen first, or the open that follows would not interrupt anything.
        int f = check(pump([&] { return play->view()->isPlaying(); }), "the first movie plays");
        play->openFile(otherMoviePath.c_str());
        f += check(pump([&] { return play->view()->isBound(); }), "the second movie bound");
        f += check(!play->view()->isPlaying(), "the second movie does not play by itself");
        // This matters for the press below, which flips the state: if Play still showed set, the
        // press would clear it and not start the movie.
        f += check(!XmToggleButtonGetState(buttons->playButton()), "Play shows unset");
        f += check(XmToggleButtonGetState(buttons->stopButton()), "Stop shows set");
        press(buttons->playButton());
        f += check(pump([&] { return play->view()->isPlaying(); }), "one press on Play plays it");
        f += check(XmToggleButtonGetState(buttons->playButton()), "Play shows set");
        return f;
    });
    EXPECT_EQ(failures, 0);
}

// At the start-up zoom of 100% a movie narrower than the menu bar shows
// pixel for pixel, centred in the wider view the bar makes.
TEST(PlayWindowTest, AtOneHundredPercentASmallMovieShowsPixelForPixel)
{
    TempDir temp;
    // Odd sizes are a sharper test than round ones, as a picture scaled or rounded to even sizes
    // would not measure 161 x 97.
    ImageTrack track{161, 97, nullptr, DM_IMAGE_NONINTERLACED, DM_TOP_TO_BOTTOM, 25.0, 2};
    track.colourOf = [](int, unsigned char rgb[3]) {
        rgb[0] = 0xFF;
        rgb[1] = rgb[2] = 0;
    };
    moviePath = makeMovie(temp.file("small.mv"), {track});
    ASSERT_FALSE(moviePath.empty());
    int failures = inChild({}, [](PlayApp*) {
        PlayWindow* w = showWindow(moviePath.c_str());
        Widget area = w->controller()->view()->baseWidget();
        ScreenDriver screen;
        // The bounds leave room for a display that does not show pure red exactly: 0xFF0000
        // passes, and so does 0xC04040.
        auto isRed = [](uint32_t c) {
            return (c >> 16) >= 0xC0 && ((c >> 8) & 0xFF) <= 0x40 && (c & 0xFF) <= 0x40;
        };
        PixelBox seen;
        ScreenImage image;
        // Each call stores its grab in the variables outside, so the message and the last check
        // use the picture that decided the result.
        bool shown = pump([&] {
            image = screen.grab(XtWindow(area));
            seen = boxOfPixels(image, isRed);
            // 161 * 97 = 15617 red pixels in a box of that size leave no gap in it. Centring may
            // be off by one because of halves: in a view 400 wide, x is 119 or 120, and 2 * x +
            // 161 is 399 or 401.
            return seen.width == 161 && seen.height == 97 && seen.count == 161 * 97 &&
                   std::abs(2 * seen.x + 161 - image.width) <= 1 && std::abs(2 * seen.y + 97 - image.height) <= 1;
        });
        if (!shown) {
            std::fprintf(stderr, "%d x %d at %d, %d (%ld red) in %d x %d\n", seen.width, seen.height, seen.x,
                         seen.y, seen.count, image.width, image.height);
        }
        return check(shown, "161 x 97 red pixels, centred in the view") +
               check(image.width > 161, "the view wider than the picture");
    });
    EXPECT_EQ(failures, 0);
}

}  // namespace
