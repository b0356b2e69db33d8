// The base of tests that run players of the clip and watch their views:
// the clip and its frames in a private folder, the screen, and players
// that read no user defaults but the folder's (none).
#ifndef TESTS_KINETROPE_E2E_CLIPSCREENTEST_H
#define TESTS_KINETROPE_E2E_CLIPSCREENTEST_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClipFrames.h"
#include "ClipMovie.h"
#include "PlayerProcess.h"
#include "ScreenDriver.h"
#include "ScreenSearch.h"
#include "tests/movie/storage/TempDir.h"

class ClipScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clip = makeClipMovie(temp.path());
        ASSERT_FALSE(clip.path.empty()) << "ffmpeg made no clip";
        frames = std::make_unique<ClipFrames>(clip);
    }
    //! Starts the program with args and env added.
    std::unique_ptr<PlayerProcess> startPlayer(const std::vector<std::string>& args,
                                               PlayerProcess::Environment env = {})
    {
        env.emplace_back("XAPPLRESDIR", temp.path());
        return std::make_unique<PlayerProcess>(KINETROPE_PROGRAM, args, env);
    }
    //! The frame place shows, or -1.
    int shown(const ClipPlace& place) { return frames->shownAt(screen, place); }
    //! Clicks a button of the panel under the view at place: its three
    //! equal buttons are return to zero, stop and play, left to right.
    void press(const ClipPlace& place, int button)
    {
        std::vector<Window> buttons = windowsSized(screen.display(), place.window, 30, 30);
        ASSERT_EQ(buttons.size(), 3u) << "the panel's buttons";
        screen.click(buttons[static_cast<std::size_t>(button)], 15, 15);
    }
    static constexpr int kStop = 1;
    static constexpr int kPlay = 2;

    TempDir temp;
    ClipMovie clip;
    std::unique_ptr<ClipFrames> frames;
    ScreenDriver screen;
};

#endif
