/*
 * Writes a stretch of a movie as numbered image files, one saveFrameFromMovieAsFile call per
 * frame. The first record's parameters supply the frame rate and the format name, and the format
 * name picks the extension. Files written before a failure or an interrupt stay in the directory.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kinetrope/moviecopy/BusyScope.h"
#include "kinetrope/moviecopy/FrameSave.h"
#include "kinetrope/moviecopy/MovieExport.h"
#include "movie/api/MVtime.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

const char* extensionFor(const char* formatName)
{
    if (std::strcmp(formatName, "TIFF_FILE") == 0) return "tiff";
    if (std::strcmp(formatName, "VRL_RGBIMAGE_FILE") == 0) return "rgb";
    if (std::strcmp(formatName, "JFIF_FILE") == 0) return "jpg";
    return "img";
}

// An existing directory, or a new one of mode 0700.
bool haveDirectory(const char* path)
{
    struct stat st {};
    // Something other than a directory at this path is a failure, and mkdir is not tried.
    if (stat(path, &st) == 0) return S_ISDIR(st.st_mode);
    return mkdir(path, 0700) == 0;
}

}  // namespace

int exportMovieToDirectory(const char* directory, MVid source, TrackExportSpec** specs,
                           int count, int64_t start, int64_t end, int32_t scale)
{
    if (!directory || !*directory || !haveDirectory(directory)) return -1;
    if (!specs || count < 1 || !specs[0] || !specs[0]->trackParams || scale <= 0) return -1;
    const DMparams* params = specs[0]->trackParams;
    // The whole part of the rate becomes the time scale for start, end and each save, so one unit
    // of f is one frame. A rate below 1 turns into 0 and is refused.
    int32_t rate = static_cast<int32_t>(dmParamsGetFloat(params, DM_IMAGE_RATE));
    const char* formatName = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
    if (!formatName || rate <= 0) return -1;
    const char* extension = extensionFor(formatName);
    int64_t first = mvConvertTime(start, scale, rate);
    // Printing the frame count into no buffer returns its length: 150 frames give 3 digits, so
    // frame 7 is named 007.
    int64_t stop = mvConvertTime(end, scale, rate);
    // Every frame number zero-padded to the digits of the frame count.
    int digits = std::snprintf(nullptr, 0, "%llu",
                               static_cast<unsigned long long>(stop > first ? stop - first : 0));
    ProgressScope progress("exportProgress");
    for (int64_t f = first; f < stop; ++f) {
        char number[32];
        // The precision is a minimum, so a number longer than the frame count is written in full:
        // frame 995 of a ten-frame stretch keeps its three digits.
        std::snprintf(number, sizeof number, "%.*llu", digits, static_cast<unsigned long long>(f));
        std::string name = std::string(directory) + "/" + number + "." + extension;
        if (!saveFrameFromMovieAsFile(name.c_str(), formatName, source, f, rate)) {
            progress.hide();
            return -1;
        }
        if (progress.interrupted()) return -1;
        // The loop runs only while stop is above first, so the divisor is never 0.
        progress.setPercent(static_cast<int>((f - first) * 100 / (stop - first)));
    }
    progress.hide();
    return 0;
}
