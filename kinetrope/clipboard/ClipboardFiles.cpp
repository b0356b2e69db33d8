/*
 * Turns a clipboard movie into a temporary file in the form that a selection target names. Each
 * writer checks the target first, then creates the file, fills it, and sets *name only once
 * everything has succeeded; a failure after creation unlinks the file. The name tables decide
 * which targets are accepted. Sound is rendered and written in passes, each reported to a hook
 * held in file-level state.
 */
#include "kinetrope/clipboard/ClipboardFiles.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "kinetrope/clipboard/TempFile.h"
#include "kinetrope/moviecopy/BusyScope.h"
#include "kinetrope/moviecopy/FrameSave.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/audiofile/AudioFile.h"
#include "platform/mediaparams/ImageParams.h"

const char* const kClipboardFilePrefix = "mvapp_";

namespace {

struct TargetFormat {
    const char* target;
    int format;
};

const TargetFormat kMovieTargets[] = {
    {"APPLE_QUICKTIME_FILE", MV_FORMAT_QT},
    {"VRL_MOVIE_FILE", MV_FORMAT_MAKER_3},
    {"_VRL_MOVIE_FILENAME", MV_FORMAT_MAKER_3},
};

// Several names may share a format, since lookup goes by name. A format must not be negative,
// because the writers read a negative result as an unknown target.
const TargetFormat kAudioTargets[] = {
    {"AIFF_FILE", AF_FILE_AIFF},      {"AIFF_C_FILE", AF_FILE_AIFFC},
    {"NEXT_FILE", AF_FILE_NEXTSND},   {"SD2_FILE", AF_FILE_SD2},
    {"WAVE_FILE", AF_FILE_WAVE},      {"VRL_AUDIO_FILE", AF_FILE_AIFF},
    {"_VRL_AUDIO_FILENAME", AF_FILE_AIFF},
};

const char* const kImageTargets[] = {"VRL_RGBIMAGE_FILE", "_VRL_RGB_IMAGE_FILENAME", "GIF_89_FILE",
                                     "TIFF_FILE", "JFIF_FILE"};

template <size_t N>
int formatIn(const TargetFormat (&table)[N], const char* target)
{
    if (!target) return -1;
    for (const TargetFormat& row : table) {
        if (std::strcmp(row.target, target) == 0) return row.format;
    }
    return -1;
}

// One hook serves every audio render in the process; while it is null, passes go unreported.
void (*gPassHook)(int, void*) = nullptr;
void* gPassClient = nullptr;

// Renders the track's whole length, a second at a time, into the file;
// false at the first failure.
bool renderSound(MVid movie, MVid track, AFfilehandle file)
{
    int rate = static_cast<int>(mvGetAudioRate(track));
    int channels = mvGetAudioChannels(track);
    if (rate <= 0 || channels <= 0) return false;
    // Holds one second with room for 8 bytes per sample: 44100 Hz stereo gives 44100 * 8 * 2 =
    // 705600 bytes.
    std::vector<unsigned char> buffer(static_cast<size_t>(rate) * 8 * channels);
    int64_t length = mvGetTrackLength(track);
    for (int64_t position = 0; position < length;) {
        // Positions count audio frames. At 44100 Hz a track of 110250 frames asks for 44100, 44100
        // and then 22050. A pass without frames counts as failure, as the position would otherwise
        // stand still and the loop never end.
        int64_t want = length - position < rate ? length - position : rate;
        uint32_t bytes = 0;
        int frames = 0;
        if (mvRenderMovieToAudioBuffer(movie, position, want, rate, 0,
                                       static_cast<uint32_t>(buffer.size()), &bytes, &frames,
                                       buffer.data(), mvGetParams(track)) != DM_SUCCESS ||
            frames <= 0)
            return false;
        if (gPassHook) gPassHook(frames, gPassClient);
        if (afWriteFrames(file, AF_DEFAULT_TRACK, buffer.data(), frames) != frames) return false;
        // Advances by what was rendered, not by what was asked for, so a short pass is continued
        // where it stopped.
        position += frames;
    }
    return true;
}

}  // namespace

int movieFormatOfTarget(const char* target) { return formatIn(kMovieTargets, target); }

int audioFormatOfTarget(const char* target) { return formatIn(kAudioTargets, target); }

bool isImageTarget(const char* target)
{
    if (!target) return false;
    for (const char* name : kImageTargets) {
        if (std::strcmp(name, target) == 0) return true;
    }
    return false;
}

