// The player's window as a person shapes it: zooms, the popup's Show Menus
// and Show Controls, and the keys of the menus while the menu bar is hidden.
#include <X11/keysym.h>

#include "PlayerSession.h"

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

}  // namespace
