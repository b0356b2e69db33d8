// The binding of one OMF Interchange file to the toolkit plug-in: the
// plug-in's entry points, its session and file, and the state the reader
// and writer keep between frames.
#ifndef MOVIE_FORMATS_OMFI_MVOMFTOOLKIT_H
#define MOVIE_FORMATS_OMFI_MVOMFTOOLKIT_H

#include <string>
#include <vector>

#include "platform/omfi/OmfInterface.h"

//! The 24 entry points, resolved by name in this order.
struct MVomfEntries {
    omfmGetNumMediaObjects_f omfmGetNumMediaObjects;
    omfiGetErrorCode_f omfiGetErrorCode;
    omfiGetErrorString_f omfiGetErrorString;
    omfmGetNthMediaDesc_f omfmGetNthMediaDesc;
    omfmSetMediaDesc_f omfmSetMediaDesc;
    omfmSoftwareCodec_f omfmSoftwareCodec;
    omfmGetNumSamples_f omfmGetNumSamples;
    omfGetAudioInfoStruct_f omfGetAudioInfoStruct;
    omfGetVideoInfoStruct_f omfGetVideoInfoStruct;
    omfmGetJPEGComprTables_f omfmGetJPEGComprTables;
    omfmTIFFSetFrameNumber_f omfmTIFFSetFrameNumber;
    omfmReadSamples_f omfmReadSamples;
    omfmWriteSamples_f omfmWriteSamples;
    OMGetTIFFData_f OMGetTIFFData;
    omfmAudioSetSampleNumber_f omfmAudioSetSampleNumber;
    omfiBeginSession_f omfiBeginSession;
    omfiEndSession_f omfiEndSession;
    omfiOpenFile_f omfiOpenFile;
    omfiCreateFile_f omfiCreateFile;
    omfmCleanup_f omfmCleanup;
    omfiCloseFile_f omfiCloseFile;
    OMExactEditRateFromFloat_f OMExactEditRateFromFloat;
    omfmSetJPEGComprTables_f omfmSetJPEGComprTables;
    OMPutTIFDJPEGTableID_f OMPutTIFDJPEGTableID;
};

constexpr int kOmfHeaderRoom = 2048;

struct MVomfToolkit {
    void* plugin = nullptr;
    std::string pluginPath;
    OMFsession* session = nullptr;
    OMFfile* file = nullptr;
    std::string fileName;
    int mode = 0;        //!< 0 read, 2 written
    int videoMedia = 0;  //!< 1-based
    int audioMedia = 0;
    OMFmediaDesc desc{};
    unsigned char header[kOmfHeaderRoom];  //!< the reading header of videoMedia
    int headerLength = 0;
    std::vector<std::vector<unsigned char>> headers;  //!< reading headers by media number
    bool tablesKept = false;  //!< the first written frame's tables are below
    unsigned char luminance[64];
    unsigned char chrominance[64];
    MVomfEntries api{};
};

//! A read track's directory offsets carry its media number above the
//! sample number, so tracks of one file each read their own media.
constexpr int kOmfMediaShift = 24;
constexpr int32_t kOmfMostSamples = 1 << kOmfMediaShift;
constexpr int32_t kOmfMostMedia = 127;

//! Sets error `code` with `text` in the detail; -1.
int __mvOMFI_SetError(int code, const char* text);
//! -1 with the toolkit's text when its last call failed, else 0.
int __mvOMFI_Check(MVomfToolkit* toolkit);
//! Releases the file and the session and frees the binding; the session's
//! end.
int __mvOMFI_Destroy(MVomfToolkit* toolkit);

#endif