void setAudioPassHook(void (*hook)(int, void*), void* client)
{
    gPassHook = hook;
    gPassClient = client;
}

bool writeMovieFile(MVid movie, const char* target, std::string* name)
{
    int format = movieFormatOfTarget(target);
    // Tested before the file is made, so a refused target leaves nothing on disk.
    if (format < 0 || !movie) return false;
    std::string file = createTempFile(kClipboardFilePrefix);
    if (file.empty()) return false;
    int tracks = mvGetNumTracks(movie);
    int32_t scale = mvGetMovieTimeScale(movie);
    // One record per track, each spanning the movie's duration in the movie's own time scale. A
    // negative count becomes 0, since the cast to size_t would make it huge.
    std::vector<TrackCopySpec> records(static_cast<size_t>(tracks > 0 ? tracks : 0),
                                       TrackCopySpec{1, 0, 0, mvGetMovieDuration(movie, scale), scale});
    // The pointers aim into records, which must not grow or shrink until the copy returns.
    std::vector<TrackCopySpec*> pointers;
    for (TrackCopySpec& r : records) pointers.push_back(&r);
    // The file carries its own copy of the samples: the other program may
    // outlive the clipboard movie.
    if (copyTracksToFile(file.c_str(), format, movie, pointers.data(), 0) != 0) {
        unlink(file.c_str());
        return false;
    }
    *name = file;
    return true;
}

bool writeAudioFile(MVid movie, const char* target, std::string* name)
{
    int format = audioFormatOfTarget(target);
    MVid track = 0;
    // A movie without an audio track is turned down here, before a file exists.
    if (format < 0 || !movie || mvFindTrackByMedium(movie, DM_AUDIO, &track) != DM_SUCCESS)
        return false;
    std::string file = createTempFile(kClipboardFilePrefix);
    if (file.empty()) return false;
    AFfilesetup setup = afNewFileSetup();
    afInitFileFormat(setup, format);
    afInitRate(setup, AF_DEFAULT_TRACK, mvGetAudioRate(track));
    afInitChannels(setup, AF_DEFAULT_TRACK, mvGetAudioChannels(track));
    afInitSampleFormat(setup, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, mvGetAudioWidth(track));
    AFfilehandle handle = afOpenFile(file.c_str(), "w", setup);
    afFreeFileSetup(setup);
    // The virtual settings describe the samples in the render buffer: big-endian, in the track's
    // own format and width. The library converts them to the file's layout, such as little-endian
    // for WAVE. The chain stops at the first failure, so rendering starts only on a fully
    // configured handle.
    bool ok = handle &&
              afSetVirtualByteOrder(handle, AF_DEFAULT_TRACK, AF_BYTEORDER_BIGENDIAN) == 0 &&
              afSetVirtualChannels(handle, AF_DEFAULT_TRACK, mvGetAudioChannels(track)) == 0 &&
              afSetVirtualSampleFormat(handle, AF_DEFAULT_TRACK, mvGetAudioFormat(track),
                                       mvGetAudioWidth(track)) == 0 &&
              renderSound(movie, track, handle);
    // Closing completes the file, so an error here spoils the result even when every frame was
    // written.
    if (handle && afCloseFile(handle) != 0) ok = false;
    if (!ok) {
        // A file that lacks sound must not pass for the clipboard's.
        unlink(file.c_str());
        // Removes a companion file too: for "/tmp/mvapp_abc123" that is "/tmp/._mvapp_abc123".
        // When there is none, unlink just fails and the result is ignored.
        unlink((file.substr(0, file.rfind('/') + 1) + "._" + file.substr(file.rfind('/') + 1)).c_str());
        return false;
    }
    *name = file;
    return true;
}

bool writeImageFile(MVid movie, const char* target, std::string* name)
{
    BusyScope busy;
    if (!isImageTarget(target) || !movie) return false;
    std::string file = createTempFile(kClipboardFilePrefix);
    if (file.empty()) return false;
    // The target's name doubles as the format name, so an entry added to kImageTargets must also
    // be one that the frame save knows. Time 0 picks the first frame.
    if (!saveFrameFromMovieAsFile(file.c_str(), target, movie, 0, mvGetMovieTimeScale(movie))) {
        unlink(file.c_str());
        return false;
    }
    *name = file;
    return true;
}
