// The image medium's record of one track and what its files share.
#ifndef MOVIE_MEDIA_MVIMAGETRACKDATA_H
#define MOVIE_MEDIA_MVIMAGETRACKDATA_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVcodec;
struct MVtrack;

//! A buffer that grows to the largest size asked and never keeps contents.
struct MVgrowBuffer {
    uint32_t _capacity;
    unsigned char* _data;
};

struct MVimageTrackData {
    int32_t _fileFormat;  //!< the movie's "FILE_FORMAT" at creation
    MVcodec* _codec;      //!< null for "Uncompressed Video"
    int32_t _frameSize;   //!< width x height x 4 of the track's settings
    //! Compressed bytes read for decoding, compression output, converted
    //! uncompressed frames.
    MVgrowBuffer _work;
    int32_t _lastDataIndex;  //!< the chunk whose bytes `_work` holds; -1 none
    int32_t _lastDataSize;
    int32_t _packing;
    MVgrowBuffer _frame;    //!< the prepared frame, packing 1001
    int64_t _preparedTime;  //!< -1 when nothing is prepared
    int32_t _preparedScale;
    int32_t _preparedOrientation;
    int32_t _interlacing;
    MVgrowBuffer _read;  //!< a raw frame before conversion
    int32_t _orientation;
    int32_t _codecEntry;  //!< data-parameter entry the codec was made for
};

//! The track's record.
MVimageTrackData* __mvIT_Data(const MVtrack* track);
//! Grows `buffer` to `size` bytes (contents not kept). 0, or -1 with 2004
//! and an empty buffer.
int __mvIT_GrowBuffer(uint32_t size, MVgrowBuffer* buffer);
//! The keys a new track needs; absent qualities get their defaults. 2019.
int __mvIT_CheckRequiredParams(DMparams* params);
//! The image keys of `from` into `to`. 0, or -1 with 2004.
int __mvIT_CopyImageParams(const DMparams* from, DMparams* to);
//! Width x height x 4 of a list.
int32_t __mvIT_RGBXFrameSize(DMparams* params);
//! Makes the codec object for `params` (none for "Uncompressed Video"); the
//! work buffer's bytes are forgotten. The work buffer grows only when a
//! frame is decoded, converted or compressed, to what that one needs.
int __mvIT_InitCodec(MVtrack* track, DMparams* params);
//! Remakes the codec when entry `entry` differs from the codec's in width,
//! height or compression; the codec entry becomes `entry`.
int __mvIT_SelectCodecEntry(MVtrack* track, int entry);
//! 1 for the four schemes that decode to packing 1001 bottom row first.
bool __mvIT_IsQuickTimeCodec(const char* compression);
//! Packing and orientation of an entry, kept while it describes decoded
//! frames.
struct MVsavedLayout {
    int32_t _packing;
    int32_t _orientation;
};
//! Writes into the entry the layout its scheme's decoder produces (packing
//! 1001, and bottom row first for the four schemes); the entry's own
//! layout comes back with __mvIT_RestoreDecodedLayout.
MVsavedLayout __mvIT_SetDecodedLayout(DMparams* params);
void __mvIT_RestoreDecodedLayout(DMparams* params, const MVsavedLayout& saved);
//! Decodes chunk `index` into `buffer` (2044 when under the entry's frame).
int __mvIT_ReadDataIndex(MVtrack* track, int index, uint32_t bufferSize, void* buffer);

#endif
