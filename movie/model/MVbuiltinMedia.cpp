// What the track layer calls of the built-in image and audio media.
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVtrack.h"
#include "platform/mediaparams/ImageParams.h"

void __mvT_InitMediaHandlers(void)
{
    __mvT_PushMediaHandler(DM_IMAGE, __mvIT_Create);
    __mvT_PushMediaHandler(DM_AUDIO, __mvAT_Create);
}

int __mvT_CheckDataParams(MVtrack* track, DMparams* params)
{
    if (track->_medium != DM_AUDIO) return 0;
    return __mvAT_CheckRateParam(track, params);
}
