// Movies on private files with the library's own image and audio media.
#ifndef TESTS_MOVIE_API_OWNMEDIAFIXTURE_H
#define TESTS_MOVIE_API_OWNMEDIAFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "movie/api/MVedits.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/storage/TempDir.h"

// Movies made by create belong to the fixture, which destroys them in TearDown, so a test must not
// destroy them itself. The helpers return a value and therefore use EXPECT, not ASSERT: after a
// failed call they carry on and hand back whatever handle they have.
class OwnMediaFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<unsigned char>;

    // The errno outlives a single test, so it is cleared before each one.
    void SetUp() override { mvClearErrno(); }

    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the movies go while temp
        // still exists.
        for (MVid m : _movies) mvDestroyMovie(m);
    }

    //! A new version-3 movie on a file of the test's directory.
    MVid create(const std::string& leaf)
    {
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        mvSetMovieDefaults(params, 2);
        MVid movie = 0;
        EXPECT_EQ(mvCreateFile(temp.file(leaf).c_str(), params, nullptr, &movie), 0);
        // The list is needed only for the creating call and is released here, so callers have
        // nothing to free.
        dmParamsDestroy(params);
        _movies.push_back(movie);
        return movie;
    }

    //! `frames` uncompressed 4 x 2 frames at 15 frames a second, frame i
    //! filled with i + 1.
    static MVid addImage(MVid movie, int frames)
    {
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        dmSetImageDefaults(params, 4, 2, DM_PACKING_RGBX);
        MVid track = 0;
        EXPECT_EQ(mvAddTrack(movie, DM_IMAGE, params, nullptr, &track), 0) << mvGetErrno();
        dmParamsDestroy(params);
        // 4 * 2 pixels of 4 bytes make 32 bytes a frame.
        Bytes data(size_t(frames) * 32);
        // Bytes 0 to 31 become 1, bytes 32 to 63 become 2. The value wraps at 256, so frames stay
        // distinct only for the first 256.
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i / 32 + 1);
        EXPECT_EQ(mvInsertFrames(track, 0, frames, uint32_t(data.size()), data.data()), 0)
            << mvGetErrno();
        return track;
    }

    //! `frames` 16-bit mono samples of `value` at 8000 a second.
    static MVid addAudio(MVid movie, int frames, int16_t value = 0x0707)
    {
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        dmSetAudioDefaults(params, 16, 8000.0, 1);
        MVid track = 0;
        EXPECT_EQ(mvAddTrack(movie, DM_AUDIO, params, nullptr, &track), 0) << mvGetErrno();
        dmParamsDestroy(params);
        Bytes data;
        for (int i = 0; i < frames; ++i) {
            // Samples are stored high byte first. The default 0x0707 has two equal bytes and
            // cannot reveal a swapped order; pass another value to test that.
            data.push_back(uint8_t(uint16_t(value) >> 8));
            data.push_back(uint8_t(value));
        }
        EXPECT_EQ(mvInsertFrames(track, 0, frames, uint32_t(data.size()), data.data()), 0)
            << mvGetErrno();
        return track;
    }

    TempDir temp;

private:
    std::vector<MVid> _movies;
};

#endif
