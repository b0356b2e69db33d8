// Movies on private files with the fake media, for tests of the model and
// the public calls; built with MOVIE_TESTS_REAL_MEDIA, the library's own
// image and audio media serve the tracks instead.
#ifndef TESTS_MOVIE_SUPPORT_MOVIEFIXTURE_H
#define TESTS_MOVIE_SUPPORT_MOVIEFIXTURE_H

#include <fcntl.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "movie/api/MVerrors.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVtracks.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVindexSet.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "movie/testing/MVfakeMedia.h"
#include "platform/mediaparams/AudioParams.h"
#include "tests/movie/storage/TempDir.h"

//! A parameter list freed with the holder.
class Params {
public:
    Params() { dmParamsCreate(&_list); }
    ~Params() { dmParamsDestroy(_list); }
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;
    operator DMparams*() const { return _list; }

private:
    DMparams* _list = nullptr;
};

class MovieFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef MOVIE_TESTS_REAL_MEDIA
        static bool registered = __mvFake_RegisterMedia() == 0;
        ASSERT_TRUE(registered);
#endif
        mvClearErrno();
    }

    void TearDown() override
    {
        for (const auto& n : _names)
            if (__mvIsMovieID(reinterpret_cast<MVid>(n.first)))
                __mvMV_Destroy(const_cast<MVmovie*>(n.first));
    }

    //! A movie of `format` on a new file; read-only when `flags` says so
    //! (the file is made first).
    MVmovie* newMovie(int flags = O_RDWR | O_CREAT, int format = MV_FORMAT_MAKER_3)
    {
        std::string name = temp.file("movie" + std::to_string(++_files));
        writeBytes(name, {});
        MVmovie* movie = movieNamed(name, flags, format);
        _names.push_back({movie, name});
        return movie;
    }

    //! A movie of `format` on a storage of the name, opened with `flags`;
    //! the caller destroys it.
    static MVmovie* movieNamed(const std::string& name, int flags,
                               int format = MV_FORMAT_MAKER_3)
    {
        MVstorage* storage = nullptr;
        EXPECT_EQ(__mvS_CreateWithFile(name.c_str(), flags, &storage), 0);
        Params params;
        mvSetMovieDefaults(params, format);
        MVmovie* movie = nullptr;
        EXPECT_EQ(__mvMV_Create(storage, params, nullptr, &movie), 0);
        return movie;
    }

    //! The file a movie of newMovie lies in.
    std::string fileOf(const MVmovie* movie) const
    {
        for (const auto& n : _names)
            if (n.first == movie) return n.second;
        return {};
    }

    //! The movie's file as it is now.
    std::vector<unsigned char> bytesOf(const MVmovie* movie) const
    {
        return readBytes(fileOf(movie));
    }

    //! An image track through mvAddTrack (entry 0 and an id).
    MVtrack* addImage(MVmovie* movie, double rate = 30.0, int width = 4, int height = 2)
    {
        Params params;
        dmSetImageDefaults(params, width, height, DM_PACKING_RGBX);
        dmParamsSetFloat(params, DM_IMAGE_RATE, rate);
        return add(movie, DM_IMAGE, params);
    }

    //! A 16-bit mono audio track.
    MVtrack* addAudio(MVmovie* movie, double rate = 8000.0)
    {
        Params params;
        dmSetAudioDefaults(params, 16, rate, 1);
        return add(movie, DM_AUDIO, params);
    }

    //! Chunks of data said to lie in the file, each of `frames` frames
    //! lasting `frameDuration` directory units; key chunks where `keys` has
    //! a 1 (all when empty).
    static void addChunks(MVtrack* track, int count, int frames, int64_t frameDuration,
                          std::initializer_list<int> keys = {})
    {
        MVdirList* dir = __mvT_DirList(track);
        for (int i = 0; i < count; ++i) {
            int key = keys.size() == 0 ? 1 : keys.begin()[i];
            int64_t start = 0;
            ASSERT_EQ(__mvDL_AddSampleReferences(dir, frames, 8 + 16 * int64_t(i), 16, 0, key,
                                                 frameDuration, &start),
                      0);
        }
    }

    //! A 30 frames/s image track in scale 600 (20 units a frame) whose
    //! directory has `count` chunks of `frames` frames and one edit showing
    //! all of them.
    MVtrack* imageWithChunks(MVmovie* movie, int count, int frames = 1,
                             std::initializer_list<int> keys = {})
    {
        MVtrack* track = addImage(movie);
        EXPECT_EQ(__mvT_SetTimeScale(track, 600), 0);
        addChunks(track, count, frames, 20, keys);
        EXPECT_EQ(__mvT_InitEditList(track), 0);
        return track;
    }

    TempDir temp;

private:
    MVtrack* add(MVmovie* movie, int medium, DMparams* params)
    {
        MVid track = 0;
        EXPECT_EQ(mvAddTrack(reinterpret_cast<MVid>(movie), medium, params, nullptr, &track), 0)
            << mvGetErrno();
        return reinterpret_cast<MVtrack*>(track);
    }

    int _files = 0;
    std::vector<std::pair<const MVmovie*, std::string>> _names;
};

#endif
