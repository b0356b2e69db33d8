// The MPEG-1 media's creators until the MPEG-1 reader is part of the
// library: a format-6 movie gets no tracks (2027).
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"

int __mvIT_MPEG1_Create(DMparams*, DMparams*, MVtrack*)
{
    __mvSetErrno(MV_MPEG1_UNSUPPORTED);
    return -1;
}

int __mvAT_MPEG1_Create(DMparams*, DMparams*, MVtrack*)
{
    __mvSetErrno(MV_MPEG1_UNSUPPORTED);
    return -1;
}
