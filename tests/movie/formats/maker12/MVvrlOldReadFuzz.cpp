// Fuzz target of the version-1 and version-2 reader with the library's own
// media: any bytes open as a movie or fail with an error, and an opened
// movie's frames and samples read back or fail.
#include "movie/internal/MVmakerOld.h"
#include "tests/movie/formats/MovieFuzzRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int version1 = size > 5 && data[5] == 1;
    return moviefuzz::readMovie(
        data, size,
        [version1](MVstorage* storage, MVmovie** movie) {
            return __mvReadVrlOld(storage, version1, movie);
        },
        // Nothing of the input is written back.
        [](MVmovie* movie) { __mvMV_SetReadOnly(movie); });
}
