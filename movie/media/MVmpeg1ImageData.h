// The MPEG-1 image medium's record of one track: the image medium's record
// first (so the image track's queries read it), then what decoding the
// stream keeps.
#ifndef MOVIE_MEDIA_MVMPEG1IMAGEDATA_H
#define MOVIE_MEDIA_MVMPEG1IMAGEDATA_H

#include <cstdint>

#include "movie/media/MVimageTrackData.h"

struct MVmpeg1ImageData {
    MVimageTrackData _image;  //!< file format, codec, frame size, work buffer, layout
    int32_t _frameBudget;     //!< ms: the decode-time unit of the skip rule
    int64_t _streamSize;
    int32_t _header;          //!< 1 once the stream header was read
    int32_t _lastDecoded;     //!< the frame in _decode; -1 none
    MVgrowBuffer _decode;     //!< the last decoded frame, packing 1001
};

//! What one decode run ended with.
struct MVmpeg1Decoded {
    int type = 0;
    int end = 0;
    int extent = 0;
};

MVmpeg1ImageData* __mvIT_MPEG1_Data(const MVtrack* track);
//! Decodes frame `frame` in `mode` into `destination`, feeding the decoder
//! the bytes it names. 0, or -1 with the codec layer's error.
int __mvIT_MPEG1_DecodeFrame(MVtrack* track, int frame, int mode, void* destination,
                             MVmpeg1Decoded* out);
//! Raises "SCANNED_LENGTH" to `frames`; sets "TRACK_LENGTH". 0, or -1 with 2004.
int __mvIT_MPEG1_SetScannedLength(MVtrack* track, int frames);
int __mvIT_MPEG1_SetTrackLength(MVtrack* track, int frames);
//! The slots that decode.
int __mvIT_MPEG1_ReadFrames(MVtrack* track, int first, int count, uint32_t bufferSize,
                            void* buffer);
int __mvIT_MPEG1_RenderToGL(MVtrack* track, int64_t time, int32_t scale);
int __mvIT_MPEG1_RenderToGLPlay(MVtrack* track, int64_t time, int32_t scale);

//! The frame to show during playback, decoded into the decode buffer: the
//! exact frame when not playing or playing every frame; in reverse the
//! nearest I picture before `frame`; forward, the first frame from `frame`
//! on whose decode-time estimate fits its share of frame budgets, never
//! going back. `end` becomes 1 at the stream's end. 0 or -1.
int __mvIT_MPEG1_ReadPlayFrame(MVtrack* track, int frame, int* end, bool playing,
                               bool everyFrame, double speed);

#endif
