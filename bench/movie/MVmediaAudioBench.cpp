// mvRenderMovieToAudioBuffer of a 60 s, 16-bit stereo 44.1 kHz version-3
// movie in its own format, 0.1 s a call over the whole movie, against
// pread of the same bytes from the file. The movie (one chunk a second) is
// made before timing.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "movie/api/MVedits.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// Measures how fast a sound movie is rendered to a buffer in short pieces, with raw file reads of
// the same bytes as the yardstick. A single SoundMovie is written, reopened read-only and shared
// by both benchmarks; its movie id doubles as the ready flag, and 0 makes a benchmark skip. The
// raw side asks the library for each chunk's file offset before its loop, then leaves the library
// out of the timed part.
constexpr int rate = 44100;
constexpr int seconds = 60;
// 44100 / 10 = 4410 frames, or 17640 bytes, so one pass over the 60 s takes 600 calls.
constexpr int piece = rate / 10;    // frames a call
constexpr uint32_t frameBytes = 4;  // 16-bit stereo

struct SoundMovie {
    std::string dir;
    std::string file;
    MVid movie = 0;
    MVid track = 0;
    // Describes the track when it is made and the output when it is rendered, so both sides of the
    // render name the same format.
    DMparams* format = nullptr;

    SoundMovie()
    {
        char pattern[] = "/tmp/mvaudiobenchXXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        file = dir + "/sound.mv";
        dmParamsCreate(&format);
        dmSetAudioDefaults(format, 16, double(rate), 2);
        if (!make()) return;
        if (mvOpenFile(file.c_str(), O_RDONLY, &movie) != 0 ||
            mvFindTrackByMedium(movie, DM_AUDIO, &track) != 0)
            movie = 0;
    }

    bool make()
    {
        DMparams* settings = nullptr;
        dmParamsCreate(&settings);
        mvSetMovieDefaults(settings, MV_FORMAT_MAKER_3);
        MVid made = 0;
        MVid audio = 0;
        bool ok = mvCreateFile(file.c_str(), settings, nullptr, &made) == 0 &&
                  mvAddTrack(made, DM_AUDIO, format, nullptr, &audio) == 0;
        std::vector<unsigned char> second(std::size_t(rate) * frameBytes);
        for (int s = 0; ok && s < seconds; ++s) {
            // The cast keeps the low 8 bits: byte 10 of second 3 is 313 - 256 = 57. Adding s makes
            // neighbouring seconds differ.
            for (std::size_t i = 0; i < second.size(); ++i)
                second[i] = static_cast<unsigned char>(i * 31 + std::size_t(s));
            // One insert per second of sound; the pread benchmark depends on this, as it takes the
            // chunk index to be the second.
            ok = mvInsertFrames(audio, s * rate, rate, uint32_t(second.size()), second.data()) == 0;
        }
        ok = ok && mvClose(made) == 0;
        dmParamsDestroy(settings);
        return ok;
    }

    ~SoundMovie()
    {
        if (movie) mvClose(movie);
        dmParamsDestroy(format);
        // The file goes first, because rmdir removes only an empty directory.
        std::remove(file.c_str());
        rmdir(dir.c_str());
    }
};

SoundMovie& soundMovie()
{
    // Built on the first call, which both benchmarks make ahead of their timed loops; later calls
    // reuse the same movie.
    static SoundMovie m;
    return m;
}

void BM_RenderAudio(benchmark::State& state)
{
    SoundMovie& m = soundMovie();
    if (!m.movie) {
        state.SkipWithError("no movie");
        return;
    }
    std::vector<unsigned char> buffer(std::size_t(piece) * frameBytes);
    for (auto _ : state)
        for (int64_t t = 0; t < int64_t(rate) * seconds; t += piece) {
            uint32_t bytes = 0;
            int frames = 0;
            if (mvRenderMovieToAudioBuffer(m.movie, t, piece, rate, 0, uint32_t(buffer.size()),
                                           &bytes, &frames, buffer.data(), m.format) != 0 ||
                frames != piece)
                state.SkipWithError(mvGetErrorStr(mvGetErrno()));
        }
    // 44100 * 60 * 4 = 10,584,000 bytes an iteration, the same count as the pread side, so the two
    // rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * rate * seconds * frameBytes);
}
BENCHMARK(BM_RenderAudio)->Unit(benchmark::kMillisecond);

// The same 0.1 s pieces read with pread at their chunks' offsets.
void BM_RenderAudioPread(benchmark::State& state)
{
    SoundMovie& m = soundMovie();
    if (!m.movie) {
        state.SkipWithError("no movie");
        return;
    }
    std::vector<int64_t> offsets(seconds);
    for (int s = 0; s < seconds; ++s) mvGetTrackDataOffset(m.track, s, &offsets[std::size_t(s)]);
    int fd = open(m.file.c_str(), O_RDONLY);
    std::vector<unsigned char> buffer(std::size_t(piece) * frameBytes);
    for (auto _ : state)
        for (int64_t t = 0; t < int64_t(rate) * seconds; t += piece) {
            // Finds the chunk and the place in it, and clips the read at the chunk's end. At t =
            // 83790 the chunk is 1, within is 39690 and 4410 frames are left, just a full piece.
            int64_t chunk = t / rate;
            int64_t within = t % rate;
            int64_t first = std::min<int64_t>(piece, rate - within);
            ssize_t got = pread(fd, buffer.data(), std::size_t(first) * frameBytes,
                                offsets[std::size_t(chunk)] + within * frameBytes);
            if (first < piece)
                got +=
                    pread(fd, buffer.data() + first * frameBytes,
                          std::size_t(piece - first) * frameBytes, offsets[std::size_t(chunk + 1)]);
            benchmark::DoNotOptimize(got);
        }
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * rate * seconds * frameBytes);
}
BENCHMARK(BM_RenderAudioPread)->Unit(benchmark::kMillisecond);

}  // namespace
