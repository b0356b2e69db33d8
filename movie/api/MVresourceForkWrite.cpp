// Writing a movie into a resource fork: needs the QuickTime writer, which
// this library does not have yet.
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"

int __mvWriteRSFork(MVmovie*, MVstorage*)
{
    __mvSetErrno(MV_UNSUPPORTED);
    return -1;
}
