// The MPEG-1 audio medium's creator until it is part of the library: a
// format-6 movie gets no audio track (2027).
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVerrno.h"

int __mvAT_MPEG1_Create(DMparams*, DMparams*, MVtrack*)
{
    __mvSetErrno(MV_MPEG1_UNSUPPORTED);
    return -1;
}
