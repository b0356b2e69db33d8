// The audio file interface over libsndfile: identify a file on an open
// descriptor, open a handle on it, read its parameters and its frames
// converted to the virtual sample format (16-bit two's complement).
// Handles never close the descriptor they were opened on.
#ifndef PLATFORM_AUDIOFILE_AUDIOFILE_H
#define PLATFORM_AUDIOFILE_AUDIOFILE_H

#include <cstdint>

struct AFfilehandleImpl;
typedef AFfilehandleImpl* AFfilehandle;
typedef struct AFfilesetupImpl* AFfilesetup;
typedef int64_t AFframecount;

//! No file set-up: read the file as it is.
#define AF_NULL_FILESETUP (static_cast<AFfilesetup>(nullptr))

enum {
    AF_DEFAULT_TRACK = 1001,   //!< the file's one audio track
    AF_SAMPFMT_TWOSCOMP = 401, //!< two's complement samples
};

//! File types afIdentifyFD answers.
enum {
    AF_FILE_UNSUPPORTED = -2,  //!< a file type known but not readable here
    AF_FILE_UNKNOWN = -1,      //!< not an audio file
    AF_FILE_AIFF = 1,
    AF_FILE_AIFFC = 2,
    AF_FILE_WAVE = 3,
    AF_FILE_NEXTSND = 4,
    AF_FILE_OTHER = 5,         //!< another format libsndfile reads
};

//! Type of the file on fd, or AF_FILE_UNKNOWN; leaves the descriptor at offset 0.
int afIdentifyFD(int fd);
//! Opens a handle for reading ("r") on fd; null on failure.
AFfilehandle afOpenFD(int fd, const char* mode, AFfilesetup setup);
//! Closes a handle (not its descriptor); 0, or -1 for null.
int afCloseFile(AFfilehandle file);
//! Channels of a track, or -1.
int afGetChannels(AFfilehandle file, int track);
//! Frame rate of a track, or -1.0.
double afGetRate(AFfilehandle file, int track);
//! Frames in a track, or -1.
AFframecount afGetFrameCount(AFfilehandle file, int track);
//! Sample format of what afReadFrames gives (only two's complement, 16 bits); 0 or -1.
int afSetVirtualSampleFormat(AFfilehandle file, int track, int format, int width);
//! Reads up to count frames into buffer; frames read, or -1.
int afReadFrames(AFfilehandle file, int track, void* buffer, int count);

#endif
