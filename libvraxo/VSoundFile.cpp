/*
 * Decodes a sound file completely into 16-bit samples in memory, then hands them out block by
 * block from the position kept by the base class. loadCurrentFile drops the old samples, checks
 * the file's parameters, decodes into a private buffer and publishes it together with its rate,
 * channels and length in one locked step. getSamples holds the same mutex for its whole run, so a
 * block sees either one complete sound or none. A block that needs another rate or pitch goes to
 * reSample; the others are copied frame by frame here.
 */
#include "libvraxo/VSoundFile.h"

#include "platform/audiofile/AudioFile.h"
#include "platform/base/FatalAssert.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Rates a file may declare; others are refused as broken headers.
const double minFileRate = 1.0;
const double maxFileRate = 768000.0;
const int maxFileChannels = 64;

}  // namespace

VSoundFile::VSoundFile() = default;

VSoundFile::~VSoundFile()
{
    detachFromServer();
    std::free(fileName);
}

void VSoundFile::setFileName(const char* name)
{
    std::free(fileName);
    // With a null name this stays null, and loadCurrentFile then takes its open-error path.
    fileName = nullptr;
    if (!name) return;
    fileName = strdup(name);
    FATAL_ASSERT(fileName);
    std::fprintf(stderr, "VSoundFile::setFileName - fileName set to %s\n", fileName);
}

int VSoundFile::loadFile(const char* name)
{
    setFileName(name);
    return loadCurrentFile();
}

int VSoundFile::loadCurrentFile()
{
    {
        // The lock covers just the removal, not the slow decoding that follows. Until the new
        // buffer is published, getSamples finds no samples and returns VRAXO_ERROR instead of
        // waiting.
        std::lock_guard<std::mutex> lock(_samplesMutex);
        std::free(sampleBuffer);
        sampleBuffer = nullptr;
        totalSamples = 0;
        bufferSize = 0;
    }
    const char* name = fileName ? fileName : "(null)";
    std::fprintf(stderr, "Opening file %s\n", name);
    int fd = fileName ? ::open(fileName, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        std::fprintf(stderr, "Error opening file %s\n", name);
        return VRAXO_ERROR;
    }
    int type = afIdentifyFD(fd);
    if (type == AF_FILE_UNKNOWN || type == AF_FILE_UNSUPPORTED) {
        std::fprintf(stderr, "File '%s' is not of a supported audio file type\n", name);
        ::close(fd);
        return VRAXO_ERROR;
    }
    AFfilehandle file = afOpenFD(fd, "r", AF_NULL_FILESETUP);
    if (!file) {
        std::fprintf(stderr, "Error attatching AF handle to file %s\n", name);
        ::close(fd);
        return VRAXO_ERROR;
    }
    // Refusals from here on leave through this, so that both the handle and the descriptor are
    // given up.
    auto fail = [&]() {
        afCloseFile(file);
        ::close(fd);
        return VRAXO_ERROR;
    };

    std::fprintf(stderr, "Reading parameters and setting up:\n");
    int channels = afGetChannels(file, AF_DEFAULT_TRACK);
    std::fprintf(stderr, "%d channels\n", channels);
    double rate = afGetRate(file, AF_DEFAULT_TRACK);
    std::fprintf(stderr, "%ld samples/second\n", static_cast<long>(rate));
    AFframecount n = afGetFrameCount(file, AF_DEFAULT_TRACK);
    std::fprintf(stderr, "%d frames\n", static_cast<int>(n));
    // The rate test is written as a negated range so that a NaN, which fails every comparison, is
    // refused too.
    if (channels < 1 || channels > maxFileChannels || !(rate >= minFileRate && rate <= maxFileRate) || n < 0) {
        std::fprintf(stderr, "File '%s' has unusable parameters\n", name);
        return fail();
    }
    // Makes the library convert whatever the file stores to 16-bit integers, the two bytes per
    // sample counted below.
    afSetVirtualSampleFormat(file, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 16);
    // Computed in 64 bits so that the limit is tested before any narrowing. Past the test, bytes
    // is at most 536870912, so the frame count, at two bytes or more each, fits the int casts
    // below.
    long long bytes = static_cast<long long>(channels) * 2 * n;
    if (bytes > maxBufferBytes) {
        std::fprintf(stderr, "VSoundFile::loadFile - File %s too large (%lld bytes)\n", name, bytes);
        return fail();
    }
    std::fprintf(stderr, "buffer size = %d\n", static_cast<int>(bytes));
    // An empty file still gets one byte: calloc of zero bytes may return null, which would look
    // like a failed allocation.
    Sample* buffer = static_cast<Sample*>(std::calloc(static_cast<size_t>(bytes > 0 ? bytes : 1), 1));
    if (!buffer) {
        std::fprintf(stderr, "VSoundFile::loadFile - Unable to allocate %d bytes\n", static_cast<int>(bytes));
        return fail();
    }
    int r = afReadFrames(file, AF_DEFAULT_TRACK, buffer, static_cast<int>(n));
    // A read error is treated as a sound of no frames.
    if (r < 0) r = 0;
    {
        std::lock_guard<std::mutex> lock(_samplesMutex);
        nChannels = channels;
        sampleRate = static_cast<int>(rate);
        bufferSize = static_cast<uint32_t>(bytes);
        // Only what was read is played: a short read leaves no tail of silence.
        totalSamples = r * channels;
        sampleBuffer = buffer;
        totalTime = (1.0 / sampleRate) * r;
    }
    std::fprintf(stderr, "%d frames read\n", r);
    std::fprintf(stderr, "Total Time = %f seconts\n", totalTime);
    afCloseFile(file);
    ::close(fd);
    return r;
}

