// copyTracksToFile with the data copied (share 0) of a whole 20 s 640x480
// 30 frames/s mjpeg + pcm_s16be QuickTime movie into QuickTime, against a
// libavformat stream-copy remux of the same file into a .mov (no
// decoding). For information: copyFile of that movie against a plain loop
// of 16 KiB reads and writes. The file is made before timing.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include "kinetrope/moviecopy/FileCopy.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "tests/support/ExternalTool.h"

namespace {

// The source movie and the output path, in a temporary folder. An empty path tells the benchmarks
// that the folder or the movie could not be made, so they test it before their loops.
struct Anchor {
    std::string dir, path, out;
    Anchor()
    {
        char pattern[] = "/tmp/kinexportbenchXXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        path = dir + "/anchor.mov";
        out = dir + "/out.mov";
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=30", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100", "-t", "20", "-c:v", "mjpeg",
                        "-q:v", "3", "-c:a", "pcm_s16be", path}))
            path.clear();
    }
    ~Anchor()
    {
        std::remove(path.c_str());
        std::remove(out.c_str());
        rmdir(dir.c_str());
    }
};

// The first caller pays for the ffmpeg run, ahead of its timed loop; the other benchmarks reuse
// the same movie.
const Anchor& anchor()
{
    static Anchor a;
    return a;
}

void BM_CopyTracksToFile(benchmark::State& state)
{
    const Anchor& a = anchor();
    if (a.path.empty()) return state.SkipWithError("ffmpeg made no file");
    for (auto _ : state) {
        MVid movie = 0;
        if (mvOpenFile(a.path.c_str(), O_RDONLY, &movie) != DM_SUCCESS)
            return state.SkipWithError("open failed");
        int32_t scale = mvGetMovieTimeScale(movie);
        // One equal record per track. The duration is asked for in the movie's own time scale and
        // stored with that scale, so the two agree without conversion.
        std::vector<TrackCopySpec> records(static_cast<size_t>(mvGetNumTracks(movie)),
                                           TrackCopySpec{1, 0, 0, mvGetMovieDuration(movie, scale), scale});
        // The addresses are taken once records has its final size; growing it afterwards could
        // move the elements and leave these pointers dangling.
        std::vector<TrackCopySpec*> pointers;
        for (TrackCopySpec& r : records) pointers.push_back(&r);
        if (copyTracksToFile(a.out.c_str(), MV_FORMAT_QT, movie, pointers.data(), 0) != 0)
            state.SkipWithError("copy failed");
        mvDestroyMovie(movie);
    }
}
BENCHMARK(BM_CopyTracksToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: demux and mux every packet, no decoding.
void BM_RemuxBaseline(benchmark::State& state)
{
    const Anchor& a = anchor();
    if (a.path.empty()) return state.SkipWithError("ffmpeg made no file");
    for (auto _ : state) {
        AVFormatContext* in = nullptr;
        AVFormatContext* out = nullptr;
        if (avformat_open_input(&in, a.path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(in, nullptr) < 0 ||
            avformat_alloc_output_context2(&out, nullptr, "mov", a.out.c_str()) < 0)
            return state.SkipWithError("libavformat refused");
        for (unsigned i = 0; i < in->nb_streams; ++i) {
            AVStream* s = avformat_new_stream(out, nullptr);
            avcodec_parameters_copy(s->codecpar, in->streams[i]->codecpar);
            // A tag from the source container may not suit the output; zero lets the muxer choose
            // its own.
            s->codecpar->codec_tag = 0;
            // Only a hint: avformat_write_header may pick another time base, which is why packets
            // are rescaled below.
            s->time_base = in->streams[i]->time_base;
        }
        avio_open(&out->pb, a.out.c_str(), AVIO_FLAG_WRITE);
        if (avformat_write_header(out, nullptr) < 0) return state.SkipWithError("header refused");
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(in, packet) >= 0) {
            // Stamps count in the time base of their stream. With 1/600 in and 1/15360 out, a
            // stamp of 20 becomes 20 * 15360 / 600 = 512, the same 1/30 s.
            av_packet_rescale_ts(packet, in->streams[packet->stream_index]->time_base,
                                 out->streams[packet->stream_index]->time_base);
            // This call takes over the packet's data and leaves the packet blank, so the next read
            // can reuse it without an unref.
            av_interleaved_write_frame(out, packet);
        }
        // The trailer flushes queued packets and writes the movie's index, so it must come before
        // the output is closed.
        av_write_trailer(out);
        av_packet_free(&packet);
        avio_closep(&out->pb);
        avformat_free_context(out);
        avformat_close_input(&in);
    }
}
BENCHMARK(BM_RemuxBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFile(benchmark::State& state)
{
    const Anchor& a = anchor();
    if (a.path.empty()) return state.SkipWithError("ffmpeg made no file");
    for (auto _ : state) {
        if (copyFile(a.path.c_str(), a.out.c_str()) != 0) state.SkipWithError("copy failed");
    }
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline for copyFile: read and write 16 KiB at a time.
void BM_PlainCopyLoop(benchmark::State& state)
{
    const Anchor& a = anchor();
    if (a.path.empty()) return state.SkipWithError("ffmpeg made no file");
    std::vector<char> block(16384);
    for (auto _ : state) {
        int in = open(a.path.c_str(), O_RDONLY);
        // O_TRUNC drops what an earlier pass or benchmark wrote, whose tail could otherwise remain
        // past the end of a shorter copy.
        int out = open(a.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ssize_t n;
        // The last block may be short: 40000 bytes would go as 16384, 16384 and 7232. Zero at the
        // end of the file, or -1 on an error, stops the loop.
        while ((n = read(in, block.data(), block.size())) > 0) {
            if (write(out, block.data(), static_cast<size_t>(n)) != n) break;
        }
        close(in);
        close(out);
    }
}
BENCHMARK(BM_PlainCopyLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
