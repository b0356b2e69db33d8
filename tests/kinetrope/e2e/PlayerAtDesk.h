// The player started as a person starts it, in a home of its own: the user's
// defaults file of the class lives in a fresh folder for each test.
#ifndef TESTS_KINETROPE_E2E_PLAYERATDESK_H
#define TESTS_KINETROPE_E2E_PLAYERATDESK_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClipMovie.h"
#include "PlayerProcess.h"
#include "ScreenDriver.h"
#include "tests/movie/storage/TempDir.h"

class PlayerAtDesk : public ::testing::Test {
protected:
    //! The clip, made once for the whole test program.
    static const ClipMovie& clip();

    //! Starts the program with args; "CLIP" stands for the clip's path.
    //! The home folder is its temporary folder too.
    std::unique_ptr<PlayerProcess> start(std::vector<std::string> args);
    //! Waits until the program has written text to standard error.
    static bool awaitErrors(PlayerProcess& player, const std::string& text);
    //! The user's defaults file of the class.
    std::string userDefaults() const { return home.file("Kinetrope"); }

    TempDir home;
    ScreenDriver screen;
};

#endif