int VSoundFile::getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer)
{
    std::lock_guard<std::mutex> lock(_samplesMutex);
    if (!sampleBuffer || !serverBuffer) {
        std::fprintf(stderr, "VSoundFile::getSamples - no samples loaded\n");
        return VRAXO_ERROR;
    }
    // Sending a channel count below 1 this way also keeps the division by serverChannels below
    // from dividing by zero.
    if (serverRate != sampleRate || getPitchShift() != 1.0f || serverChannels < 1)
        return reSample(nSeconds, serverRate, serverChannels, serverBuffer);

    // Frame by frame, so that a file of another channel count is converted
    // (sourceChannel) sample for sample; one buffer frame per output frame.
    setStep(1.0);
    int nSamples = static_cast<int>(nSeconds * static_cast<float>(serverRate) * static_cast<float>(serverChannels));
    int nFrames = nSamples / serverChannels;
    long long totalFrames = totalSamples / nChannels;
    bool looping = isLooping;
    bool finished = false;
    int j = 0;
    // An empty sound finishes at once, or plays as silence when looping. Handling it here also
    // keeps the modulo below from dividing by zero.
    if (totalFrames <= 0) {
        finished = !looping;
    } else {
        double position = getFramePosition();
        long long frame = position > 0.0 ? static_cast<long long>(position) : 0;
        // A reload may have left the position beyond a shorter sound.
        if (looping && frame >= totalFrames) {
            // With 1000 frames and a position of 2500, frame becomes 500; rewind and advance then
            // bring the stored position to the same place.
            frame %= totalFrames;
            rewind();
            advance(frame);
        }
        // With 1000 frames, a position of 900 and a 300-frame block, a loop plays 900 to 999 and
        // then 0 to 199. Without looping, 100 frames are copied, 200 are zeroed below and the
        // result is 1.
        for (; j < nFrames; ++j) {
            if (frame >= totalFrames) {
                // Tested before a frame is copied, so a sound that ends exactly with a block
                // returns 0 now and finishes in the next block, which is all silence.
                if (!looping) {
                    finished = true;
                    break;
                }
                frame = 0;
                rewind();
            }
            for (int c = 0; c < serverChannels; ++c)
                serverBuffer[j * serverChannels + c] = sampleBuffer[frame * nChannels + sourceChannel(c)];
            // The local index and the stored position move together, so the next block continues
            // where this one stops.
            ++frame;
            advance(1);
        }
        // A loop that ends with the block starts the next one at its beginning.
        if (looping && frame >= totalFrames) rewind();
    }
    for (int i = j * serverChannels; i < nSamples; ++i) serverBuffer[i] = 0;
    if (finished) {
        // Started again, the sound plays from its beginning.
        rewind();
        std::fprintf(stderr, "Finished\n");
        return 1;
    }
    return 0;
}
