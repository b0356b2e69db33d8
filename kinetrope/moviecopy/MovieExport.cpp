/*
 * Renders a source movie picture by picture into new tracks of a destination movie, with the sound
 * of each picture stored right after it. exportMovieToMovie adds a track per record, gives the
 * records sample layouts and buffers through prepareRecord, runs the paced loop and frees the
 * buffers with releaseRecords. The records carry the state between these steps: a track of 0 or a
 * null buffer marks one that later steps pass over, except for the first, without which the export
 * fails. exportMovieToFile runs the same work inside makeMovieFile, so an error keeps the new file
 * from being committed.
 */
#include "kinetrope/moviecopy/MovieExport.h"

#include <cstdlib>
#include <cstring>

#include "kinetrope/moviecopy/BusyScope.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "movie/api/MVedits.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Gives a record its sample layout and a buffer: one frame of RGBX, bottom
// row first, for images; one second for audio.
void prepareRecord(TrackExportSpec* spec)
{
    // A record that leaves early gets no buffer, and exportSound skips it for that reason.
    if (!spec->track || (spec->medium != DM_IMAGE && spec->medium != DM_AUDIO)) return;
    if (dmParamsCreate(&spec->dataParams) != DM_SUCCESS) return;
    long long size = 0;
    if (spec->medium == DM_IMAGE) {
        dmSetImageDefaults(spec->dataParams, mvGetImageWidth(spec->track),
                           mvGetImageHeight(spec->track), DM_PACKING_RGBX);
        dmParamsSetEnum(spec->dataParams, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
        size = dmImageFrameSize(spec->dataParams);
    } else {
        dmParamsCopyAllElems(mvGetParams(spec->track), spec->dataParams);
        // One second of sound is the bytes of one audio frame times the rate: 4 bytes at 44100 a
        // second make 176400.
        size = static_cast<long long>(dmAudioFrameSize(spec->dataParams) *
                                      dmParamsGetFloat(spec->dataParams, DM_AUDIO_RATE));
    }
    // The size must fit the signed 32-bit bufferSize. An empty or larger size leaves the buffer
    // null, which for the image record ends the export with -1.
    if (size > 0 && size < (1LL << 31)) {
        spec->bufferSize = static_cast<int32_t>(size);
        spec->buffer = std::calloc(static_cast<size_t>(size), 1);
    }
}

void releaseRecords(TrackExportSpec** specs, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!specs[i]) continue;
        if (specs[i]->dataParams) dmParamsDestroy(specs[i]->dataParams);
        std::free(specs[i]->buffer);
        // The pointers are cleared so that a second release, or an export that reuses the records,
        // does not free the same memory again.
        specs[i]->dataParams = nullptr;
        specs[i]->buffer = nullptr;
        specs[i]->bufferSize = 0;
    }
}

bool allZero(const void* buffer, int32_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    for (int32_t i = 0; i < size; ++i) {
        if (p[i]) return false;
    }
    return true;
}

// The sound of the image frames d/100 .. d/100 + 1 into each further
// record's track; false when a render failed (other than "nothing to
// render").
bool exportSound(MVid source, TrackExportSpec** specs, int count, int64_t d)
{
    bool ok = true;
    // Record 0 is the image track and only supplies the rate to map from, so the sound records
    // start at 1.
    for (int i = 1; i < count; ++i) {
        TrackExportSpec* spec = specs[i];
        if (!spec || !spec->track || spec->medium != DM_AUDIO || !spec->buffer) continue;
        int32_t f0 = 0, f1 = 0;
        // Both ends are mapped separately, so the end of one picture's sound is the start of the
        // next and rounding leaves neither gap nor overlap. With d at 300, 15 pictures and 44100
        // audio frames a second, f0 is 8820 and f1 is 11760.
        mapFrameBetweenTracks(specs[0]->track, spec->track, static_cast<int32_t>(d / 100), &f0);
        mapFrameBetweenTracks(specs[0]->track, spec->track, static_cast<int32_t>(d / 100 + 1), &f1);
        int32_t rate = static_cast<int32_t>(mvGetAudioRate(spec->track));
        uint32_t bytes = 0;
        int frames = 0;
        if (mvRenderMovieToAudioBuffer(source, f0, f1 - f0, rate, 0,
                                       static_cast<uint32_t>(spec->bufferSize), &bytes, &frames,
                                       spec->buffer, spec->dataParams) != DM_SUCCESS) {
            // A stretch with nothing to render is no error: the track just gets no frames there,
            // and the other records go on.
            if (mvGetErrno() != MV_NO_DATA_RENDERED) ok = false;
            continue;
        }
        if (frames > 0) mvInsertFrames(spec->track, f0, frames, bytes, spec->buffer);
    }
    return ok;
}

}  // namespace

