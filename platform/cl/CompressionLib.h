// The compression library: image coding schemes reached by name and number,
// opened as compressors and decompressors that take integer parameters.
// Every call answers a negative number on failure (a null handle for
// clCreateBuf) after passing the reason to the calling thread's error
// handler.
#ifndef PLATFORM_CL_COMPRESSIONLIB_H
#define PLATFORM_CL_COMPRESSIONLIB_H

#include <cstdint>

class ClCodec;
class ClRingBuffer;

//! An open compressor, decompressor or demultiplexer.
typedef ClCodec* CLhandle;
//! A decompressor's input ring buffer.
typedef ClRingBuffer* CLbufferHdl;

//! Receives every failure: the handle it happened on (may be null), one of
//! CLerror and a printf-style text with its arguments.
typedef void (*CLerrorHandler)(CLhandle handle, int code, const char* format, ...);

//! Scheme classes.
enum CLschemeclass { CL_CLASS_AUDIO = 0, CL_CLASS_VIDEO = 1 };

//! Scheme numbers fixed by the library's callers.
enum CLschemenumber {
    CL_SCHEME_MPEG1_AUDIO = 5,
    CL_SCHEME_DEMUX = 16384,
    CL_SCHEME_JPEG = 32770,
    CL_SCHEME_MPEG1_VIDEO = 32771,
};

//! Parameter numbers shared by every image scheme.
enum CLparam {
    CL_PARAM_WIDTH = 0,              //!< pixels
    CL_PARAM_HEIGHT = 1,             //!< rows of one image (one field when interlaced)
    CL_PARAM_FORMAT = 2,             //!< CLformat of uncompressed frames
    CL_PARAM_BITS = 5,               //!< bits per component
    CL_PARAM_FRAME_RATE = 6,         //!< frames per second
    CL_PARAM_BUFFER_SIZE = 10,       //!< bytes a compressed frame may take
    CL_PARAM_FRAME_TYPE = 13,        //!< CLframetype of the next compressed frame
    CL_PARAM_ORIENTATION = 16,       //!< 1: the bottom row comes first in memory
    CL_PARAM_FRAME_COUNT = 17,       //!< frames found so far (stream decoders)
    CL_PARAM_BITRATE = 28,           //!< bits per second
    CL_PARAM_SPATIAL_QUALITY = 29,   //!< 0 to 100
    CL_PARAM_TEMPORAL_QUALITY = 30,  //!< 0 to 100
    CL_PARAM_KEY_DISTANCE = 31,      //!< difference frames between key frames
};

//! Parameters of one scheme have the top bit set.
constexpr int CL_PARAM_JPEG_QUALITY = int(0x80000000u);  //!< "JPEG": 1 to 100
//! "Apple Animation": bits per pixel of the coded data (16, 24 or 32;
//! decoding also 1 to 8), known by the name CL_NAME_ANIMATION_DEPTH.
//! Parameters known by name are numbered from 0x1000, so that a number
//! never reads as a failure.
constexpr int CL_PARAM_ANIMATION_DEPTH = 0x1001;
#define CL_NAME_ANIMATION_DEPTH "MV_IMAGE_CSIZE"

//! Parameters of the MPEG-1 stream schemes (demultiplexer, video and audio
//! decoders). Values marked float carry the bits of a 32-bit float.
constexpr int CL_PARAM_MPEG_CHANNELS = 4;       //!< audio: channels
constexpr int CL_PARAM_MPEG_SAMPLE_WIDTH = 5;   //!< audio: bits per sample
constexpr int CL_PARAM_MPEG_RATE = 6;           //!< float: frames or samples per second
constexpr int CL_PARAM_MPEG_PIXEL_ASPECT = 27;  //!< float: pixel width over height
constexpr int CL_PARAM_MPEG_END = int(0x80000000u);          //!< 1 once the stream ended
constexpr int CL_PARAM_MPEG_STREAM_KIND = int(0x80000001u);  //!< 0 audio, 1 video, 2 both
constexpr int CL_PARAM_MPEG_FIRST_FRAME = int(0x80000002u);  //!< the frame to decode
constexpr int CL_PARAM_MPEG_LAST_FRAME = int(0x80000003u);   //!< audio: end of the run
constexpr int CL_PARAM_MPEG_OFFSET = int(0x80000005u);       //!< file offset wanted next
constexpr int CL_PARAM_MPEG_WANTED = int(0x80000006u);       //!< bytes wanted next
constexpr int CL_PARAM_MPEG_DONE = int(0x80000007u);         //!< 1 once the run is complete
//! Demultiplexer: audio streams found; audio decoder: the bandwidth code.
constexpr int CL_PARAM_MPEG_AUDIO_STREAMS = int(0x80000018u);
constexpr int CL_PARAM_MPEG_BANDWIDTH = int(0x80000018u);
constexpr int CL_PARAM_MPEG_VIDEO_STREAMS = int(0x80000019u);
constexpr int CL_PARAM_MPEG_MODE = int(0x8000001bu);      //!< 0 exact, 1 scan, 2 query, 3 index
constexpr int CL_PARAM_MPEG_ESTIMATE = int(0x8000001cu);  //!< ms to reach the frame
//! CL_PARAM_MPEG_MODE values of the video decoder that have a name here.
constexpr int CL_MPEG_MODE_QUERY = 2;
constexpr int CL_MPEG_MODE_INDEX = 3;  //!< pictures are indexed, none decoded
//! CL_PARAM_MPEG_BANDWIDTH codes of the audio decoder beyond the heard ones
//! (0 to 2): frames decoded without output, and frames only indexed.
constexpr int CL_MPEG_BANDWIDTH_SILENT = 3;
constexpr int CL_MPEG_BANDWIDTH_INDEX = 4;
//! Bytes of stream start the MPEG-1 schemes read as their header.
constexpr int CL_MPEG_HEADER_SIZE = 1 << 20;

