// The audio file interface over libsndfile: identify a file on an open
// descriptor, open a handle on it, read its parameters and its frames
// converted to the virtual sample format (16-bit two's complement); and
// write new files of a chosen format from frames in a virtual format.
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
    AF_SAMPFMT_UNSIGNED = 402, //!< unsigned samples (offset by half the range)
    AF_SAMPFMT_FLOAT = 403,    //!< 32-bit floating point, -1.0 to 1.0
    AF_SAMPFMT_DOUBLE = 404,   //!< 64-bit floating point, -1.0 to 1.0
};

//! Byte orders of virtual frames.
enum { AF_BYTEORDER_BIGENDIAN = 501, AF_BYTEORDER_LITTLEENDIAN = 502 };

//! File types: what afIdentifyFD answers and what afInitFileFormat takes.
enum {
    AF_FILE_UNSUPPORTED = -2,  //!< a file type known but not readable here
    AF_FILE_UNKNOWN = -1,      //!< not an audio file
    AF_FILE_AIFFC = 1,
    AF_FILE_AIFF = 2,
    AF_FILE_NEXTSND = 3,
    AF_FILE_WAVE = 4,
    AF_FILE_SD2 = 8,           //!< written as the data file plus a "._name" side file
    AF_FILE_OTHER = 99,        //!< another format libsndfile reads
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
//! Sample format of virtual frames: for reading only two's complement of
//! 16 bits; for writing two's complement or unsigned of 8 to 32 bits, float
//! (32) or double (64). 0 or -1.
int afSetVirtualSampleFormat(AFfilehandle file, int track, int format, int width);
//! Reads up to count frames into buffer; frames read, or -1.
int afReadFrames(AFfilehandle file, int track, void* buffer, int count);

// Writing. A set-up names the new file's format, rate and channels; the
// file stores 8-bit PCM when the sample width set up is at most 8, else
// 16-bit PCM. Frames handed to afWriteFrames are in the virtual format
// (by default the set-up's: native byte order, two's complement).

//! A new set-up: AIFF-C, 44100 Hz, 2 channels, 16-bit two's complement.
AFfilesetup afNewFileSetup();
void afFreeFileSetup(AFfilesetup setup);
void afInitFileFormat(AFfilesetup setup, int format);
void afInitRate(AFfilesetup setup, int track, double rate);
void afInitChannels(AFfilesetup setup, int track, int channels);
void afInitSampleFormat(AFfilesetup setup, int track, int format, int width);
//! Opens a new file for writing ("w"), replacing its contents; null when
//! the mode, the set-up or the file is refused.
AFfilehandle afOpenFile(const char* name, const char* mode, AFfilesetup setup);
//! The byte order of virtual frames; 0 or -1.
int afSetVirtualByteOrder(AFfilehandle file, int track, int order);
//! Channels of virtual frames (remixed to the file's: missing channels
//! repeat the last one, extra ones are dropped); 0 or -1.
int afSetVirtualChannels(AFfilehandle file, int track, int channels);
//! Writes count virtual frames; frames written, or -1.
int afWriteFrames(AFfilehandle file, int track, const void* buffer, int count);

#endif
