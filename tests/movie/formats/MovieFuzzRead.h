// What the fuzz targets of the movie readers share: the input opened as a
// movie on a memory storage by the reader under test, and each opened
// track's first frames read back (or refused). Readers must answer an error
// for any bytes, never crash or read outside the input.
#ifndef TESTS_MOVIE_FORMATS_MOVIEFUZZREAD_H
#define TESTS_MOVIE_FORMATS_MOVIEFUZZREAD_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace moviefuzz {

//! Reads frames 0 to 3 and frame 2 of track; frames larger than
//! largestFrame bytes are left unread, as the input may claim any size.
inline void readSomeFrames(MVtrack* track, int64_t largestFrame = 1 << 20)
{
    DMparams* p = __mvT_GetParams(track);
    int64_t frameBytes = __mvT_GetMedium(track) == DM_IMAGE ? dmImageFrameSize(p)
                                                             : dmAudioFrameSize(p);
    if (frameBytes <= 0 || frameBytes > largestFrame) return;
    std::vector<unsigned char> frame(size_t(frameBytes) * 4);
    __mvT_ReadFrames(track, 0, 4, uint32_t(frame.size()), frame.data());
    __mvT_ReadFrames(track, 2, 1, uint32_t(frame.size()), frame.data());
}

//! Opens data through read(storage, &movie) (0 on success) and, when it
//! opens, reads some frames of every track and hands the movie to
//! thenDo(movie) before destroying it. Inputs over 1 MiB are skipped.
template <class Read, class Then>
int readMovie(const uint8_t* data, size_t size, Read read, Then thenDo)
{
    if (size > (1u << 20)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(bytes.data(), uint32_t(bytes.size()), &storage) != 0) return 0;
    MVmovie* movie = nullptr;
    if (read(storage, &movie) != 0) {
        __mvS_Destroy(storage);
        return 0;
    }
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        if (__mvMV_FindTrackByIndex(movie, i, &track) == 0) readSomeFrames(track);
    }
    thenDo(movie);
    __mvMV_Destroy(movie);
    return 0;
}

}  // namespace moviefuzz

#endif
