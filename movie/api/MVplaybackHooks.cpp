// Playback's part in ending a movie. Nothing plays yet, so no movie has a
// playback instance to close.
#include "movie/internal/MVplaybackHooks.h"

int __mvPB_CloseHackForPublicAPI(MVmovie*)
{
    return 0;
}
