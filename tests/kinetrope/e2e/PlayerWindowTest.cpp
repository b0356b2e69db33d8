// The player's window as a person shapes it: zooms, the popup's Show Menus
// and Show Controls, and the keys of the menus while the menu bar is hidden.
#include <X11/keysym.h>

#include "PlayerSession.h"
#include "tests/support/ExternalTool.h"

namespace {

using PlayerWindowTest = PlayerSession;

// The toolkit's text in dialogs.
const char kDialogFont[] = "DejaVu Sans-10";

TEST_F(PlayerWindowTest, AfterAnyZoomsTheWindowFitsThePictureWithoutMenusAndControls)
{
    // View > Zoom: 25%, 50%, 100%, ...; the picture comes back whole at 100%.
    for (size_t entry : {0u, 2u}) {
        std::vector<Window> view = menus->pane(2);
        ASSERT_EQ(view.size(), 10u);
        std::vector<Window> zooms = menus->cascade(view[3]);
        ASSERT_EQ(zooms.size(), 6u);
        ASSERT_TRUE(menus->choose(zooms[entry]));
    }
    ASSERT_TRUE(screen.awaitPicture(top, frames[0])) << "100% shows the frame exactly";
    ASSERT_TRUE(choosePopupEntry(2)) << "Show Menus off";
    ASSERT_TRUE(choosePopupEntry(3)) << "Show Controls off";
    ScreenRect place;
    int x = -1, y = -1;
    EXPECT_TRUE(waitFor([&] {
        place = screen.placeOf(top);
        return place.width == ClipMovie::width && place.height == ClipMovie::height &&
               screen.grab(top).find(frames[0], &x, &y);
    })) << "the window is " << place.width << "x" << place.height;
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(PlayerWindowTest, CtrlQQuitsWhileTheMenuBarIsHidden)
{
    ASSERT_TRUE(choosePopupEntry(2)) << "Show Menus off";
    int y = -1;
    ASSERT_TRUE(waitFor([&] { return screen.grab(top).find(frames[0], nullptr, &y) && y == 0; }))
        << "the menu bar went";
    screen.pointerTo(top, 20, 20);
    screen.key(XK_q, ControlMask);
    EXPECT_EQ(player->wait(), 0) << "the program quit";
}

TEST_F(PlayerWindowTest, PreferencesLabelThePlayModes)
{
    std::vector<Window> file = menus->pane(0);
    ASSERT_GE(file.size(), 4u);
    ASSERT_TRUE(menus->choose(file[3]));  // Preferences...
    Window dialog = screen.awaitWindow("Kinetrope Preferences");
    ASSERT_NE(dialog, None);
    ASSERT_TRUE(awaitStill(screen, dialog));
    const ScreenImage label = drawnText(screen.display(), kDialogFont, "Play mode:", 0x000000,
                                        commonestColour(screen.grab(dialog)));
    EXPECT_TRUE(waitFor([&] { return screen.grab(dialog).find(label, nullptr, nullptr); }));
}

TEST_F(PlayerWindowTest, ArrowKeysStepAnMpeg1MovieAsFarAsItIsRead)
{
    // MPEG-1 opens without a scan for its length: the steps go as far as
    // the frames read so far, each shown frame reading the next.
    const std::string mpeg = temp.file("clip.mpg");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-c:v",
                           "mpeg1video", "-f", "mpeg", mpeg}));
    PlayerProcess other(KINETROPE_PROGRAM, {"-nofork", mpeg}, {{"TMPDIR", temp.path()}});
    Window window = screen.awaitWindow("clip.mpg");
    ASSERT_NE(window, None) << other.errors();
    ASSERT_TRUE(awaitStill(screen, window));
    auto shows = [&](const std::string& text) {
        return waitFor([&] {
            ScreenImage now = screen.grab(window);
            ScreenImage panel = below(now, now.height - 40);
            return panel.find(drawnText(screen.display(), kDialogFont, text, 0x000000,
                                        commonestColour(panel)),
                              nullptr, nullptr);
        });
    };
    screen.pointerTo(window, 100, 100);
    for (const char* label : {"0.04", "0.08", "0.12"}) {
        screen.key(XK_Right);
        EXPECT_TRUE(shows(label)) << label;
    }
    screen.key(XK_Left);
    EXPECT_TRUE(shows("0.08"));
}

}  // namespace
