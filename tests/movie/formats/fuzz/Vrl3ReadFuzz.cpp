// Fuzz target of the version-3 reader with the library's own media and
// codecs: any bytes open as a movie or fail with an error, and an opened
// movie's frames and samples read back or fail.
#include "movie/internal/MVmaker3.h"
#include "tests/movie/formats/MovieFuzzRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return moviefuzz::readMovie(
        data, size, [](MVstorage* storage, MVmovie** movie) { return __mvReadVrl3(storage, movie); },
        // Nothing of the input is written back.
        [](MVmovie* movie) { __mvMV_SetReadOnly(movie); });
}
