// Fuzz target of the AVI reader with the library's own media: any bytes
// open as a movie or fail with an error; an opened movie's frames and
// samples read back or fail.
#include "movie/internal/MVavi.h"
#include "tests/movie/formats/MovieFuzzRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return moviefuzz::readMovie(
        data, size, [](MVstorage* storage, MVmovie** movie) { return __mvReadAvi(storage, movie); },
        [](MVmovie*) {});
}
