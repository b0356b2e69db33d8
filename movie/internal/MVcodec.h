// A track's codec object: one coding scheme of the compression library
// opened for the track's frame geometry, or the library's own "8RGB"
// packing. A decompressor always; a compressor too for a writable movie
// (not for MPEG-1 streams, which drive the decompressor's input ring).
// Library failures are error 2022 with the library's words as detail.
#ifndef MOVIE_INTERNAL_MVCODEC_H
#define MOVIE_INTERNAL_MVCODEC_H

#include <cstdint>
#include <string>

#include "platform/cl/CompressionLib.h"

struct MVmovie;

//! Codec kinds.
enum MVcodecKind { MV_CODEC_LIBRARY = 6, MV_CODEC_8RGB = 9 };

struct MVcodec {
    int32_t _width;       //!< pixels
    int32_t _height;      //!< rows of the whole frame
    int32_t _frameBytes;  //!< width x height x 4
    int32_t _packing;
    int32_t _kind;  //!< MVcodecKind
    std::string _name;
    int32_t _scheme;  //!< the library's number of the scheme
    int32_t _colourSize;
    int32_t _readOnly;  //!< the movie's, at creation
    float _spatialQuality;
    float _temporalQuality;
    float _rate;
    int32_t _bitrate;
    int32_t _interlacing;
    int32_t _orientation;
    int32_t _keyCountdown;  //!< difference frames left before the next key frame
    int32_t _keyDistance;
    int32_t _mpeg;      //!< 1 for "MPEG-1 Video" and "MPEG-1 Audio"
    CLbufferHdl _ring;  //!< the MPEG-1 decoder's input ring
    void* _ringMemory;
    CLhandle _compressor;  //!< null while not open
    CLhandle _decompressor;
    //! A blank frame is still to go through both objects: done before the
    //! first frame either codes, not when the codec is made from a header.
    bool _primePending = false;
};

//! The compression library's error handler of the codec layer: the text
//! becomes the library error detail.
void __mvCD_ErrorHandler(CLhandle handle, int code, const char* format, ...);

//! Makes the codec object of scheme `name` (a null movie counts as
//! writable). 0, or -1 (2022 with "Unsupported compression scheme: %s\n"
//! for an unknown name, or the library's words; 2004).
int __mvCD_Create(MVmovie* movie, const char* name, int width, int height, int colourSize,
                  float rate, float spatialQuality, float temporalQuality, int bitrate,
                  int keyDistance, int packing, int interlacing, int orientation, MVcodec** codec);
//! Closes the library objects and frees the codec; a failed close (2022)
//! ends it there. 0 or -1.
int __mvCD_Destroy(MVcodec* codec);
int __mvCD_SetOrientation(MVcodec* codec, int orientation);
int __mvCD_GetOrientation(const MVcodec* codec);
//! The work-buffer size compressing needs: 0 for a read-only movie's
//! library codec.
int __mvCD_BufferSize(MVcodec* codec, int* size);
//! One frame into at most `capacity` bytes; its size and whether it is a
//! key frame.
int __mvCD_Compress(MVcodec* codec, int* size, int* keyFrame, const void* source, int capacity,
                    void* destination);
//! One stored frame of `size` bytes into a frame of the codec's geometry
//! (2060 for an "8RGB" chunk under width x height bytes).
int __mvCD_Decompress(MVcodec* codec, int size, const void* source, void* destination);

// MPEG-1 stream decoding (the decompressor and its input ring).
int __mvCD_MPEG1Video_GetHeaderSize(MVcodec* codec, int* size);
int __mvCD_MPEG1Audio_GetHeaderSize(MVcodec* codec, int* size);
int __mvCD_MPEG1Video_ReadHeader(MVcodec* codec, int size, const void* header);
int __mvCD_MPEG1Audio_ReadHeader(MVcodec* codec, int size, const void* header);
int __mvCD_MPEG1Video_SetFrame(MVcodec* codec, int frame);
int __mvCD_MPEG1Audio_SetFrames(MVcodec* codec, int a, int b);
int __mvCD_MPEG1Video_SetMode(MVcodec* codec, int mode);
int __mvCD_MPEG1Audio_SetBandwidth(MVcodec* codec, int bandwidth);
//! The stream offset and byte count the decoder wants next, where to write
//! them, the ring's start and the free bytes before the wrap.
int __mvCD_MPEG1Video_QueryData(MVcodec* codec, int* offset, int* wanted, void** freeData,
                                void** ringStart, int* freeBytes);
int __mvCD_MPEG1Audio_QueryData(MVcodec* codec, int* offset, int* wanted, void** freeData,
                                void** ringStart, int* freeBytes);
int __mvCD_MPEG1Video_LoadData(MVcodec* codec, int bytes);
int __mvCD_MPEG1Audio_LoadData(MVcodec* codec, int bytes);
int __mvCD_MPEG1Video_Decompress(MVcodec* codec, void* destination, int* frameType, int* done,
                                 int* end, int* extent);
int __mvCD_MPEG1Audio_Decompress(MVcodec* codec, int frames, void* destination, int* done, int* end,
                                 int* extent);
//! Without a handler and unchecked: the decoder's answer as it is.
int __mvCD_MPEG1Video_GetTimeEstimate(MVcodec* codec);
int __mvCD_MPEG1Video_GetFrameType(MVcodec* codec);

//! The 256-entry table of X, B, G, R pixels for "8RGB" bytes (built once).
const uint32_t* __mvInit8Bit(void);

#endif
