// The player with the JPEG playback board installed by the environment: an
// interlaced JPEG movie plays through the board engine to its end, frame
// after frame on the screen, and the player quits after its one pass; a
// setting other than 1 or 0 is reported and the movie plays in software.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MadeMovies.h"
#include "PlayerProcess.h"
#include "ScreenDriver.h"
#include "tests/movie/storage/TempDir.h"

namespace {

constexpr int kFrames = 60;

// Frame i all one colour, four steps from its neighbours in red and green.
void frameColour(int i, unsigned char rgb[3])
{
    rgb[0] = static_cast<unsigned char>(10 + 4 * i);
    rgb[1] = static_cast<unsigned char>(250 - 4 * i);
    rgb[2] = 90;
}

// The frame whose colour c (0xRRGGBB) is, within what JPEG changes; -1 for none.
int frameOfColour(uint32_t c)
{
    const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    for (int i = 0; i < kFrames; ++i) {
        unsigned char rgb[3];
        frameColour(i, rgb);
        if (std::abs(r - rgb[0]) <= 2 && std::abs(g - rgb[1]) <= 2 && std::abs(b - rgb[2]) <= 4) return i;
    }
    return -1;
}

class BoardPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 320 x 240 interlaced JPEG fields: a movie the board shows, at
        // NTSC timing.
        ImageTrack fields{320, 240, "JPEG", DM_IMAGE_INTERLACED_EVEN, DM_TOP_TO_BOTTOM, 30.0, kFrames};
        fields.colourOf = frameColour;
        movie = makeMovie(temp.file("board.mv"), {fields});
        ASSERT_FALSE(movie.empty());
    }
    //! Plays the movie once ("-l 1": played at start, quit at the end)
    //! with ORELANE_JPEG_BOARD set to board; the frames its view showed, in
    //! order, each once.
    std::vector<int> playOnce(const std::string& board)
    {
        player = std::make_unique<PlayerProcess>(
            KINETROPE_PROGRAM, std::vector<std::string>{"-nofork", "-l", "1", movie},
            PlayerProcess::Environment{{"ORELANE_JPEG_BOARD", board}, {"XAPPLRESDIR", temp.path()}});
        std::vector<int> shown;
        Window window = screen.awaitWindow("board.mv");
        if (window == None) return shown;
        waitFor(
            [&] {
                ScreenImage view = screen.grab(window);
                if (view.width > 0) {
                    int frame = frameOfColour(view.at(view.width / 2, view.height / 2));
                    if (frame >= 0 && (shown.empty() || shown.back() != frame)) shown.push_back(frame);
                }
                return !player->running();
            },
            120000);
        return shown;
    }

    TempDir temp;
    std::string movie;
    ScreenDriver screen;
    std::unique_ptr<PlayerProcess> player;
};

TEST_F(BoardPlayTest, TheBoardOrTheSoftwarePlaysTheMovieOnceToItsEnd)
{
    const struct {
        const char* setting;
        bool board;
    } cases[] = {{"1", true}, {"yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        std::vector<int> shown = playOnce(c.setting);
        EXPECT_EQ(player->wait(), 0) << player->errors();
        // Frames in order up to the last one seen (the loop's end shows
        // the first again), and far into the movie.
        ASSERT_FALSE(shown.empty()) << "no frame of the movie showed";
        std::size_t last = 0;
        for (std::size_t i = 1; i < shown.size(); ++i)
            if (shown[i] > shown[last]) last = i;
        for (std::size_t i = 1; i <= last; ++i) EXPECT_LT(shown[i - 1], shown[i]) << i;
        EXPECT_GE(last + 1, 5u) << "frames seen advancing";
        EXPECT_GE(shown[last], kFrames / 2) << "the last frame seen";
        const std::string errors = player->errors();
        // Only the board engine tells of its loop limit.
        EXPECT_EQ(errors.find("stopping because hit loop limit\n") != std::string::npos, c.board) << errors;
        EXPECT_EQ(errors.find("ORELANE_JPEG_BOARD=\"yes\": expected 1 (installed) or 0; the board stays out\n") !=
                      std::string::npos,
                  !c.board)
            << errors;
    }
}

}  // namespace
