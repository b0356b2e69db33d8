// The OMF Interchange toolkit's calls and structures as the movie library
// uses them: what a toolkit plug-in exports under the 24 names.
#ifndef PLATFORM_OMFI_OMFINTERFACE_H
#define PLATFORM_OMFI_OMFINTERFACE_H

#include <cstdint>

struct OMFsession;
struct OMFfile;

//! Kinds of media object.
enum { OMF_MEDIA_NONE = 0, OMF_MEDIA_AUDIO = 1, OMF_MEDIA_VIDEO = 2 };
//! Pixel formats, frame layouts and compressions of a video descriptor.
enum { OMF_PIXEL_OTHER = 0, OMF_PIXEL_RGB = 1, OMF_PIXEL_YUV422 = 2 };
enum { OMF_LAYOUT_FULL = 1, OMF_LAYOUT_ONE_FIELD = 2, OMF_LAYOUT_TWO_FIELDS = 3 };
enum { OMF_COMPRESSION_NONE = 0, OMF_COMPRESSION_JPEG = 1 };

struct OMFrational {
    int32_t numerator;
    int32_t denominator;
};

//! A video media object's descriptor.
struct OMFmediaDesc {
    int32_t pixelFormat;
    int32_t frameLayout;
    int16_t width;
    int16_t height;  //!< lines of one field
    OMFrational editRate;
    int16_t bitsPerPixel;
    int32_t compression;
    int32_t resolutionId;
    const char* fileName;
};

//! A video media object's information.
struct OMFvideoInfo {
    int32_t sampleSize;      //!< bytes of one uncompressed sample
    const int64_t* offsets;  //!< JPEG media: numSamples + 1 byte offsets, else null
    int32_t numSamples;
    int32_t timeScale;
    int32_t tableIdHandle;  //!< where the resolution id is stored
    int64_t endOfData;
};

struct OMFaudioInfo {
    int32_t sampleRate;
    int32_t sampleWidth;
    int32_t channels;
    int32_t numSamples;
};

using OMFtable = unsigned char[64];

extern "C" {
using omfmGetNumMediaObjects_f = int32_t (*)(OMFfile*);
using omfiGetErrorCode_f = int32_t (*)(OMFsession*);
using omfiGetErrorString_f = const char* (*)(OMFsession*, int32_t);
//! The kind of media object `n` (1-based); video fills `desc`.
using omfmGetNthMediaDesc_f = int32_t (*)(OMFfile*, int32_t n, OMFmediaDesc* desc);
//! A new media object of `kind` described by `desc`; later writes go to it.
using omfmSetMediaDesc_f = void (*)(OMFfile*, int32_t kind, const OMFmediaDesc* desc);
using omfmSoftwareCodec_f = void (*)(OMFfile*, int32_t on);
using omfmGetNumSamples_f = int32_t (*)(OMFfile*, int32_t media);
using omfGetAudioInfoStruct_f = void (*)(OMFfile*, int32_t media, OMFaudioInfo*);
using omfGetVideoInfoStruct_f = void (*)(OMFfile*, int32_t media, OMFvideoInfo*);
using omfmGetJPEGComprTables_f = void (*)(OMFfile*, int32_t media, unsigned char* luminance,
                                          unsigned char* chrominance);
//! Selects sample `frame` (1-based when reading, 0-based when writing).
using omfmTIFFSetFrameNumber_f = void (*)(OMFfile*, int32_t media, int32_t frame);
//! Reads up to `bytes` of the selected sample; the bytes read.
using omfmReadSamples_f = int32_t (*)(OMFfile*, int32_t media, int32_t bytes, void* buffer);
//! Writes `bytes` as the selected sample.
using omfmWriteSamples_f = void (*)(OMFfile*, int32_t bytes, const void* buffer);
using OMGetTIFFData_f = void* (*)(OMFfile*, int32_t media);
using omfmAudioSetSampleNumber_f = void (*)(OMFfile*, int32_t media, int32_t sample);
//! Null when no session can begin.
using omfiBeginSession_f = OMFsession* (*)();
using omfiEndSession_f = int32_t (*)(OMFsession*);
//! Null when the file cannot be opened (or made).
using omfiOpenFile_f = OMFfile* (*)(OMFsession*, const char* name);
using omfiCreateFile_f = OMFfile* (*)(OMFsession*, const char* name);
using omfmCleanup_f = void (*)(OMFfile*);
using omfiCloseFile_f = void (*)(OMFfile*);
using OMExactEditRateFromFloat_f = OMFrational (*)(double rate);
using omfmSetJPEGComprTables_f = void (*)(OMFfile*, const unsigned char* luminance,
                                          const unsigned char* chrominance);
using OMPutTIFDJPEGTableID_f = void (*)(OMFfile*, int32_t handle, int32_t id);
}

#endif
