// Reading the maker's version-2 files and OMF movies to packing 1001,
// against libavcodec decoding the same JPEG data and sws_scale to ABGR on
// one thread:
//  - a version-2 file of 600 ffmpeg-made 640x480 JPEG frames (-q:v 3):
//    mvOpenFile and mvReadFrames of every frame;
//  - an OMF movie of 300 interlaced 640x480 JPEG frames through the
//    stand-in toolkit: every frame read (the reading header before each
//    field), against the stored fields decoded one by one.
// Files are made before timing.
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
#include "movie/api/MVtracks.h"
#include "movie/internal/MVomfi.h"
#include "platform/base/ByteOrder.h"
#include "platform/cl/ClJpegDecoder.h"
#include "platform/mediaparams/ImageParams.h"
#include "tests/movie/support/AvReference.h"
#include "tests/support/ExternalTool.h"

namespace {

// Times the reading of two older movie formats against direct decoding of the same JPEG data.
// Version2File assembles its file byte by byte from ffmpeg's JPEG stream and keeps the pictures in
// memory; OmfMovie writes and reopens its file through the library and keeps the compressed
// fields. Each fixture is built once and shared by a library benchmark and a reference benchmark,
// which runs AvJpeg over the kept data with no file access in its loop. The reference benchmarks
// first check the number of kept images, so an incomplete fixture skips them.
constexpr int width = 640;
constexpr int height = 480;
constexpr std::size_t frameBytes = std::size_t(width) * height * 4;
using Bytes = std::vector<unsigned char>;

std::string tempDir()
{
    char pattern[] = "/tmp/mvoldbenchXXXXXX";
    // The result is built as a string before the local array goes away; it is empty when no
    // directory could be made.
    return mkdtemp(pattern) ? pattern : "";
}

// The JPEG images of a stream laid end to end.
std::vector<Bytes> splitJpeg(const Bytes& stream)
{
    std::vector<Bytes> out;
    std::size_t start = 0;
    // FF D9 is JPEG's end marker and can't occur inside compressed scan data, where a data byte FF
    // is followed by a stuffed 00. With the marker at 100 and 101, the image ends before byte 102
    // and the next starts there. Bytes after the last marker are dropped, and an empty stream
    // gives no images.
    for (std::size_t i = 2; i + 1 < stream.size(); ++i)
        if (stream[i] == 0xFF && stream[i + 1] == 0xD9) {
            out.emplace_back(stream.begin() + long(start), stream.begin() + long(i + 2));
            start = i + 2;
        }
    return out;
}

// Decodes JPEG images and converts each to ABGR.
struct AvJpeg {
    AvJpeg()
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
        context = avcodec_alloc_context3(codec);
        context->thread_count = 1;
        avcodec_open2(context, codec, nullptr);
        packet = av_packet_alloc();
        picture = av_frame_alloc();
    }
    ~AvJpeg()
    {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
    // The output size follows the decoded picture, so out needs room for its width * height * 4
    // bytes. When no picture comes out, out is left as it was.
    void decode(const unsigned char* data, int size, unsigned char* out)
    {
        av_new_packet(packet, size);
        std::copy(data, data + size, packet->data);
        avcodec_send_packet(context, packet);
        // Can be released at once: the decoder holds its own reference to whatever data it still
        // needs.
        av_packet_unref(packet);
        if (avcodec_receive_frame(context, picture) < 0) return;
        // Kept between calls, so a run of equal pictures sets up the conversion once; a picture of
        // another size or format gets a new scaler.
        scaler = sws_getCachedContext(scaler, picture->width, picture->height,
                                      AVPixelFormat(picture->format), picture->width,
                                      picture->height, AV_PIX_FMT_ABGR, SWS_BICUBIC, nullptr,
                                      nullptr, nullptr);
        uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
        int strides[4] = {picture->width * 4, 0, 0, 0};
        sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
        av_frame_unref(picture);
    }
    AVCodecContext* context;
    AVPacket* packet;
    AVFrame* picture;
    // Null until the first picture is converted; sws_freeContext accepts null, so an unused
    // decoder can be destroyed too.
    SwsContext* scaler = nullptr;
};

// Version 2: header, one record per frame, then the frames.
struct Version2File {
    // Has to stay above file, because members are initialized in declaration order and file is
    // built from dir.
    std::string dir = tempDir();
    std::string file = dir + "/old.mv";
    std::vector<Bytes> frames;

