// A source that reads a whole sound file into memory and plays it: a
// straight copy when the file's rate matches the server's at pitch 1.0,
// otherwise through reSample; either way a file of another channel count is
// converted to the server's. At the end it loops or finishes.
#ifndef LIBVRAXO_VSOUNDFILE_H
#define LIBVRAXO_VSOUNDFILE_H

#include "libvraxo/VSoundBuffer.h"

#include <mutex>

class VSoundFile : public VSoundBuffer {
public:
    //! Largest sample buffer a file may need, in bytes.
    static const long long maxBufferBytes = 512LL * 1024 * 1024;

    VSoundFile();
    //! Stops playing and transmitting, frees the name and the samples.
    ~VSoundFile() override;

    //! Keeps a copy of name (null clears it).
    void setFileName(const char* name);
    //! Reads the named file; frames read, or -1.
    int loadCurrentFile();
    //! setFileName, then loadCurrentFile.
    int loadFile(const char* name);
    //! Copies or resamples the next block; 0, 1 (finished) or -1.
    int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer) override;

    //! The file name, or null.
    const char* getFileName() const { return fileName; }

private:
    char* fileName = nullptr;
    std::mutex _samplesMutex;  //!< a load never swaps the samples under a playing block
};

#endif
