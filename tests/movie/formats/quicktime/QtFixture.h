// Opening QuickTime bytes and files through the reader, with the fake
// media standing in for the real ones.
#ifndef TESTS_MOVIE_FORMATS_QUICKTIME_QTFIXTURE_H
#define TESTS_MOVIE_FORMATS_QUICKTIME_QTFIXTURE_H

#include <string>
#include <vector>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVquickTime.h"
#include "tests/movie/formats/quicktime/QtBytes.h"
#include "tests/movie/support/MovieFixture.h"

struct QtFixture : MovieFixture {
    //! Reads `path`; null with the error set (and the storage released).
    MVmovie* read(const std::string& path, int flags = O_RDONLY)
    {
        MVstorage* storage = nullptr;
        EXPECT_EQ(__mvS_CreateWithFile(path.c_str(), flags, &storage), 0);
        MVmovie* movie = nullptr;
        if (__mvReadQT(storage, nullptr, &movie) != 0) {
            int error = mvGetErrno();
            EXPECT_EQ(storage->_refCount, 1) << "a failed read keeps the caller's storage";
            __mvS_Destroy(storage);
            __mvSetErrno(error);
            return nullptr;
        }
        _read.push_back(movie);
        return movie;
    }

    //! Reads `bytes` laid into a new file.
    MVmovie* readBytes(const Bytes& bytes) { return read(file(bytes)); }

    //! The error of reading `bytes`, 0 when it reads.
    int readError(const Bytes& bytes)
    {
        mvClearErrno();
        return readBytes(bytes) ? 0 : mvGetErrno();
    }

    std::string file(const Bytes& bytes, const std::string& name = "")
    {
        std::string path = temp.file(name.empty() ? "made" + std::to_string(++_made) + ".mov" : name);
        writeBytes(path, bytes);
        return path;
    }

    static MVtrack* track(MVmovie* movie, int index)
    {
        MVtrack* t = nullptr;
        EXPECT_EQ(__mvMV_FindTrackByIndex(movie, index, &t), 0);
        return t;
    }

    static Bytes frames(MVtrack* t, int first, int count, int bytesEach)
    {
        Bytes out(size_t(count) * size_t(bytesEach));
        EXPECT_EQ(__mvT_ReadFrames(t, first, count, uint32_t(out.size()), out.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        return out;
    }

    //! The data-parameter entry `index` of a track's directory.
    static DMparams* entry(MVtrack* t, int index = 0)
    {
        return __mvDL_GetDataParamsByIndex(__mvT_DirList(t), index);
    }

    void TearDown() override
    {
        for (MVmovie* m : _read) {
            __mvMV_SetReadOnly(m);
            __mvMV_Destroy(m);
        }
        MovieFixture::TearDown();
    }

    std::vector<MVmovie*> _read;
    int _made = 0;
};

#endif
