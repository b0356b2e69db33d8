// The player driven by the control station over MIDI (-m): its play key
// starts playback; without a MIDI input the option changes nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "ClipScreenTest.h"

namespace {

using MidiControlTest = ClipScreenTest;

TEST_F(MidiControlTest, ThePlayKeyOfTheStationStartsPlayback)
{
    std::string fifo = temp.file("station");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto player =
        startPlayer({"-nofork", "-m", clip.path}, {{"ORELANE_MIDI_INPUT", "stream:" + fifo}});
    ClipPlace view = frames->awaitFirst(screen, screen.awaitWindow("clip.mov"));
    ASSERT_NE(view.window, None) << player->errors();
    EXPECT_TRUE(holdsFor([&] { return shown(view) == 0; }, 500)) << "nothing plays before the key";

    // The player holds the FIFO open for reading once its window is up.
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << "the player reads the FIFO";
    const unsigned char playKeyDown[] = {0xF0, 0x15, 0x10, 0x00, 0x44, 0xF7};
    EXPECT_EQ(write(fd, playKeyDown, sizeof playKeyDown), static_cast<ssize_t>(sizeof playKeyDown));
    close(fd);
    EXPECT_TRUE(waitFor([&] { return shown(view) > 0; })) << "the picture advances";
}

TEST_F(MidiControlTest, WithoutAMidiInputTheOptionIsSilentAndThePlayerWorks)
{
    unsetenv("ORELANE_MIDI_INPUT");
    auto player = startPlayer({"-nofork", "-m", clip.path});
    ClipPlace view = frames->awaitFirst(screen, screen.awaitWindow("clip.mov"));
    ASSERT_NE(view.window, None) << player->errors();
    press(view, kPlay);
    EXPECT_TRUE(waitFor([&] { return shown(view) > 0; })) << "the panel plays";
    EXPECT_TRUE(player->running());
    EXPECT_EQ(player->errors(), "");
}

}  // namespace
