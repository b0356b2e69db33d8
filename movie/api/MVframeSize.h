// Bytes of one decoded frame of a track, as the frame calls move them.
#ifndef MOVIE_API_MVFRAMESIZE_H
#define MOVIE_API_MVFRAMESIZE_H

#include <cstdint>

#include "movie/api/MVtypes.h"

struct MVtrack;

//! The image or audio frame size of the track's parameters; 0 for another
//! medium.
int32_t __mvFrameSize(MVtrack* track);
//! An image frame's audio: where it starts and how many frames run
//! up to the next image frame's; the second mapping's status.
int __mvAudioForImageFrame(MVid image, MVid audio, int frame, int* first, int* count);

#endif
