// The sample-level steps under __mvAT_ConvertFrames.
#ifndef MOVIE_MEDIA_MVSAMPLECONVERT_H
#define MOVIE_MEDIA_MVSAMPLECONVERT_H

#include "platform/mediaparams/MediaParams.h"

//! `outFrames` frames of format `to` from `inFrames` of format `from`:
//! directly, or stepped through the input at `ratio` (input rate over
//! output rate). 0, or -1 with 2051 outside formats 401 and 402, widths 8
//! and 16, channel counts 1, 2 and 4.
int __mvAT_ConvertSamples(const void* source, void* output, double ratio, int inFrames,
                          int outFrames, const DMparams* from, const DMparams* to, int stepped);
//! Copy (direction 0, no mix), reversed copy, saturating add or reversed
//! saturating add of `frames` frames of one format. 0, or -1 with 2051.
int __mvAT_MixIntoBuffer(const void* source, void* output, int frames, const DMparams* params,
                         int direction, int mix);

#endif
