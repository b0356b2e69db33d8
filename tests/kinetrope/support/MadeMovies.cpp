/*
 * Builds a movie file track by track: the file is created with the format's defaults, then image
 * tracks and audio tracks are added with their frames, and closing the movie completes it. A
 * single flag carries a failure forward, so later tracks are skipped while their parameter lists
 * are still destroyed. After a failure the movie is destroyed and the caller gets an empty path.
 */
#include "MadeMovies.h"

#include <cstdint>
#include <vector>

#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/MediaParams.h"

namespace {
// Adds a track of the settings, with count frames of zero bytes; the track
// in *made when asked.
bool addTrack(MVid movie, int medium, DMparams* p, int count, std::size_t frameBytes, MVid* made = nullptr)
{
    MVid track = 0;
    if (mvAddTrack(movie, medium, p, nullptr, &track) != 0) return false;
    if (made) *made = track;
    // makeMovie passes a count of 0 for a track with colourOf, whose frames are then stored by
    // addColouredFrames.
    if (count == 0) return true;
    std::vector<unsigned char> zeros(frameBytes * static_cast<std::size_t>(count), 0);
    return mvInsertFrames(track, 0, count, static_cast<uint32_t>(zeros.size()), zeros.data()) == 0;
}

// Stores t's frames in the track, frame i all t.colourOf(i) (pixels X, B,
// G, R).
bool addColouredFrames(MVid track, const ImageTrack& t, std::size_t frameBytes)
{
    std::vector<unsigned char> pixels(frameBytes, 0);
    for (int i = 0; i < t.frames; ++i) {
        unsigned char rgb[3];
        t.colourOf(i, rgb);
        // Four bytes a pixel, the first left at 0 and the colour reversed: rgb {255, 0, 0} is
        // stored as 0, 0, 0, 255.
        for (std::size_t k = 0; k < pixels.size(); k += 4) {
            pixels[k + 1] = rgb[2];
            pixels[k + 2] = rgb[1];
            pixels[k + 3] = rgb[0];
        }
        if (mvInsertFrames(track, i, 1, static_cast<uint32_t>(pixels.size()), pixels.data()) != 0) return false;
    }
    return true;
}
}  // namespace

DMparams* imageTrackParams(const ImageTrack& t)
{
    DMparams* p = nullptr;
    dmParamsCreate(&p);
    // The defaults go in first, so that the settings below override them.
    dmSetImageDefaults(p, t.width, t.height, DM_PACKING_RGBX);
    dmParamsSetFloat(p, DM_IMAGE_RATE, t.rate);
    if (t.compression) dmParamsSetString(p, DM_IMAGE_COMPRESSION, t.compression);
    dmParamsSetEnum(p, DM_IMAGE_INTERLACING, t.interlacing);
    dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, t.orientation);
    return p;
}

std::string makeMovie(const std::string& path, std::initializer_list<ImageTrack> images,
                      std::initializer_list<AudioTrack> audio)
{
    DMparams* params = nullptr;
    dmParamsCreate(&params);
    mvSetMovieDefaults(params, MV_FORMAT_MAKER_3);
    MVid movie = 0;
    bool ok = mvCreateFile(path.c_str(), params, nullptr, &movie) == 0;
    dmParamsDestroy(params);
    if (!ok) return "";
    for (const ImageTrack& t : images) {
        DMparams* p = imageTrackParams(t);
        // Four bytes a pixel: a 64x48 frame takes 12288 bytes.
        const std::size_t frameBytes = std::size_t(t.width) * t.height * 4;
        MVid track = 0;
        ok = ok && addTrack(movie, DM_IMAGE, p, t.colourOf ? 0 : t.frames, frameBytes, &track);
        dmParamsDestroy(p);
        if (ok && t.colourOf) ok = addColouredFrames(track, t, frameBytes);
    }
    for (const AudioTrack& t : audio) {
        DMparams* p = nullptr;
        dmParamsCreate(&p);
        dmSetAudioDefaults(p, 16, t.rate, 1);
        // The 2 is the size of one 16-bit mono sample frame.
        ok = ok && addTrack(movie, DM_AUDIO, p, t.frames, 2);
        dmParamsDestroy(p);
    }
    mvSetMovieTimeScale(movie, 600);
    if (!ok) {
        mvDestroyMovie(movie);
        return "";
    }
    return mvClose(movie) == 0 ? path : "";
}