//! CL_PARAM_FORMAT values.
enum CLformat {
    CL_FORMAT_XBGR = 1,  //!< 32-bit pixels: bytes X, B, G, R
    CL_FORMAT_GREY = 4,  //!< 8-bit grey
};

//! CL_PARAM_FRAME_TYPE values.
enum CLframetype { CL_FRAME_KEY = 1, CL_FRAME_DIFFERENCE = 2 };

//! Codes passed to the error handler.
enum CLerror {
    CL_ERROR_BAD_HANDLE = 1,
    CL_ERROR_BAD_SCHEME = 2,
    CL_ERROR_BAD_PARAM = 3,
    CL_ERROR_NO_MEMORY = 4,
    CL_ERROR_BAD_DATA = 5,
    CL_ERROR_BUFFER_TOO_SMALL = 6,
    CL_ERROR_UNSUPPORTED = 7,
    CL_ERROR_CODEC = 8,
};

//! Installs the calling thread's handler (null: failures are not reported);
//! answers the one it replaces.
CLerrorHandler clSetErrorHandler(CLerrorHandler handler);

//! The number of the scheme of `name` in `schemeClass`, or -1.
int clQuerySchemeFromName(int schemeClass, const char* name);

int clOpenCompressor(int scheme, CLhandle* handle);
int clOpenDecompressor(int scheme, CLhandle* handle);
int clCloseCompressor(CLhandle handle);
int clCloseDecompressor(CLhandle handle);
//! A stream demultiplexer of `scheme` (CL_SCHEME_DEMUX).
int clOpenDemux(int scheme, CLhandle* handle);
int clCloseDemux(CLhandle handle);

//! `pairs` holds parameter, value pairs; `words` counts both.
int clSetParams(CLhandle handle, int* pairs, int words);
//! Fills the value of every pair.
int clGetParams(CLhandle handle, int* pairs, int words);
int clSetParam(CLhandle handle, int param, int value);
//! The value; failure answers -1 as well.
int clGetParam(CLhandle handle, int param);
//! The number of a parameter of the handle's scheme known by name.
int clGetParamID(CLhandle handle, const char* name);

//! Compresses `frames` images (2: the two fields of an interlaced frame,
//! one after the other) into at most CL_PARAM_BUFFER_SIZE bytes.
int clCompress(CLhandle handle, int frames, const void* source, int* compressedSize,
               void* destination);
//! Decompresses `frames` images into `destination`, which holds exactly
//! their uncompressed size; nothing is written beyond it.
int clDecompress(CLhandle handle, int frames, int compressedSize, const void* source,
                 void* destination);

//! Bytes of stream start clReadHeader needs for `scheme`.
int clQueryMaxHeaderSize(int scheme);
int clReadHeader(CLhandle handle, int size, const void* bytes);

//! A ring buffer of `size` bytes feeding the decompressor (`kind` 2 input,
//! `blocking` 1); its memory through `memory`.
CLbufferHdl clCreateBuf(CLhandle handle, int kind, int blocking, int size, void** memory);
//! Free bytes at the write position before the ring wraps; where they
//! start through `freeData`, the free bytes after the wrap through `wrap`.
int clQueryFree(CLbufferHdl buffer, int wanted, void** freeData, int* wrap);
//! Records `bytes` written at the free position (continuing at the ring's
//! start past the wrap).
int clUpdateHead(CLbufferHdl buffer, int bytes);

#endif
