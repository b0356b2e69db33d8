// Movies with the library's own media: image tracks of any settings, chunk
// watching and frame pictures.
#ifndef TESTS_MOVIE_MEDIA_MEDIAFIXTURE_H
#define TESTS_MOVIE_MEDIA_MEDIAFIXTURE_H

#include <string>
#include <vector>

#include "movie/media/MVchunkObserver.h"
#include "tests/movie/support/MovieFixture.h"
#include "tests/platform/cl/ClTestImages.h"

typedef std::vector<unsigned char> Bytes;

//! The chunks the media used since the last clear, in order.
inline std::vector<int>& usedChunks()
{
    static std::vector<int> used;
    return used;
}

struct MediaFixture : MovieFixture {
    void SetUp() override
    {
        MovieFixture::SetUp();
        usedChunks().clear();
        __mvMedia_SetChunkObserver(
            [](const MVtrack*, int index) { usedChunks().push_back(index); });
    }

    void TearDown() override
    {
        __mvMedia_SetChunkObserver(nullptr);
        MovieFixture::TearDown();
    }

    //! Image settings: uncompressed 1001, bottom row first, 15 frames/s.
    static void imageSettings(DMparams* p, int width, int height, const char* scheme)
    {
        dmSetImageDefaults(p, width, height, DM_PACKING_RGBX);
        dmParamsSetString(p, DM_IMAGE_COMPRESSION, scheme);
    }

    //! An image track of `scheme`, or null with the error set.
    static MVtrack* imageTrack(MVmovie* movie, int width, int height,
                               const char* scheme = DM_IMAGE_UNCOMPRESSED, int keyDistance = -1)
    {
        Params p;
        imageSettings(p, width, height, scheme);
        if (keyDistance >= 0) dmParamsSetInt(p, DM_IMAGE_KEYFRAME_DISTANCE, keyDistance);
        MVtrack* track = nullptr;
        if (__mvMV_AddTrack(movie, DM_IMAGE, p, nullptr, &track) != 0) return nullptr;
        return track;
    }

    //! `count` pictures of the track's size, one after another.
    static Bytes pictures(int width, int height, int count, int first = 0)
    {
        Bytes all;
        for (int f = first; f < first + count; ++f) {
            Bytes one = testPicture(width, height, f);
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }

    static Bytes readFrame(MVtrack* track, int frame, int bytes)
    {
        Bytes out(std::size_t(bytes), 0xEE);
        EXPECT_EQ(__mvT_ReadFrames(track, frame, 1, uint32_t(out.size()), out.data()), 0)
            << mvGetErrorStr(mvGetErrno());
        return out;
    }
};

#endif
