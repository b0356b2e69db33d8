// What one read of an AVI file keeps: the headers met so far, the tracks
// made from them and the position the index's offsets count from.
#ifndef MOVIE_FORMATS_AVI_MVAVIINFO_H
#define MOVIE_FORMATS_AVI_MVAVIINFO_H

#include <cstdint>

#include "movie/formats/quicktime/MVqtReadContext.h"

struct DMparams;
struct MVmovie;
struct MVtrack;

struct MVaviMainHeader {
    uint32_t _microSecPerFrame, _maxBytesPerSec, _paddingGranularity, _flags, _totalFrames,
        _initialFrames, _streams, _suggestedBufferSize, _width, _height, _reserved[4];
};

struct MVaviStreamHeader {
    uint32_t _type, _handler, _flags;
    uint16_t _priority, _language;
    uint32_t _initialFrames, _scale, _rate, _start, _length, _suggestedBufferSize, _quality,
        _sampleSize;
};

struct MVaviBitmapHeader {
    uint32_t _size, _width, _height;
    uint16_t _planes, _bitCount;
    uint32_t _compression;  //!< the four characters in file order, first highest
    uint32_t _imageSize, _xPelsPerMeter, _yPelsPerMeter, _colorsUsed, _colorsImportant;
};

struct MVaviAudioFormat {
    uint16_t _formatTag, _channels;
    uint32_t _samplesPerSec, _avgBytesPerSec;
    uint16_t _blockAlign, _bitsPerSample;
};

struct MVaviInfo {
    MVaviMainHeader _main;
    MVaviStreamHeader _video;
    MVaviStreamHeader _audio;
    MVaviBitmapHeader _bitmap;
    MVaviAudioFormat _sound;
};

//! Four characters as a number, the first highest.
constexpr uint32_t __mvAVI_FourCC(const char (&c)[5])
{
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) |
           (uint32_t(uint8_t(c[2])) << 8) | uint32_t(uint8_t(c[3]));
}

// Little-endian primitives on the read's storage; a short read is 2003.
uint16_t __mvAVI_ReadLE16(MVqtReadContext& in);
uint32_t __mvAVI_ReadLE32(MVqtReadContext& in);
//! Four bytes in file order, the first highest.
uint32_t __mvAVI_ReadFourCC(MVqtReadContext& in);
//! The chunk id's third and fourth characters are `first` and `second`.
bool __mvAVI_IsTwoCC(uint32_t id, char first, char second);

//! Makes `*movie` from an 'avih' chunk of `size` bytes.
void __mvAVI_ReadAvih(MVqtReadContext& in, uint32_t size, MVaviInfo& info, MVmovie** movie);
//! Reads a 'strh' chunk; answers its stream type, 'vids' or 'auds'.
uint32_t __mvAVI_ReadStrh(MVqtReadContext& in, uint32_t size, MVaviInfo& info);
//! Tracks of a 'strf' chunk of `size` bytes, ready for directory entries.
MVtrack* __mvAVI_AddVideoTrack(MVqtReadContext& in, uint32_t size, MVaviInfo& info,
                               MVmovie* movie);
MVtrack* __mvAVI_AddAudioTrack(MVqtReadContext& in, uint32_t size, MVaviInfo& info,
                               MVmovie* movie);

#endif
