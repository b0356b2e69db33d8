// Without the toolkit binding a new track of an OMF Interchange movie has
// nothing to describe: accepted, nothing done.
#include "movie/internal/MVomfi.h"

int __mvOMFI_CreateTrack(MVstorage*, const char*, int, int, int, float, float, float, int, int, int,
                         int, int)
{
    return 0;
}
