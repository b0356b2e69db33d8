// The stand-in toolkit's files: media objects kept in memory, read from and
// written to a small big-endian container of its own (not OMF Interchange).
#ifndef PLATFORM_OMFI_OMFSTANDINFILE_H
#define PLATFORM_OMFI_OMFSTANDINFILE_H

#include <string>
#include <vector>

#include "platform/omfi/OmfInterface.h"

struct OMFsession {
    int32_t error = 0;
    std::string text;
};

struct OmfMedia {
    int32_t kind = OMF_MEDIA_NONE;
    OMFmediaDesc desc{};
    unsigned char luminance[64] = {};
    unsigned char chrominance[64] = {};
    OMFaudioInfo audio{};
    std::vector<std::vector<unsigned char>> samples;
    std::vector<int64_t> offsets;  //!< refreshed when asked for
};

struct OMFfile {
    OMFsession* session = nullptr;
    std::string name;
    bool writing = false;
    std::vector<OmfMedia> media;
    int32_t readSample = 0;   //!< 1-based
    int32_t writeSample = 0;  //!< 0-based
};

//! Reads a container; false when it is not one or is damaged.
bool omfStandInLoad(const std::string& name, std::vector<OmfMedia>& media);
//! Writes a container; false when the file cannot be written.
bool omfStandInSave(const std::string& name, const std::vector<OmfMedia>& media);

#endif
