// Opening AVI bytes through the reader with the library's own media.
#ifndef TESTS_MOVIE_FORMATS_AVI_AVIFIXTURE_H
#define TESTS_MOVIE_FORMATS_AVI_AVIFIXTURE_H

#include <string>
#include <vector>

#include "movie/internal/MVavi.h"
#include "movie/internal/MVerrno.h"
#include "tests/movie/formats/avi/AviBytes.h"
#include "tests/movie/support/MovieFixture.h"

struct AviFixture : MovieFixture {
    //! Reads `bytes` laid into a new file; null with the error set.
    MVmovie* read(const Bytes& bytes)
    {
        std::string path = temp.file("made" + std::to_string(++_made) + ".avi");
        writeBytes(path, bytes);
        MVstorage* storage = nullptr;
        EXPECT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &storage), 0);
        MVmovie* movie = nullptr;
        if (__mvReadAvi(storage, &movie) != 0) {
            int error = mvGetErrno();
            EXPECT_EQ(storage->_refCount, 1) << "a failed read keeps the caller's storage";
            __mvS_Destroy(storage);
            __mvSetErrno(error);
            return nullptr;
        }
        _read.push_back(movie);
        return movie;
    }

    //! The movie's track of `medium`; null when it has none.
    static MVtrack* track(MVmovie* movie, int medium, int nth = 0)
    {
        for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
            MVtrack* t = nullptr;
            if (__mvMV_FindTrackByIndex(movie, i, &t) == 0 && __mvT_GetMedium(t) == medium &&
                nth-- == 0)
                return t;
        }
        return nullptr;
    }

    static int entries(MVtrack* t) { return t ? __mvT_DirList(t)->_count : -1; }

    void TearDown() override
    {
        for (MVmovie* m : _read) __mvMV_Destroy(m);
        MovieFixture::TearDown();
    }

    std::vector<MVmovie*> _read;
    int _made = 0;
};

#endif
