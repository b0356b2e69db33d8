// Reading ffmpeg-made AVI and MPEG-1 files through the library against
// libavformat demuxing with libavcodec decoding on one thread (and
// sws_scale to ABGR for pictures): an AVI of 640x480, 30 frames/s, 20 s of
// mjpeg tagged 'JPEG' at -q:v 3, opened and read frame by frame; an MPEG-1
// system stream of 640x480, 25 frames/s, 20 s (4 Mbit/s, two B pictures
// between anchors, layer II sound) opened without prescan, every frame read
// in order, and its sound rendered 0.1 s per call against the "mp2"
// decoder. The files are made before timing. BM_Mpeg1DecodeRatio gives
// the ratio of the MPEG-1 pictures' decoding to libavcodec's;
// BM_Mpeg1OpenPrescanRatio that of opening the MPEG-1 file with the
// default prescan (every frame counted) to `ffprobe -show_format
// -show_streams` of it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "movie/api/MVedits.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/support/AvReference.h"
#include "tests/support/ExternalTool.h"

namespace {

constexpr int width = 640;
constexpr int height = 480;

struct Files {
    std::string dir, avi, mpeg;

    Files()
    {
        char pattern[] = "/tmp/mvavimpegXXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        avi = dir + "/anchor.avi";
        mpeg = dir + "/anchor.mpg";
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=30", "-t", "20", "-c:v",
                        "mjpeg", "-vtag", "JPEG", "-q:v", "3", "-f", "avi", avi}))
            avi.clear();
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=25", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100", "-t", "20", "-c:v", "mpeg1video",
                        "-b:v", "4M", "-bf", "2", "-c:a", "mp2", "-f", "mpeg", mpeg}))
            mpeg.clear();
    }
    ~Files()
    {
        std::remove(avi.c_str());
        std::remove(mpeg.c_str());
        if (!dir.empty()) rmdir(dir.c_str());
    }
};

const Files& files()
{
    static Files f;
    return f;
}

// Every picture of the file's video, or every sound frame, decoded; the
// pictures into X, B, G, R top row first, or with `bottomUp` in the
// library's layout, bottom row first.
int64_t libavDecode(const std::string& path, bool video, std::vector<unsigned char>& frame,
                    bool bottomUp = false)
{
    SwsContext* scaler = nullptr;
    int64_t count = avDecodeEach(path, video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO,
                                 video ? nullptr : "mp2", [&](AVFrame* picture) {
                                     if (video) avToXbgr(scaler, picture, frame.data(), bottomUp);
                                 });
    sws_freeContext(scaler);
    return count;
}

void libavPictures(benchmark::State& state, const std::string& path)
{
    if (path.empty()) return state.SkipWithError("ffmpeg made no file");
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    int64_t frames = 0;
    for (auto _ : state) frames += libavDecode(path, true, frame);
    state.SetItemsProcessed(frames);
}

void ourPictures(benchmark::State& state, const std::string& path, int mode)
{
    if (path.empty()) return state.SkipWithError("ffmpeg made no file");
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    int64_t frames = 0;
    for (auto _ : state) {
        MVid movie = 0, image = 0;
        if (mvOpenFile(path.c_str(), O_RDONLY | mode, &movie) != DM_SUCCESS ||
            mvFindTrackByMedium(movie, DM_IMAGE, &image) != DM_SUCCESS)
            return state.SkipWithError("open failed");
        for (int i = 0;; ++i, ++frames) {
            int length = mvGetTrackLength(image);
            if (length >= 0 && i >= length) break;
            if (mvReadFrames(image, i, 1, uint32_t(frame.size()), frame.data()) != DM_SUCCESS) break;
        }
        mvClose(movie);
    }
    state.SetItemsProcessed(frames);
}

void BM_AviLibav(benchmark::State& state)
{
    libavPictures(state, files().avi);
}

void BM_AviOpenAndRead(benchmark::State& state)
{
    ourPictures(state, files().avi, 0);
}

void BM_Mpeg1Libav(benchmark::State& state)
{
    libavPictures(state, files().mpeg);
}

void BM_Mpeg1EveryFrame(benchmark::State& state)
{
    ourPictures(state, files().mpeg, MV_MPEG1_NO_PRESCAN);
}

void BM_Mpeg1SoundLibav(benchmark::State& state)
{
    if (files().mpeg.empty()) return state.SkipWithError("ffmpeg made no file");
    std::vector<unsigned char> unused;
    int64_t frames = 0;
    for (auto _ : state) frames += libavDecode(files().mpeg, false, unused);
    state.SetItemsProcessed(frames);
}