int exportMovieToMovie(MVid destination, MVid source, TrackExportSpec** specs, int count,
                       int64_t start, int64_t end, int32_t scale)
{
    // The records must arrive with dataParams and buffer null, because releaseRecords also frees
    // those of records that prepareRecord never filled in.
    if (!specs || count < 1 || !specs[0] || scale <= 0) return -1;
    bool quickTime = mvGetFileFormat(destination) == MV_FORMAT_QT;
    ProgressScope progress("exportProgress");
    for (int i = 0; i < count; ++i) {
        if (!specs[i]) continue;
        specs[i]->track = 0;
        if (mvAddTrack(destination, specs[i]->medium, specs[i]->trackParams, nullptr,
                       &specs[i]->track) != DM_SUCCESS)
            specs[i]->track = 0;
    }
    TrackExportSpec* image = specs[0];
    // The clock ticks 100 times for each image frame, which keeps two decimals of a fractional
    // rate: 12.5 frames a second give 1250 ticks a second.
    int64_t clock = image->track ? static_cast<int64_t>(mvGetImageRate(image->track) * 100) : 0;
    // The clock is passed on as a 32-bit time scale, so a larger one is refused. A first record
    // that got no track has clock 0 and ends here too.
    if (clock <= 0 || clock > INT32_MAX || image->medium != DM_IMAGE) {
        releaseRecords(specs, count);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (specs[i]) prepareRecord(specs[i]);
    }
    int32_t p = static_cast<int32_t>(clock);
    int64_t t = mvConvertTime(start, scale, p);
    int64_t stop = mvConvertTime(end, scale, p);
    double total = static_cast<double>(end - start) / scale;
    int result = image->buffer ? 0 : -1;
    bool soundFailed = false;  // the export goes on, but answers -1
    // Both times advance one image frame a turn, t in the source from start and d in the
    // destination from 0. One second at 15 frames a second is 1500 ticks and takes 15 turns; a
    // remainder shorter than a frame still gets a whole one.
    for (int64_t d = 0; result == 0 && t < stop; t += 100, d += 100) {
        if (mvRenderMovieToImageBuffer(source, t, p, image->buffer, image->dataParams) !=
                DM_SUCCESS ||
            progress.interrupted()) {
            result = -1;
            break;
        }
        // QuickTime keeps black frames as nothing at all.
        DMstatus stored =
            quickTime && allZero(image->buffer, image->bufferSize)
                ? mvInsertTrackGapAtTime(image->track, d, 100, p)
                : mvInsertFramesAtTime(image->track, d, 100, p, image->buffer,
                                       static_cast<uint32_t>(image->bufferSize),
                                       image->dataParams, 0);
        if (stored != DM_SUCCESS || progress.interrupted()) {
            result = -1;
            break;
        }
        if (!exportSound(source, specs, count, d)) soundFailed = true;
        // Progress is worked out from the time left after this frame. With 2 seconds at 1500
        // ticks, the first frame leaves 2900 ticks, about 1.93 seconds, and the dialog shows 3
        // percent.
        double remaining = static_cast<double>(stop - (t + 100)) / p;
        progress.setPercent(total > 0 ? static_cast<int>((1.0 - remaining / total) * 100) : 100);
        if (progress.interrupted()) result = -1;
    }
    // The loop is left by break or by its condition, never by return, so that the buffers are
    // freed here on each of those ways out.
    releaseRecords(specs, count);
    return soundFailed ? -1 : result;
}

int exportMovieToFile(const char* name, int format, MVid source, TrackExportSpec** specs,
                      int count, int64_t start, int64_t end, int32_t scale)
{
    return makeMovieFile(name, format, [&](MVid movie) {
        return exportMovieToMovie(movie, source, specs, count, start, end, scale);
    });
}
