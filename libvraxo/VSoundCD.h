// A source that plays an audio CD: every block it reads the CD frames that
// make up the block, lets the parser turn them into samples and sub-code
// events, and resamples to the server's rate. Tracks the current track and
// the last time codes, forwards them to up to three user callbacks (run in
// the server thread), and at the end of the disc loops to track 1 or
// finishes.
#ifndef LIBVRAXO_VSOUNDCD_H
#define LIBVRAXO_VSOUNDCD_H

#include "libvraxo/VSoundBuffer.h"
#include "platform/cdaudio/CDAudio.h"

#include <mutex>
#include <vector>

class VSoundCD : public VSoundBuffer {
public:
    //! CD frames one block may read (0.4 s).
    static const int maxFramesPerBlock = 30;

    VSoundCD();
    //! Stops playing, closes the drive, deletes the parser.
    ~VSoundCD() override;

    //! Opens the default drive; 0, -1 (allocation), -11 (no drive), -12 (no audio CD), -13 (not ready).
    int openCD();
    //! Moves to the start of a track; 0, or -10 when there is no such track.
    int seekToTrack(int newTrack);
    //! Reads, parses and resamples the next block; 0, 1 (end of disc) or -1.
    int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer) override;
    //! Only 1.0 is accepted; the factor stays 1.0.
    int setPitchShift(float val) override;

    //! Called with the new track on a track change; null switches it off.
    int setTrackCallback(void (*func)(int, void*), void* data);
    //! Called on each absolute time code.
    int setAbsTimeCallback(void (*func)(void*), void* data);
    //! Called on each track time code.
    int setTrackTimeCallback(void (*func)(void*), void* data);
    //! "mm:ss:ff" of the last absolute time code, or "--:--:--"; valid until the next call.
    char* getAbsTimeString();
    //! "mm:ss:ff" of the last track time code, or "--:--:--"; valid until the next call.
    char* getTrackTimeString();

    //! Parser events (called through the plain callback functions).
    void handleAudioCallback(Sample* samples);
    void doTrackCallback(int* track);
    void doAbsTimeCallback(CDTIMECODE* tc);
    void doTrackTimeCallback(CDTIMECODE* tc);
    //! Reads and parses the CD frames the current block still needs; 0.
    int readMoreSamples();

    //! Number of the last track.
    int getNTracks() const { return nTracks; }
    //! Track being played.
    int getCurrentTrack() const { return currentTrack; }

private:
    void closeCD();
    char* timeString(char* text, const CDTIMECODE* tc);

    char absTimeStr[9];
    char trackTimeStr[9];
    CDPLAYER* cdPlayer = nullptr;
    CDPARSER* cdParser = nullptr;
    int nSamplesNeeded = 0;
    int nSamplesRead = 0;
    int nSamplesPreRead = 0;
    Sample* preReadBuffer = nullptr;
    int currentTrack = -1;
    int nTracks = -1;
    CDTIMECODE* trackTime = nullptr;
    CDTIMECODE* absTime = nullptr;
    void (*userTrackCallback)(int, void*) = nullptr;
    void* userTrackCBData = nullptr;
    void (*userAbsTimeCallback)(void*) = nullptr;
    void* userAbsTimeCBData = nullptr;
    void (*userTrackTimeCallback)(void*) = nullptr;
    void* userTrackTimeCBData = nullptr;

    std::mutex _driveMutex;            //!< drive position: reads against seeks
    std::mutex _timeMutex;             //!< time codes: the server writes, the caller reads
    CDTIMECODE _trackTimeValue{};      //!< copy trackTime points at
    CDTIMECODE _absTimeValue{};        //!< copy absTime points at
    std::vector<CDFRAME> _frames;      //!< frames of one block
};

#endif
