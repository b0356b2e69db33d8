// Preview tests: board-playable movies (interlaced JPEG, top to bottom)
// made at test time, the software board switched on or off, and the player
// handles to unbind.
#ifndef TESTS_MOVIE_PLAYBACK_MV2FIXTURE_H
#define TESTS_MOVIE_PLAYBACK_MV2FIXTURE_H

// gtest first: X11 defines names gtest uses.
#include "tests/movie/playback/PlaybackFixture.h"

#include <algorithm>

#include "movie/api/MVedits.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MV2boardSteps.h"
#include "platform/board/BoardSwitches.h"
#include "platform/mediaparams/ImageParams.h"

class MV2fixture : public PlaybackFixture {
protected:
    void SetUp() override
    {
        // The board draws its bands into the window's parent.
        keepOffScreen = false;
        PlaybackFixture::SetUp();
        BoardSwitches::reset();
    }

    void TearDown() override
    {
        for (MV2player* p : _players) EXPECT_EQ(mv2Unbind(p), 0);
        BoardSwitches::reset();
        PlaybackFixture::TearDown();
    }

    //! The colour of frame i (R, G, B): a red ramp over steady green and blue.
    static void frameColour(int i, uint8_t rgb[3])
    {
        rgb[0] = uint8_t(20 + i * 23 % 200);
        rgb[1] = 60;
        rgb[2] = 140;
    }

    //! A movie with a JPEG track of `frames` frames of `width` x `height` at
    //! `rate`, fields interlaced when `interlaced`; frame i all colourOf(i).
    MVid jpegMovie(int frames, int width, int height, double rate, bool interlaced = true,
                   const char* compression = "JPEG",
                   void (*colourOf)(int, uint8_t[3]) = frameColour)
    {
        MVid m = create("j" + std::to_string(_jpegs++) + ".mv");
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        dmSetImageDefaults(params, width, height, DM_PACKING_RGBX);
        dmParamsSetFloat(params, DM_IMAGE_RATE, rate);
        dmParamsSetString(params, DM_IMAGE_COMPRESSION, compression);
        dmParamsSetEnum(params, DM_IMAGE_INTERLACING, interlaced ? 2 : 0);
        dmParamsSetEnum(params, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
        MVid track = 0;
        EXPECT_EQ(mvAddTrack(m, DM_IMAGE, params, nullptr, &track), 0) << mvGetErrno();
        dmParamsDestroy(params);
        Bytes data(std::size_t(width) * height * 4);
        for (int i = 0; i < frames; ++i) {
            uint8_t rgb[3];
            colourOf(i, rgb);
            for (std::size_t k = 0; k < data.size(); k += 4) {
                data[k] = 0;
                data[k + 1] = rgb[2];
                data[k + 2] = rgb[1];
                data[k + 3] = rgb[0];
            }
            EXPECT_EQ(mvInsertFrames(track, i, 1, uint32_t(data.size()), data.data()), 0)
                << mvGetErrno();
        }
        return m;
    }

    MV2player* bindPlayer(MVid m, int expected = 0)
    {
        MV2player* p = nullptr;
        EXPECT_EQ(mv2Bind(&p, m, display(), window, context), expected);
        if (p && expected == 0) _players.push_back(p);
        return p;
    }

    //! Forgets a player the test unbinds itself.
    void forget(MV2player* p) { _players.erase(std::find(_players.begin(), _players.end(), p)); }

    //! Events of kind `kind` pending now, removed from the queue.
    static std::vector<MVevent> take(int kind)
    {
        std::vector<MVevent> found;
        MVevent e;
        while (mvPendingEvents() > 0) {
            mvNextEvent(&e);
            if (e.kind == kind) found.push_back(e);
        }
        return found;
    }

private:
    std::vector<MV2player*> _players;
    int _jpegs = 0;
};

#endif
