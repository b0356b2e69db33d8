// Fuzz target of the QuickTime reader with the library's own media: any
// bytes open as a movie or fail with an error; an opened movie's frames
// and samples read back or fail, and its movie atom writes again.
#include "movie/internal/MVformats.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVtrackEdits.h"
#include "tests/movie/formats/MovieFuzzRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return moviefuzz::readMovie(
        data, size,
        [](MVstorage* storage, MVmovie** movie) { return __mvReadQT(storage, nullptr, movie); },
        [](MVmovie* movie) {
            MVstorage* sink = nullptr;
            if (__mvS_CreateWithDummy(&sink) == 0) {
                __mvWriteRSFork(movie, sink);
                __mvS_Destroy(sink);
            }
            // Nothing of the input is written back.
            __mvMV_SetReadOnly(movie);
        });
}
