// One player window on the clip, as a person sees and uses it: the picture
// in the view compared with ffmpeg's frames, the time label by its drawn
// text, the menus, and the clipboard as another program pastes it.
#ifndef TESTS_KINETROPE_E2E_PLAYERSESSION_H
#define TESTS_KINETROPE_E2E_PLAYERSESSION_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClipMovie.h"
#include "PlayerProcess.h"
#include "PlayerScreen.h"
#include "ScreenDriver.h"
#include "tests/movie/storage/TempDir.h"

class PlayerSession : public ::testing::Test {
protected:
    //! Makes the clip and starts `kinetrope -nofork clip.mov` on it; the
    //! window shows frame 0 exactly.
    void SetUp() override;

    //! The reference frame the view shows exactly, or -1.
    int shownFrame() const;
    //! Waits until the view shows frame n.
    bool awaitFrame(int n) const;
    //! Waits until text shows in the panel under the view, in the label's
    //! font.
    bool awaitLabel(const std::string& text) const;
    //! Edit > Copy.
    bool copy() const;
    //! What another program gets when it pastes "APPLE_QUICKTIME_FILE": the
    //! frames of the movie file it names, as ffmpeg decodes them.
    std::vector<ScreenImage> pastedFrames() const;
    //! The index of picture among the reference frames, or -1.
    int referenceIndex(const ScreenImage& picture) const;
    //! Chooses entry `index` of the popup (title, separator, Show Menus,
    //! Show Controls, separator, Save As, Quit) as a person does: the third
    //! button held down on the picture, released on the entry.
    bool choosePopupEntry(size_t index) const;
    //! Root coordinates of the view's centre.
    void viewCentre(int* x, int* y) const;

    TempDir temp;
    ClipMovie clip;
    std::vector<ScreenImage> frames;
    ScreenDriver screen;
    std::unique_ptr<PlayerProcess> player;
    Window top = None;
    std::unique_ptr<PlayerMenus> menus;
    int viewX = 0, viewY = 0;  //!< the picture's place in the window
};

#endif
