// Decoding 640x480 Animation (24-bit) and JPEG (4:4:4, full range) movies
// into the library's frame layout, timed by CPU time in alternated rounds:
//  - whole process: movie_decode_tool (every frame through mvReadFrames)
//    against `ffmpeg -threads 1 -i X -pix_fmt rgba -f null -`, each
//    run as a child and its CPU time (user and system, all threads) taken
//    from wait4; ffmpeg's decoding alone (`-f null -` without the
//    conversion) is shown beside it;
//  - in process: every JPEG packet through the codec layer
//    (__mvCD_Decompress, packing 1001, top row first) against libavcodec
//    and sws_scale into ABGR on one thread.
// Prints each round's ratio, then the median and range of each.
//   movie_decode_bench [rounds]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "movie/internal/MVcodec.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/support/AvReference.h"
#include "tests/support/ExternalTool.h"

namespace {

constexpr int width = 640;
constexpr int height = 480;

double processCpu()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs `a` and `b` alternately, `a` first in even rounds, after one
// untimed run of each; each gives its CPU seconds (false on failure).
// Prints each round and the ratio's median and range; false on failure.
bool compare(const char* title, const char* ours, const char* theirs, int rounds,
             const std::function<bool(double*)>& a, const std::function<bool(double*)>& b)
{
    double timeA = 0, timeB = 0;
    if (!a(&timeA) || !b(&timeB)) {
        std::fprintf(stderr, "%s: a run failed\n", title);
        return false;
    }
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        bool ok = r % 2 == 0 ? a(&timeA) && b(&timeB) : b(&timeB) && a(&timeA);
        if (!ok) {
            std::fprintf(stderr, "%s: a run failed\n", title);
            return false;
        }
        ratios.push_back(timeA / timeB);
        std::printf("%s round %d: %s %.3f s, %s %.3f s, ratio %.2f\n", title, r + 1, ours, timeA,
                    theirs, timeB, ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s: %s / %s: median %.2f (range %.2f-%.2f) over %d rounds\n\n", title, ours,
                theirs, ratios[ratios.size() / 2], ratios.front(), ratios.back(), rounds);
    std::fflush(stdout);
    return true;
}

bool wholeProcess(const char* title, const std::string& file, int rounds)
{
    auto ours = [&](double* cpu) { return runTool({DECODE_TOOL, file}, cpu); };
    auto ffmpeg = [&](std::vector<std::string> output) {
        std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-threads",
                                         "1", "-i", file};
        args.insert(args.end(), output.begin(), output.end());
        return [args](double* cpu) { return runTool(args, cpu); };
    };
    return compare(title, "movie_decode_tool", "ffmpeg -pix_fmt rgba", rounds, ours,
                   ffmpeg({"-pix_fmt", "rgba", "-f", "null", "-"})) &&
           compare(title, "movie_decode_tool", "ffmpeg decoding alone", rounds, ours,
                   ffmpeg({"-f", "null", "-"}));
}

// Every packet through the codec layer into packing 1001, top row first.
bool codecLayer(const AvVideo& video, double* cpu)
{
    MVcodec* codec = nullptr;
    if (__mvCD_Create(nullptr, "JPEG", width, height, 24, 30.0f, 0.75f, 0.75f, 0, 5,
                      DM_PACKING_RGBX, 0, DM_TOP_TO_BOTTOM, &codec) != 0)
        return false;
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    double start = processCpu();
    bool ok = true;
    for (const AvPacketCopy& p : video.packets)
        ok = ok && __mvCD_Decompress(codec, int(p.data.size()), p.data.data(), frame.data()) == 0;
    *cpu = processCpu() - start;
    __mvCD_Destroy(codec);
    return ok;
}

// The same packets through libavcodec on one thread and sws_scale into
// ABGR, top row first; the scaler is made once.
bool libav(const AvVideo& video, double* cpu)
{
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    context->width = width;
    context->height = height;
    context->thread_count = 1;
    AVPacket* packet = av_packet_alloc();
    AVFrame* picture = av_frame_alloc();
    bool ok = avcodec_open2(context, decoder, nullptr) >= 0;
    SwsContext* scaler = nullptr;
    std::vector<unsigned char> frame(std::size_t(width) * height * 4);
    uint8_t* planes[4] = {frame.data()};
    int strides[4] = {width * 4};
    double start = processCpu();
    for (const AvPacketCopy& p : video.packets) {
        if (!ok || av_new_packet(packet, int(p.data.size())) < 0) {
            ok = false;
            break;
        }
        std::copy(p.data.begin(), p.data.end(), packet->data);
        ok = avcodec_send_packet(context, packet) >= 0 && avcodec_receive_frame(context, picture) >= 0;
        av_packet_unref(packet);
        if (!ok) break;
        if (!scaler)
            scaler = sws_getContext(width, height, AVPixelFormat(picture->format), width, height,
                                    AV_PIX_FMT_ABGR, SWS_BICUBIC, nullptr, nullptr, nullptr);
        ok = scaler && sws_scale(scaler, picture->data, picture->linesize, 0, height, planes,
                                 strides) == height;
        av_frame_unref(picture);
    }
    *cpu = processCpu() - start;
    sws_freeContext(scaler);
    av_frame_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    av_log_set_level(AV_LOG_ERROR);
    char pattern[] = "/var/tmp/mvdecodebenchXXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = pattern;
    const std::string input = "testsrc=size=640x480:rate=30";
    const std::string animation = dir + "/qtrle.mov", jpeg = dir + "/mjpeg.mov";
    // 20 s of ffmpeg's test picture: qtrle is 24-bit RGB, mjpeg at -q:v 3
    // full-range 4:4:4.
    bool made = runFfmpeg({"-f", "lavfi", "-i", input, "-t", "20", "-c:v", "qtrle", animation}) &&
                runFfmpeg({"-f", "lavfi", "-i", input, "-t", "20", "-c:v", "mjpeg", "-q:v", "3", jpeg});
    AvVideo jpegVideo = made ? demuxVideo(jpeg) : AvVideo{};
    bool ok = made && !jpegVideo.packets.empty();
    if (!ok) std::fprintf(stderr, "ffmpeg made no movies\n");
    ok = ok && wholeProcess("Animation 640x480 whole process CPU", animation, rounds);
    ok = ok && wholeProcess("JPEG 640x480 whole process CPU", jpeg, rounds);
    ok = ok && compare("JPEG 640x480 in process CPU", "codec layer", "libavcodec + libswscale",
                       rounds, [&](double* cpu) { return codecLayer(jpegVideo, cpu); },
                       [&](double* cpu) { return libav(jpegVideo, cpu); });
    std::remove(animation.c_str());
    std::remove(jpeg.c_str());
    rmdir(dir.c_str());
    return ok ? 0 : 1;
}