void BM_Mpeg1SoundRender(benchmark::State& state)
{
    if (files().mpeg.empty()) return state.SkipWithError("ffmpeg made no file");
    constexpr int tenth = 4410;
    std::vector<unsigned char> buffer(tenth * 2 * 2);
    DMparams* params = nullptr;
    dmParamsCreate(&params);
    dmSetAudioDefaults(params, 16, 44100, 1);
    int64_t calls = 0;
    for (auto _ : state) {
        MVid movie = 0;
        if (mvOpenFile(files().mpeg.c_str(), O_RDONLY | MV_MPEG1_NO_PRESCAN, &movie) != DM_SUCCESS)
            return state.SkipWithError("open failed");
        uint32_t bytes = 0;
        int frames = 0;
        for (int64_t at = 0; at + tenth <= 20 * 44100; at += tenth, ++calls)
            mvRenderMovieToAudioBuffer(movie, at, tenth, 44100, 0, uint32_t(buffer.size()), &bytes,
                                       &frames, buffer.data(), params);
        mvClose(movie);
    }
    dmParamsDestroy(params);
    state.SetItemsProcessed(calls);
}

// Every frame of the file read in order through the library; the count.
int64_t ourBottomUp(const std::string& path, std::vector<unsigned char>& frame)
{
    MVid movie = 0, image = 0;
    if (mvOpenFile(path.c_str(), O_RDONLY | MV_MPEG1_NO_PRESCAN, &movie) != DM_SUCCESS) return -1;
    int64_t frames = 0;
    if (mvFindTrackByMedium(movie, DM_IMAGE, &image) == DM_SUCCESS)
        while (mvReadFrames(image, int(frames), 1, uint32_t(frame.size()), frame.data()) ==
               DM_SUCCESS)
            ++frames;
    mvClose(movie);
    return frames;
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The library's MPEG-1 decoding against libavcodec and libswscale giving
// the same frames in the same layout: rounds alternate, each timed in
// process CPU time (the machine may be loaded); the ratio's median and
// range over the rounds.
void BM_Mpeg1DecodeRatio(benchmark::State& state)
{
    const std::string& path = files().mpeg;
    if (path.empty()) return state.SkipWithError("ffmpeg made no file");
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    constexpr int rounds = 7;
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            double start = processSeconds();
            int64_t theirs = libavDecode(path, true, frame, true);
            double middle = processSeconds();
            int64_t ours = ourBottomUp(path, frame);
            double end = processSeconds();
            if (ours != theirs || ours <= 0) return state.SkipWithError("frame counts differ");
            ratios.push_back((end - middle) / (middle - start));
        }
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The image track's length after an open with the default prescan, or -1.
int openedLength(const std::string& path)
{
    MVid movie = 0, image = 0;
    if (mvOpenFile(path.c_str(), O_RDONLY, &movie) != DM_SUCCESS) return -1;
    int length = mvFindTrackByMedium(movie, DM_IMAGE, &image) == DM_SUCCESS
                     ? mvGetTrackLength(image)
                     : -1;
    mvClose(movie);
    return length;
}

// Opening with the default prescan (the frames counted, the stream
// indexed) and closing, in this process, against ffprobe describing the
// file's format and streams, a program of its own (its start-up counts):
// rounds timed by wall clock, alternating which goes first, after one
// untimed round of each. The frame count must be libavcodec's.
void BM_Mpeg1OpenPrescanRatio(benchmark::State& state)
{
    const std::string& path = files().mpeg;
    if (path.empty()) return state.SkipWithError("ffmpeg made no file");
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    const int64_t pictures = libavDecode(path, true, frame);
    const std::vector<std::string> probe = {"ffprobe", "-loglevel", "error", "-show_format",
                                            "-show_streams", path};
    if (openedLength(path) != pictures || !runTool(probe))
        return state.SkipWithError("the frame count differs from libavcodec's, or ffprobe failed");
    constexpr int rounds = 9;
    std::vector<double> ratios, ourTimes, theirTimes;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            double ours = 0, theirs = 0;
            int length = 0;
            bool probed = false;
            auto timeOurs = [&] {
                double start = wallSeconds();
                length = openedLength(path);
                ours = wallSeconds() - start;
            };
            auto timeTheirs = [&] {
                double start = wallSeconds();
                probed = runTool(probe);
                theirs = wallSeconds() - start;
            };
            if (r % 2 == 0) {
                timeOurs();
                timeTheirs();
            } else {
                timeTheirs();
                timeOurs();
            }
            if (length != pictures || !probed) return state.SkipWithError("a round failed");
            ratios.push_back(ours / theirs);
            ourTimes.push_back(ours);
            theirTimes.push_back(theirs);
        }
    }
    for (auto* v : {&ratios, &ourTimes, &theirTimes}) std::sort(v->begin(), v->end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
    state.counters["open_ms"] = ourTimes[ourTimes.size() / 2] * 1e3;
    state.counters["ffprobe_ms"] = theirTimes[theirTimes.size() / 2] * 1e3;
}

BENCHMARK(BM_AviLibav)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_AviOpenAndRead)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Mpeg1Libav)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Mpeg1EveryFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Mpeg1SoundLibav)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Mpeg1SoundRender)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Mpeg1DecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Mpeg1OpenPrescanRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
