// Placeholders while the media are written: every call refuses (2051).
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"

namespace {
// Sets the error as well as answering -1, so callers can tell an unsupported call from other
// failures. Arguments are not looked at, and output pointers are left unwritten.
int refuse()
{
    __mvSetErrno(MV_UNSUPPORTED);
    return -1;
}
}  // namespace


int __mvAT_Create(DMparams*, DMparams*, MVtrack*) { return refuse(); }
int __mvAT_SetParams(MVtrack*, DMparams*, DMparams*) { return refuse(); }
// Answers 0 and leaves the error untouched, unlike the calls that go through refuse().
int __mvAT_CheckRateParam(MVtrack*, DMparams*) { return 0; }
int __mvAT_IsMPEG1(const MVtrack*) { return 0; }
// This and the next function answer -1 without setting an error, so a caller must not read the
// error value as the reason.
int __mvAT_GetFrameSize(const MVtrack*) { return -1; }
int64_t __mvAT_FrameNumToDirTime(MVtrack*, int) { return -1; }
int __mvAT_Read2scompAudio(MVtrack*, int, int, uint32_t, void*) { return refuse(); }
int __mvAT_Read2scompAudioPlay(MVtrack*, int, int, uint32_t, void*, int*, void*) { return refuse(); }
int __mvAT_RenderToAudioBuffer(MVtrack*, int64_t, int64_t, int32_t, int, uint32_t, uint32_t*,
                               int*, void*, DMparams*, int)
{
    return refuse();
}
// The caller's capacity and pointer stay as they were; no buffer is made.
int __mvAT_EnsureBuffer(uint32_t*, uint32_t, void**) { return refuse(); }
int __mvAT_ConvertFrames(const void*, void*, uint32_t, uint32_t, uint32_t, uint32_t*, int,
                         const DMparams*, const DMparams*, int, float, void**, void**,
                         uint32_t*, uint32_t*)
{
    return refuse();
}
int __mvAT_ScaleBuffer(void*, int, const DMparams*, float) { return refuse(); }
int __mvAT_FillSilentFrames(MVtrack*, int64_t, int32_t, void*, uint32_t, uint32_t*, int*,
                            const DMparams*, int)
{
    return refuse();
}
// Gives 0 for every pair of lists without comparing them.
int __mvAT_CompareParams(const DMparams*, const DMparams*) { return 0; }
int __mvAT_FlipSampleSigns(void*, int, int, int) { return refuse(); }
