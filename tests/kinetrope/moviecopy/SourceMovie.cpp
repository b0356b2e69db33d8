/*
 * Runs ffmpeg to make two short test movies, with and without sound, and reads frames and samples
 * back through the movie library. Asking for either path makes both movies, in a temporary folder
 * that the whole program shares. A test opens a path, passes the movie to the reading helpers and
 * destroys it itself.
 */
#include "SourceMovie.h"

#include <fcntl.h>

#include <cstdlib>
#include <memory>

#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/ExternalTool.h"

namespace {

TempDir& madeDir()
{
    static TempDir* dir = new TempDir;  // lives until the program ends
    return *dir;
}

std::string make(bool withSound)
{
    std::string path = madeDir().file(withSound ? "source.mov" : "picture.mov");
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=15"};
    if (withSound) {
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050",
                                 "-c:a", "pcm_s16be"});
    }
    // The generated inputs have no end of their own, so -t stops the output: 2 s at 15 frames/s is
    // 30 frames.
    args.insert(args.end(), {"-t", "2", "-c:v", "mjpeg", "-q:v", "3", path});
    return runFfmpeg(args) ? path : std::string();
}

}  // namespace

const std::string& sourceMoviePath(bool withSound)
{
    static const std::string sound = make(true);
    static const std::string picture = make(false);
    return withSound ? sound : picture;
}

MVid openMovie(const std::string& path)
{
    MVid movie = 0;
    return mvOpenFile(path.c_str(), O_RDONLY, &movie) == 0 ? movie : 0;
}

std::vector<std::vector<unsigned char>> imageFrames(MVid movie)
{
    std::vector<std::vector<unsigned char>> frames;
    MVid track = 0;
    if (mvFindTrackByMedium(movie, DM_IMAGE, &track) != 0) return frames;
    for (int i = 0; i < mvGetTrackLength(track); ++i) {
        int size = mvGetCompressedImageSize(track, i);
        // A frame without a positive size still adds an empty entry, so entry i stays frame i of
        // the track.
        std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (size > 0) mvReadCompressedImage(track, i, static_cast<uint32_t>(size), bytes.data());
        frames.push_back(bytes);
    }
    return frames;
}

std::vector<unsigned char> audioSamples(MVid movie)
{
    MVid track = 0;
    if (mvFindTrackByMedium(movie, DM_AUDIO, &track) != 0) return {};
    int frames = mvGetTrackLength(track);
    // Two bytes a frame holds for 16-bit mono only: 44100 frames take 88200 bytes.
    std::vector<unsigned char> bytes(static_cast<size_t>(frames) * 2);
    if (mvReadFrames(track, 0, frames, static_cast<uint32_t>(bytes.size()), bytes.data()) != 0)
        return {};
    return bytes;
}
