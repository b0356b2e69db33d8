// The image medium (200): creation and slots of an image track, storing and
// reading frames, and drawing or rendering a frame for a time. The track's
// own record, MVimageTrackData, lives in the track's media data pointer.
#ifndef MOVIE_INTERNAL_MVIMAGETRACK_H
#define MOVIE_INTERNAL_MVIMAGETRACK_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVtrack;

//! The creator of medium 200. 0, or -1 (2019 bad settings with a detail,
//! 2004, the codec layer's 2022, the format check's error).
int __mvIT_Create(DMparams* params, DMparams* returnList, MVtrack* track);
//! Range check of image settings for a file format. 0, or -1 with 2019.
int __mvIT_CheckParams(DMparams* params, int fileFormat);
//! A track that stores a frame of its own (a chunk not empty) must be able
//! to hold one in its data file of `fileBytes`: an uncompressed frame has a
//! byte at least for each pixel. 0, or -1 with 2019 naming the size.
int __mvIT_CheckFramesInFile(MVtrack* track, int64_t fileBytes);
//! The preferred time scale of a frame rate (15 -> 150, 29.97 -> 2997).
int32_t __mvIT_PreferredTimeScale(double rate);

int __mvIT_IsMPEG1(const MVtrack* track);
int __mvIT_IsQT(const MVtrack* track);
//! Width x height x 4 of the track's settings.
int32_t __mvIT_GetFrameSize(const MVtrack* track);

// Stored frames (the InsertFrames, InsertFramesAtTime, ReadFrames and
// ReadFramesAtTime slots and the public compressed-frame calls).
//! `count` frames of the track's size, packing 1001, bottom row first.
int __mvIT_InsertFrames(MVtrack* track, int first, int count, const void* frames);
//! Frames in the layout of `params`, stored for data entry `entry`.
int __mvIT_InsertFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                              const void* frames, uint32_t bytes, DMparams* params, int entry);
//! The frame covering the time, decoded into the buffer.
int __mvIT_ReadFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            uint32_t bufferSize, void* buffer, int* frames, uint32_t* bytes);
//! Appends one frame already in stored form as frame `frame`.
int __mvIT_InsertCompressedFrame(MVtrack* track, int frame, uint32_t size, const void* data,
                                 int frameType);
//! The stored bytes of the frame's chunk; 0 with nothing read in a gap.
int __mvIT_ReadCompressedFrame(MVtrack* track, int frame, uint32_t bufferSize, void* buffer);
//! Stored size of the frame's chunk, 0 when there is none.
int32_t __mvIT_CompressedFrameSize(MVtrack* track, int frame);
//! Frames `first` on, each as packing 1001, bottom row first, progressive;
//! 2044 with nothing written when the buffer cannot hold them all.
int __mvIT_ReadRGBX(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer);

// Rendering.
//! Decodes the frame at the time into the track's frame buffer (kept for
//! the next draw of the same time); its orientation through `orientation`.
int __mvIT_PrepareVideo(MVtrack* track, int64_t time, int32_t scale, int* orientation);
//! Draws the frame at the time into the current GL context (2053 outside
//! the track's data).
int __mvIT_RenderToGL(MVtrack* track, int64_t time, int32_t scale);
//! The window rectangle {x0, y0, x1, y1} the track's frame covers.
int __mvIT_GetScreenCoord(MVtrack* track, int32_t rect[4]);
//! Draws `pixels` (packing 1001, `w` x `h`, rows in `orientation`) through
//! the track's matrix into its screen rectangle. 0 or -1.
int __mvIT_DrawFrame(MVtrack* track, int w, int h, int orientation, const void* pixels);
//! The frame at the time into `buffer` in the layout of `params` (its
//! width x height frame, rows "MV_IMAGE_STRIDE" pixels longer when set);
//! outside the track's data a zero frame.
int __mvIT_RenderToImageBuffer(MVtrack* track, int64_t time, int32_t scale, void* buffer,
                               DMparams* params);
//! Frame `frame` as packing 1001, bottom row first, at the display size;
//! the track matrix and the movie rectangle are the same afterwards.
//! 2044 with nothing written for a buffer under one frame.
int __mvIT_ReadRGBXImage(MVtrack* track, int frame, uint32_t bufferSize, void* buffer);
//! 1 when the track matrix does not flip the picture.
int __mvIT_IsTrackSimple(const MVtrack* track);
//! `height` packed rows of `width` pixels into rows `extra` pixels longer.
void __mvIT_CopyRowsWithStride(const void* source, void* destination, int width, int height,
                               int bytesPerPixel, int extra);

// Left to the readers of other formats (each in a file of its own).
//! The MPEG-1 image medium's creator (format-6 movies).
int __mvIT_MPEG1_Create(DMparams* params, DMparams* returnList, MVtrack* track);

#endif