    Version2File()
    {
        std::string stream = dir + "/frames.mjpeg";
        runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=15", "-frames:v", "600", "-c:v",
                   "mjpeg", "-q:v", "3", "-f", "mjpeg", stream});
        frames = splitJpeg(readBytes(stream));
        std::remove(stream.c_str());
        // Reserves the 592-byte header and a 20-byte record per frame, all zero, so fields not
        // written below stay 0. With 600 frames the first picture starts at 592 + 12000 = 12592.
        Bytes out(592 + frames.size() * 20, 0);
        byteorder::writeBE32(out.data(), 0x4D4F5649);
        byteorder::writeBE16(out.data() + 4, 2);
        byteorder::writeBE16(out.data() + 6, width);
        byteorder::writeBE16(out.data() + 8, height);
        // The same 15 frames a second at which the pictures were generated.
        byteorder::writeBEDouble(out.data() + 16, 15.0);
        byteorder::writeBE32(out.data() + 28, uint32_t(frames.size()));
        byteorder::writeBE32(out.data() + 32, 10);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Worked out afresh in each turn, because the insert below can move the buffer and
            // leave an older pointer dangling.
            unsigned char* r = out.data() + 592 + i * 20;
            // The present size is where this frame is about to be appended, so it must be read
            // before the insert. If frame 0 starts at 12592 and takes 30000 bytes, frame 1 gets
            // 42592.
            byteorder::writeBE32(r, uint32_t(out.size()));
            byteorder::writeBE32(r + 8, uint32_t(frames[i].size()));
            out.insert(out.end(), frames[i].begin(), frames[i].end());
        }
        writeBytes(file, out);
    }
    ~Version2File()
    {
        std::remove(file.c_str());
        rmdir(dir.c_str());
    }
};

Version2File& version2()
{
    static Version2File f;
    return f;
}

void BM_Version2OpenAndRead(benchmark::State& state)
{
    Version2File& f = version2();
    // The constructor doesn't check ffmpeg's result; a failed or short run shows up here as a
    // wrong count.
    if (f.frames.size() != 600) return state.SkipWithError("no frames");
    Bytes frame(frameBytes);
    for (auto _ : state) {
        // Opened and closed inside the timed loop, so the cost of parsing the header and records
        // counts along with the frames.
        MVid movie = 0, track = 0;
        if (mvOpenFile(f.file.c_str(), O_RDONLY, &movie) != 0 ||
            mvFindTrackByMedium(movie, DM_IMAGE, &track) != 0)
            return state.SkipWithError(mvGetErrorStr(mvGetErrno()));
        for (int i = 0; i < 600; ++i)
            if (mvReadFrames(track, i, 1, uint32_t(frame.size()), frame.data()) != 0)
                return state.SkipWithError(mvGetErrorStr(mvGetErrno()));
        mvClose(movie);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 600);
}
BENCHMARK(BM_Version2OpenAndRead)->Unit(benchmark::kMillisecond);

void BM_Version2Libav(benchmark::State& state)
{
    Version2File& f = version2();
    if (f.frames.size() != 600) return state.SkipWithError("no frames");
    // Made before the loop, so opening the decoder isn't timed.
    AvJpeg av;
    Bytes frame(frameBytes);
    for (auto _ : state)
        for (const Bytes& j : f.frames) av.decode(j.data(), int(j.size()), frame.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * 600);
}
BENCHMARK(BM_Version2Libav)->Unit(benchmark::kMillisecond);

// 300 interlaced frames written through the stand-in toolkit; the fields
// as read (with their headers) kept for the reference.
struct OmfMovie {
    std::string dir = tempDir();
    std::string file = dir + "/interlaced.omf";
    MVid movie = 0;
    MVid track = 0;
    std::vector<Bytes> fields;

    OmfMovie()
    {
        // Comes before the first movie call, so that both writing and reopening find the toolkit
        // at this path.
        __mvOMFI_SetPluginPath(OMF_STANDIN);
        if (!make() || mvOpenFile(file.c_str(), O_RDONLY, &movie) != 0 ||
            mvFindTrackByMedium(movie, DM_IMAGE, &track) != 0) {
            std::fprintf(stderr, "OMF movie: %s\n", mvGetErrorStr(mvGetErrno()));
            movie = 0;
            return;
        }
        for (int i = 0; i < mvGetTrackNumDataIndex(track); ++i) {
            uint32_t size = 0;
            int entry = 0, key = 0;
            int32_t count = 0;
            mvGetTrackDataInfo(track, i, &size, &entry, &key, &count);
            Bytes chunk(size);
            mvReadTrackData(track, i, size, chunk.data());
            // A chunk holds a frame's two fields as two JPEG images back to back. The length of
            // the first gives the cut: for a chunk of 40000 bytes and a first image of 19800, the
            // second field is the remaining 20200.
            int first = clJpegImageLength(chunk.data(), int(chunk.size()));
            // Without a usable length there is no cut to make, so the chunk adds no fields; the
            // total then falls short of 600 and the field benchmark skips.
            if (first <= 0) continue;
            fields.emplace_back(chunk.begin(), chunk.begin() + first);
            fields.emplace_back(chunk.begin() + first, chunk.end());
        }
    }

