/*
 * Cuts a stream of fixed-size CD frames into server blocks of another length, carrying the samples
 * left over from one block into the next. openCD must succeed first: it opens the drive, sizes the
 * buffers and registers the parser callbacks. For each block getSamples puts the carried samples
 * in front, readMoreSamples reads and parses more frames, and the parser calls
 * handleAudioCallback, which fills sampleBuffer and saves the surplus. _driveMutex keeps seeks and
 * reads apart; _timeMutex guards the time codes that the string getters format.
 */
#include "libvraxo/VSoundCD.h"

#include "libvraxo/VraxoServer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char placeholder[9] = "--:--:--";

// The parser hands back the pointer given to CDaddcallback, so arg is the VSoundCD. The cast of
// data here and in the next three functions must match the event type registered in openCD.
void cdAudioCallback(void* arg, CDDATATYPES, void* data)
{
    static_cast<VSoundCD*>(arg)->handleAudioCallback(static_cast<Sample*>(data));
}

void cdTrackCallback(void* arg, CDDATATYPES, void* data)
{
    static_cast<VSoundCD*>(arg)->doTrackCallback(static_cast<int*>(data));
}

void cdAbsTimeCallback(void* arg, CDDATATYPES, void* data)
{
    static_cast<VSoundCD*>(arg)->doAbsTimeCallback(static_cast<CDTIMECODE*>(data));
}

void cdTrackTimeCallback(void* arg, CDDATATYPES, void* data)
{
    static_cast<VSoundCD*>(arg)->doTrackTimeCallback(static_cast<CDTIMECODE*>(data));
}

}  // namespace

VSoundCD::VSoundCD()
{
    std::memcpy(absTimeStr, placeholder, sizeof absTimeStr);
    std::memcpy(trackTimeStr, placeholder, sizeof trackTimeStr);
    sampleRate = 44100;
    nChannels = 2;
    totalTime = 1.0;
}

VSoundCD::~VSoundCD()
{
    // Detaching comes first, so that no server cycle is still using the drive or parser when
    // closeCD releases them.
    detachFromServer();
    closeCD();
}

void VSoundCD::closeCD()
{
    if (cdPlayer) CDclose(cdPlayer);
    if (cdParser) CDdeleteparser(cdParser);
    cdPlayer = nullptr;
    cdParser = nullptr;
    std::free(preReadBuffer);
    // getSamples tests this pointer and cdParser, so a closed or half-opened CD is refused there.
    preReadBuffer = nullptr;
}

int VSoundCD::openCD()
{
    // Floating-point underflow needs no set-up here: it is never trapped.
    // A reload must not free the drive, parser or buffers under a cycle.
    VraxoServer::Hold hold(this);
    closeCD();
    errno = 0;
    cdPlayer = CDopen(nullptr, "r");
    if (!cdPlayer) {
        std::fprintf(stderr, "CD drive not found (errno = %d)\n", errno);
        return -11;
    }
    CDSTATUS status{};
    CDgetstatus(cdPlayer, &status);
    if (!status.scsi_audio) {
        std::fprintf(stderr, "CD not loaded with audio CD\n");
        // The drive stays open on this return and the next; the following openCD or the destructor
        // closes it.
        return -12;
    }
    if (status.state != CD_READY) {
        std::fprintf(stderr, "CD device not ready.\n");
        return -13;
    }
    nTracks = status.last;
    currentTrack = status.first;
    CDseektrack(cdPlayer, status.first);

    // One second of 16-bit stereo: 44100 * 2 * 2 = 176400 bytes, which makes totalSamples 88200.
    bufferSize = static_cast<uint32_t>(sampleRate) * 2 * static_cast<uint32_t>(nChannels);
    std::free(sampleBuffer);
    sampleBuffer = static_cast<Sample*>(std::calloc(bufferSize, 1));
    preReadBuffer = static_cast<Sample*>(std::calloc(bufferSize, 1));
    if (!sampleBuffer || !preReadBuffer) {
        std::fprintf(stderr, "VSoundCD::openCD - Unable to allocate %d bytes\n", static_cast<int>(bufferSize));
        std::free(sampleBuffer);
        sampleBuffer = nullptr;
        return VRAXO_ERROR;
    }
    totalSamples = static_cast<int>(bufferSize / 2);
    nSamplesRead = 0;
    nSamplesPreRead = 0;
    try {
        _frames.resize(maxFramesPerBlock);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "VSoundCD::openCD - Unable to allocate %d bytes\n",
                     static_cast<int>(maxFramesPerBlock * sizeof(CDFRAME)));
        return VRAXO_ERROR;
    }

    cdParser = CDcreateparser();
    CDaddcallback(cdParser, cd_audio, cdAudioCallback, this);
    CDaddcallback(cdParser, cd_pnum, cdTrackCallback, this);
    CDaddcallback(cdParser, cd_ptime, cdTrackTimeCallback, this);
    CDaddcallback(cdParser, cd_atime, cdAbsTimeCallback, this);
    std::fprintf(stderr, "CD player ready for playback.\n");
    return 0;
}

int VSoundCD::seekToTrack(int newTrack)
{
    if (newTrack > nTracks) return -10;
    std::lock_guard<std::mutex> lock(_driveMutex);
    if (!cdPlayer || CDseektrack(cdPlayer, newTrack) < 0) return -10;
    currentTrack = newTrack;
    return 0;
}

