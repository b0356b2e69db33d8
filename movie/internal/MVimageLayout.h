// Pixel layouts of image frames and the conversions between them: packings
// (1001 X,B,G,R; 2002 R,G,B,X; 1090 X,R,G,B; 1091 16-bit 5:5:5 big-endian;
// 1005 grey), row orders (1101 bottom row first, 1100 top row first),
// stacked fields (1 first field on even rows, 2 on odd rows), and the
// nearest-neighbour resize. Plain computation on the caller's memory.
#ifndef MOVIE_INTERNAL_MVIMAGELAYOUT_H
#define MOVIE_INTERNAL_MVIMAGELAYOUT_H

#include "platform/mediaparams/MediaParams.h"

//! 1 when width, height, packing, orientation and interlacing are equal.
int __mvIT_SameImageLayout(const DMparams* a, const DMparams* b);

//! One frame of layout `from` at `source` into layout `to` at
//! `destination` (which holds dmImageFrameSize(to) bytes); an absent
//! interlacing in `to` counts as 0. The source is left as it was. 0, or -1
//! with 2028 for a packing pair without a converter, a frame without a
//! size, or a change a 16-bit or grey frame cannot take (resizing or
//! interlacing within those packings), 2004.
int __mvIT_ConvertFrame(const void* source, void* destination, const DMparams* from,
                        const DMparams* to);

//! Converts `width` x `height` pixels between two packings; false (nothing
//! written) for a pair without a converter.
bool __mvIT_ConvertPixels(int width, int height, int fromPacking, const void* from, int toPacking,
                          void* to);
//! 1 when a converter exists from one packing to the other.
int __mvIT_CanConvertPacking(int fromPacking, int toPacking);

//! Stacks the fields of a 32-bit frame: field row k is frame row
//! 2k + odd (first field) and 2k + 1 - odd (second); `odd` is 0 for
//! interlacing 1, 1 for 2. With an odd height the last row is not moved.
void __mvIT_FrameToFields(const void* from, void* to, int width, int height, int odd);
//! The reverse of __mvIT_FrameToFields.
void __mvIT_FieldsToFrame(const void* from, void* to, int width, int height, int odd);

//! Swaps row r with row height - 1 - r, in place: 32-bit and 16-bit pixels.
void __mvIT_FlipRows32(void* buffer, int width, int height);
void __mvIT_FlipRows16(void* buffer, int width, int height);

//! Nearest-neighbour resize of 32-bit pixels; source column and row
//! sw x ((x + 0.5) / dw) truncated, in single precision. The column table
//! is kept per thread for the last width pair.
void fastzoom(const void* source, void* destination, int sourceWidth, int sourceHeight,
              int destinationWidth, int destinationHeight);

#endif
