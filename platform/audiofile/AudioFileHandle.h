// The handle behind AFfilehandle, shared by the read and write halves.
#ifndef PLATFORM_AUDIOFILE_AUDIOFILEHANDLE_H
#define PLATFORM_AUDIOFILE_AUDIOFILEHANDLE_H

#include <sndfile.h>

struct AFfilehandleImpl {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    bool writing = false;
    // The layout of frames handed to afWriteFrames.
    int virtualFormat = 401;     // AF_SAMPFMT_*
    int virtualWidth = 16;       // bits
    int virtualChannels = 0;
    bool virtualBigEndian = false;
};

//! The write half's check and record of a virtual sample format; 0 or -1.
int afSetVirtualWriteFormat(AFfilehandleImpl* file, int format, int width);

#endif