int VSoundCD::getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer)
{
    if (!sampleBuffer || !preReadBuffer || !cdParser || !serverBuffer) {
        std::fprintf(stderr, "VSoundCD::getSamples - CD not open\n");
        return VRAXO_ERROR;
    }
    if (serverChannels != nChannels) {
        std::fprintf(stderr, "Can't support server channels != source channels\n");
        return VRAXO_ERROR;
    }
    // currentTrack follows the parser through doTrackCallback, and a number beyond the last track
    // counts as the end of the disc.
    if (currentTrack > nTracks) {
        if (!isLooping) return 1;
        seekToTrack(1);
    }
    nSamplesNeeded = static_cast<int>(nSeconds * static_cast<float>(sampleRate) * static_cast<float>(serverChannels));
    if (nSamplesNeeded > totalSamples) nSamplesNeeded = totalSamples;
    // The surplus of the last block starts this one. The count is zeroed afterwards because a
    // block that ends exactly on a CD frame saves no surplus, and the old one would play again.
    std::memmove(sampleBuffer, preReadBuffer, static_cast<size_t>(nSamplesPreRead) * sizeof(Sample));
    nSamplesRead = nSamplesPreRead;
    nSamplesPreRead = 0;
    readMoreSamples();
    // Frames the drive did not deliver play as silence, not as an old block.
    for (int i = nSamplesRead; i < nSamplesNeeded; ++i) sampleBuffer[i] = 0;
    return reSampleLive(nSeconds, serverRate, serverChannels, serverBuffer, nSamplesNeeded / nChannels);
}

int VSoundCD::readMoreSamples()
{
    int m = sampleRate / 75;
    int remaining = nSamplesNeeded - nSamplesRead;
    if (remaining <= 0 || m <= 0 || nChannels <= 0) return 0;
    // Rounds up to whole CD frames of m = 588 sample pairs. A 0.1 s block needs 8820 samples: with
    // nothing carried, (4410 + 587) / 588 = 8 frames give 9408, leaving 588. The next block lacks
    // 8232, and (4116 + 587) / 588 = 7 frames fill it exactly.
    int count = (remaining / nChannels + m - 1) / m;
    if (count > maxFramesPerBlock) count = maxFramesPerBlock;
    int got;
    {
        // Held for the read alone: parsing runs user callbacks, and one that called seekToTrack
        // would deadlock on a mutex still held.
        std::lock_guard<std::mutex> lock(_driveMutex);
        got = CDreadda(cdPlayer, _frames.data(), count);
    }
    for (int i = 0; i < got; ++i) CDparseframe(cdParser, &_frames[static_cast<size_t>(i)]);
    return 0;
}

void VSoundCD::handleAudioCallback(Sample* samples)
{
    int k = (sampleRate / 75) * nChannels;
    // The part of this frame beyond the block. For the eighth frame of an 8820-sample block, 8232
    // + 1176 - 8820 = 588, so its last 588 samples are saved.
    int surplus = nSamplesRead + k - nSamplesNeeded;
    int room = totalSamples - nSamplesRead;
    if (room > 0) std::memcpy(sampleBuffer + nSamplesRead, samples, static_cast<size_t>(k < room ? k : room) * sizeof(Sample));
    if (surplus > 0) {
        // When the block was already full, the whole frame is surplus; a larger value would put
        // the source pointer before samples.
        if (surplus > k) surplus = k;
        std::memcpy(preReadBuffer, samples + (k - surplus), static_cast<size_t>(surplus) * sizeof(Sample));
        nSamplesPreRead = surplus;
    }
    nSamplesRead += k;
}

void VSoundCD::doTrackCallback(int* track)
{
    currentTrack = *track;
    if (userTrackCallback) userTrackCallback(currentTrack, userTrackCBData);
}

void VSoundCD::doAbsTimeCallback(CDTIMECODE* tc)
{
    {
        std::lock_guard<std::mutex> lock(_timeMutex);
        _absTimeValue = *tc;
        absTime = &_absTimeValue;
    }
    // Called after the lock is released, so that the user function can call getAbsTimeString,
    // which takes the same mutex.
    if (userAbsTimeCallback) userAbsTimeCallback(userAbsTimeCBData);
}

void VSoundCD::doTrackTimeCallback(CDTIMECODE* tc)
{
    {
        std::lock_guard<std::mutex> lock(_timeMutex);
        _trackTimeValue = *tc;
        trackTime = &_trackTimeValue;
    }
    if (userTrackTimeCallback) userTrackTimeCallback(userTrackTimeCBData);
}

int VSoundCD::setTrackCallback(void (*func)(int, void*), void* data)
{
    userTrackCallback = func;
    userTrackCBData = data;
    return 0;
}

int VSoundCD::setAbsTimeCallback(void (*func)(void*), void* data)
{
    userAbsTimeCallback = func;
    userAbsTimeCBData = data;
    return 0;
}

int VSoundCD::setTrackTimeCallback(void (*func)(void*), void* data)
{
    userTrackTimeCallback = func;
    userTrackTimeCBData = data;
    return 0;
}

char* VSoundCD::timeString(char* text, const CDTIMECODE* tc)
{
    // Copies the terminator too, and remains the result while no time code has arrived.
    std::memcpy(text, placeholder, sizeof placeholder);
    std::lock_guard<std::mutex> lock(_timeMutex);
    if (tc) CDtimetoa(text, *tc);
    return text;
}

char* VSoundCD::getAbsTimeString()
{
    return timeString(absTimeStr, absTime);
}

char* VSoundCD::getTrackTimeString()
{
    return timeString(trackTimeStr, trackTime);
}

int VSoundCD::setPitchShift(float val) { return refusePitchShift(val, "CD"); }
