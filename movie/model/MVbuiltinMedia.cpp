// What the track layer calls of the built-in image and audio media. The
// media register here when they are part of the library; until then no
// medium is built in and tracks get theirs from added handlers.
#include "movie/internal/MVtrackMedia.h"

void __mvT_InitMediaHandlers(void)
{
}

int __mvT_CheckDataParams(MVtrack*, DMparams*)
{
    return 0;
}
