// The player's files as a person handles them: opening a typed name
// through the open dialog, saving a copy (and being asked
// before a file is replaced), and dropping movies on the window.
#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PlayerSession.h"
#include "ScreenSearch.h"

namespace {

namespace fs = std::filesystem;

// The toolkit's text in lists and messages.
const char kDialogFont[] = "DejaVu Sans-10";

// The text fields of a dialog (the viewable windows as high as its lowest
// one, the selection field), top to bottom.
std::vector<Window> fieldsOf(const ScreenDriver& screen, Window dialog)
{
    Display* d = screen.display();
    std::vector<Window> all;
    std::vector<Window> queue = {dialog};
    // Taking from the back visits the tree depth first, in no useful order; the sort by y below
    // puts the fields in order.
    while (!queue.empty()) {
        Window w = queue.back();
        queue.pop_back();
        for (Window c : viewableChildren(d, w)) {
            all.push_back(c);
            queue.push_back(c);
        }
    }
    std::vector<Window> form = viewableChildren(d, dialog);
    if (form.empty()) return {};
    std::vector<Window> parts = viewableChildren(d, form.front());
    if (parts.empty()) return {};
    // viewableChildren sorts by y, then x, so the last part is the lowest one. Its size is the
    // measure for the other fields.
    const ScreenRect selection = screen.placeOf(parts.back());
    std::vector<std::pair<int, Window>> fields;
    for (Window w : all) {
        ScreenRect r = screen.placeOf(w);
        // The width test drops small windows that happen to have the field's height: with a
        // selection 300 wide, a window must be wider than 150 to count.
        if (r.height == selection.height && r.width > selection.width / 2) fields.push_back({r.y, w});
    }
    std::sort(fields.begin(), fields.end());
    std::vector<Window> out;
    for (const auto& f : fields) out.push_back(f.second);
    return out;
}

using PlayerFilesTest = PlayerSession;

// The whole file as bytes. A file that cannot be opened gives an empty string, so a test can poll
// for a copy before it exists.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The copy has a name of its own, so its window title cannot be mistaken for that of the clip
// already open.
TEST_F(PlayerFilesTest, OpenDialogOpensATypedName)
{
    const std::string other = temp.file("other.mov");
    fs::copy_file(clip.path, other);
    std::vector<Window> file = menus->pane(0);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(menus->choose(file[0]));
    Window dialog = awaitDialog(screen, top);
    ASSERT_NE(dialog, None);
    enterFileName(screen, dialog, other);
    // The window takes the name as typed.
    Window opened = screen.awaitWindow(other);
    ASSERT_NE(opened, None) << player->errors();
    // The old title has to go as well: the opened movie takes the place of the first instead of
    // adding a window.
    EXPECT_TRUE(screen.awaitGone("clip.mov"));
    EXPECT_TRUE(screen.awaitPicture(opened, frames[0]));
}

TEST_F(PlayerFilesTest, GoToListsAFolderAndAFolderOpenedKeepsTheMovieShown)
{
    const std::string folder = temp.file("bad");
    fs::create_directory(folder);
    std::ofstream(folder + "/inside.mov") << "not looked at";
    // 154 characters with the extension, long enough to show whether the dialog grows with the
    // names it lists.
    std::ofstream(folder + "/" + std::string(150, 'x') + ".mov") << "a long name";
    // Steps to frame 3 first. A movie just opened shows frame 0, so finding frame 3 at the end
    // proves that the failed open left the movie and its position alone.
    screen.pointerTo(top, viewX + 10, viewY + 10);
    for (int n = 1; n <= 3; ++n) {
        screen.key(XK_Right);
        ASSERT_TRUE(awaitFrame(n));
    }
    std::vector<Window> file = menus->pane(0);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(menus->choose(file[0]));
    Window dialog = awaitDialog(screen, top);
    ASSERT_NE(dialog, None);
    // Its fields, top to bottom: the filter, "Go to:" and the selection.
    std::vector<Window> fields = fieldsOf(screen, dialog);
    ASSERT_EQ(fields.size(), 3u);
    // Measured before the folder is listed, to compare with the width once the long name is in the
    // list.
    const int width = screen.placeOf(dialog).width;
    screen.click(fields[1], 20, 10);
    screen.type(folder);
    screen.key(XK_Return);
    // The expected text is drawn with the dialog's own background, as the search in the grab needs
    // the pixels around the letters to match too.
    const ScreenImage listed = drawnText(screen.display(), kDialogFont, "inside.mov", 0x000000,
                                         commonestColour(screen.grab(dialog)));
    EXPECT_TRUE(waitFor([&] { return screen.grab(dialog).find(listed, nullptr, nullptr); }))
        << "Return in \"Go to:\" lists the folder, the dialog stays";
    EXPECT_EQ(screen.placeOf(dialog).width, width) << "a long name scrolls in its list";

    // The same folder given in the selection field is a request to open it, unlike in "Go to:",
    // and must end in an error.
    enterFileName(screen, dialog, folder);
    Window error = screen.awaitWindow("Cannot Open Movie");
    ASSERT_NE(error, None) << "a folder does not open";
    const ScreenImage told = drawnText(screen.display(), kDialogFont,
                                       "Unable to open the file \"" + folder + "\".", 0x000000,
                                       commonestColour(screen.grab(error)));
    EXPECT_TRUE(waitFor([&] { return screen.grab(error).find(told, nullptr, nullptr); }))
        << "the full stop after the quoted name";
    // The dialog gets the keyboard explicitly, so that Escape closes it and does not reach another
    // window.
    screen.focus(error);
    screen.key(XK_Escape);
    EXPECT_TRUE(screen.awaitGone("Cannot Open Movie"));
    EXPECT_NE(screen.windowNamed("clip.mov"), None) << "the movie stays open";
    EXPECT_TRUE(screen.awaitPicture(top, frames[3])) << "at the frame it showed";
}

TEST_F(PlayerFilesTest, AMovieCutShortWhileOpenTellsOnceAPlayThatItsFramesCannotBeRead)
{
    // Cut while the player has the movie open, so the opening succeeds and only later reads of
    // frames run past the end of the file.
    fs::resize_file(clip.path, fs::file_size(clip.path) / 2);
    screen.click(top, viewX + 160, viewY + 120);
    Window error = screen.awaitWindow("Cannot Read Frame");
    ASSERT_NE(error, None) << player->errors();
    screen.focus(error);
    screen.key(XK_Escape);
    EXPECT_TRUE(screen.awaitGone("Cannot Read Frame"));
    EXPECT_TRUE(awaitLabel("3.96")) << "play goes on to the last frame";
    // Watches for a full second after play reached the end: a second message for another
    // unreadable frame would show up in that time.
    EXPECT_TRUE(holdsFor([&] { return screen.windowNamed("Cannot Read Frame") == None; }, 1000))
        << "told once a play";
    // -1 means that the view matches no frame of the clip, so a readable frame left standing from
    // the first half would fail here.
    EXPECT_EQ(shownFrame(), -1) << "no earlier frame stands for the last one";
}

TEST_F(PlayerFilesTest, SaveAsCopiesTheMovieAndItsSideFileAndAsksBeforeReplacing)
{
    // The side file must exist before the save, as it is to be copied along with the movie.
    fs::create_directory(temp.file(".HSResource"));
    std::ofstream(temp.file(".HSResource/clip.mov")) << "resource fork of the clip";
    // Saves through the menu's second entry. The lambda returns nothing because the ASSERT macros
    // leave it with a plain return.
    auto saveAs = [&](const std::string& name) {
        std::vector<Window> file = menus->pane(0);
        ASSERT_GE(file.size(), 2u);
        ASSERT_TRUE(menus->choose(file[1]));
        Window dialog = awaitDialog(screen, top);
        ASSERT_NE(dialog, None);
        enterFileName(screen, dialog, name);
    };
    const std::string saved = temp.file("saved.mov");
    saveAs(saved);
    // Read once, as the clip stays the same; the copy is read again on each poll, since it may be
    // found half written.
    const std::string movie = contents(clip.path);
    EXPECT_TRUE(waitFor([&] { return contents(saved) == movie; })) << "a byte-identical copy";
    EXPECT_TRUE(waitFor([&] {
        return contents(temp.file(".HSResource/saved.mov")) == "resource fork of the clip";
    }));

    const std::string taken = temp.file("taken.mov");
    // The text differs from any movie, so even a partial overwrite shows in the comparison below.
    std::ofstream(taken) << "someone else's";
    saveAs(taken);
    Window ask = screen.awaitWindow("File Exists");
    ASSERT_NE(ask, None) << "an existing name asks first";
    screen.focus(ask);
    screen.key(XK_Escape);
    EXPECT_TRUE(screen.awaitGone("File Exists"));
    // The player has gone past the save once it steps a frame.
    screen.pointerTo(top, viewX + 10, viewY + 10);
    // Checking the file right after the dialog closes could be too early to catch a late write. A
    // frame step that shows means the player has handled events since the Cancel.
    screen.key(XK_Right);
    EXPECT_TRUE(awaitFrame(1));
    EXPECT_EQ(contents(taken), "someone else's") << "Cancel writes nothing";
    EXPECT_FALSE(fs::exists(temp.file(".HSResource/taken.mov")));
}

TEST_F(PlayerFilesTest, DroppedMovieFileAndDesktopIconsOpenTheFirstMovie)
{
    const std::string dropped = temp.file("dropped.mov");
    const std::string first = temp.file("first.mov");
    for (const std::string& copy : {dropped, first, temp.file("second.mov")})
        fs::copy_file(clip.path, copy);
    // The first case drops a single path. The second drops a list with one path a line, of which
    // the first is to open; the last line is the clip itself, so opening the wrong one shows in
    // the title.
    const struct {
        const char* target;
        std::string data;
        std::string opens;
    } cases[] = {
        {"APPLE_QUICKTIME_FILE", dropped, dropped},
        {"_VRL_ICON", first + "\n" + temp.file("second.mov") + "\n" + clip.path + "\n", first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        int x = 0, y = 0;
        // Asked for anew in each round, since the drop before has opened another movie.
        viewCentre(&x, &y);
        // The drag comes from a separate process that gets the target name, the data and the drop
        // point as arguments; its exit status 0 reports a finished drop.
        PlayerProcess source(KINETROPE_DRAG_SOURCE,
                             {c.target, c.data, std::to_string(x), std::to_string(y)});
        EXPECT_EQ(source.wait(60000), 0) << "the drop finished";
        Window opened = screen.awaitWindow(c.opens);
        ASSERT_NE(opened, None) << player->errors();
        EXPECT_TRUE(screen.awaitPicture(opened, frames[0]));
    }
}

}  // namespace