    bool make()
    {
        DMparams* settings = nullptr;
        DMparams* image = nullptr;
        dmParamsCreate(&settings);
        dmParamsCreate(&image);
        mvSetMovieDefaults(settings, MV_FORMAT_OMFI);
        dmSetImageDefaults(image, width, height, DM_PACKING_CbYCrY);
        dmParamsSetString(image, DM_IMAGE_COMPRESSION, "JPEG");
        // Interlacing is what makes the stored frame two separate field images, on which the
        // splitting in the constructor relies.
        dmParamsSetEnum(image, DM_IMAGE_INTERLACING, DM_IMAGE_INTERLACED_EVEN);
        dmParamsSetFloat(image, DM_IMAGE_QUALITY_SPATIAL, 0.855);
        dmParamsSetFloat(image, DM_IMAGE_RATE, 15.0);
        MVid made = 0, imageTrack = 0;
        bool ok = mvCreateFile(file.c_str(), settings, nullptr, &made) == 0 &&
                  mvAddTrack(made, DM_IMAGE, image, nullptr, &imageTrack) == 0;
        std::string raw = dir + "/frames.raw";
        for (int first = 0; ok && first < 300; first += 60) {
            runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=15", "-vf",
                       "trim=start_frame=" + std::to_string(first) +
                           ":end_frame=" + std::to_string(first + 60),
                       "-f", "rawvideo", "-pix_fmt", "abgr", raw});
            Bytes frames = readBytes(raw);
            // The size is checked first, so the insert is never given fewer bytes than 60 frames
            // need. Positions are frame numbers here, not times.
            ok = frames.size() == 60 * frameBytes &&
                 mvInsertFrames(imageTrack, first, 60, uint32_t(frames.size()), frames.data()) == 0;
        }
        // Must be gone before the destructor's rmdir, which fails on a directory that still holds
        // files.
        std::remove(raw.c_str());
        // The closing result counts as well, since the constructor reopens the file straight
        // afterwards.
        ok = ok && mvClose(made) == 0;
        dmParamsDestroy(settings);
        dmParamsDestroy(image);
        return ok;
    }

    ~OmfMovie()
    {
        if (movie) mvClose(movie);
        std::remove(file.c_str());
        rmdir(dir.c_str());
    }
};

OmfMovie& omfMovie()
{
    static OmfMovie m;
    return m;
}

void BM_OmfRead(benchmark::State& state)
{
    OmfMovie& m = omfMovie();
    if (!m.movie) return state.SkipWithError("no movie");
    Bytes frame(frameBytes);
    // The movie was opened by the fixture, so unlike the version-2 benchmark this loop times
    // reading alone.
    for (auto _ : state)
        for (int i = 0; i < 300; ++i)
            if (mvReadFrames(m.track, i, 1, uint32_t(frame.size()), frame.data()) != 0)
                return state.SkipWithError(mvGetErrorStr(mvGetErrno()));
    state.SetItemsProcessed(int64_t(state.iterations()) * 300);
}
BENCHMARK(BM_OmfRead)->Unit(benchmark::kMillisecond);

void BM_OmfFieldsLibav(benchmark::State& state)
{
    OmfMovie& m = omfMovie();
    if (m.fields.size() != 600) return state.SkipWithError("no fields");
    AvJpeg av;
    Bytes frame(frameBytes);
    // Even-numbered fields go to the upper half of the buffer and odd ones to the lower half, each
    // 640 * 240 * 4 = 614,400 bytes: field 3 starts at 1 * 1,228,800 / 2 = 614,400. The rows of
    // the two fields are not woven together.
    for (auto _ : state)
        for (std::size_t i = 0; i < m.fields.size(); ++i)
            av.decode(m.fields[i].data(), int(m.fields[i].size()),
                      frame.data() + (i % 2) * frameBytes / 2);
    // Two fields make one frame, so 600 decodes count as 300 items, the unit BM_OmfRead uses.
    state.SetItemsProcessed(int64_t(state.iterations()) * 300);
}
BENCHMARK(BM_OmfFieldsLibav)->Unit(benchmark::kMillisecond);

}  // namespace
