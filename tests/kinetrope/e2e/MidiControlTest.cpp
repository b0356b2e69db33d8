// The player driven by the control station over MIDI (-m): its play and
// stop keys and its wheel drive the view; without a MIDI input the option
// changes nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ClipScreenTest.h"

namespace {

// A player whose MIDI input is a FIFO of the test.
class MidiControlTest : public ClipScreenTest {
protected:
    // Starts the player on the FIFO; false when its view never showed.
    bool startOnFifo()
    {
        fifo = temp.file("station");
        if (mkfifo(fifo.c_str(), 0600) != 0) return false;
        player =
            startPlayer({"-nofork", "-m", clip.path}, {{"ORELANE_MIDI_INPUT", "stream:" + fifo}});
        view = frames->awaitFirst(screen, screen.awaitWindow("clip.mov"));
        return view.window != None;
    }
    // Writes a message as the station sends it; the player holds the FIFO
    // open for reading once its window is up.
    bool send(const std::vector<unsigned char>& bytes)
    {
        int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return false;
        bool whole = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        close(fd);
        return whole;
    }

    std::string fifo;
    std::unique_ptr<PlayerProcess> player;
    ClipPlace view;
};

TEST_F(MidiControlTest, ThePlayAndStopKeysOfTheStationPlayAndStop)
{
    ASSERT_TRUE(startOnFifo()) << player->errors();
    EXPECT_TRUE(holdsFor([&] { return shown(view) == 0; }, 500)) << "nothing plays before the key";
    ASSERT_TRUE(send({0xF0, 0x15, 0x10, 0x00, 0x44, 0xF7}));
    EXPECT_TRUE(waitFor([&] { return shown(view) > 0; })) << "the play key starts playback";
    ASSERT_TRUE(send({0xF0, 0x15, 0x10, 0x00, 0x45, 0xF7}));
    int stoppedAt = -1;
    EXPECT_TRUE(waitFor([&] {
        stoppedAt = shown(view);
        return stoppedAt > 0 && holdsFor([&] { return shown(view) == stoppedAt; }, 300);
    })) << "the stop key stops it";
    EXPECT_LT(stoppedAt, ClipMovie::frames - 1) << "before the end of the movie";
}

TEST_F(MidiControlTest, TheWheelMovesThePictureByItsSteps)
{
    ASSERT_TRUE(startOnFifo()) << player->errors();
    // A step is 1/72 s; the steps of one message add up before the move.
    const struct {
        std::vector<unsigned char> bytes;
        int frame;
    } turns[] = {
        {{0xF0, 0x15, 0x10, 0x01, 0x24, 0x10, 0x01, 0x24, 0xF7}, 25},
        {{0xF0, 0x15, 0x10, 0x01, 0x3F, 0x10, 0x01, 0x3F, 0x10, 0x01, 0x12, 0xF7}, 75},
        {{0xF0, 0x15, 0x10, 0x01, 0x5C, 0x10, 0x01, 0x5C, 0xF7}, 50},
    };
    for (const auto& turn : turns) {
        ASSERT_TRUE(send(turn.bytes));
        EXPECT_TRUE(waitFor([&] { return shown(view) == turn.frame; })) << "frame " << turn.frame;
    }
}

TEST_F(MidiControlTest, WithoutAMidiInputTheOptionIsSilentAndThePlayerWorks)
{
    unsetenv("ORELANE_MIDI_INPUT");
    player = startPlayer({"-nofork", "-m", clip.path});
    view = frames->awaitFirst(screen, screen.awaitWindow("clip.mov"));
    ASSERT_NE(view.window, None) << player->errors();
    press(view, kPlay);
    EXPECT_TRUE(waitFor([&] { return shown(view) > 0; })) << "the panel plays";
    EXPECT_TRUE(player->running());
    EXPECT_EQ(player->errors(), "");
}

}  // namespace
