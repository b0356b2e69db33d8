// MPEG-1 streams ffmpeg makes at test time, ffmpeg's own decode of them,
// and opening them through the library.
#ifndef TESTS_MOVIE_FORMATS_MPEG1_MPEG1FIXTURE_H
#define TESTS_MOVIE_FORMATS_MPEG1_MPEG1FIXTURE_H

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/FrameCompare.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtracks.h"
#include "tests/movie/support/MovieFixture.h"
#include "tests/support/ExternalTool.h"

using Bytes = std::vector<unsigned char>;

struct Mpeg1Fixture : MovieFixture {
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr int kFrameBytes = kWidth * kHeight * 4;

    //! `seconds` of a moving picture at 25 fps with two B pictures between
    //! anchors; with `audioSeconds` > 0, a system stream with MPEG-1 layer
    //! II sound, else a video stream alone.
    std::string make(double seconds, double audioSeconds = 0, const std::string& name = "")
    {
        std::string path = temp.file(name.empty() ? "made" + std::to_string(++_made) + ".mpg" : name);
        std::vector<std::string> args = {"-f", "lavfi", "-i",
                                         "testsrc=size=160x120:rate=25:duration=" +
                                             std::to_string(seconds)};
        if (audioSeconds > 0)
            for (const std::string& a :
                 {std::string("-f"), std::string("lavfi"), std::string("-i"),
                  "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(audioSeconds)})
                args.push_back(a);
        for (const char* a : {"-c:v", "mpeg1video", "-bf", "2", "-g", "12", "-q:v", "3"})
            args.push_back(a);
        if (audioSeconds > 0)
            for (const char* a : {"-c:a", "mp2", "-b:a", "128k", "-f", "mpeg"}) args.push_back(a);
        else
            for (const char* a : {"-f", "mpeg1video"}) args.push_back(a);
        args.push_back(path);
        EXPECT_TRUE(runFfmpeg(args));
        return path;
    }

    //! ffmpeg's frames of `path`, X, B, G, R, each bottom row first.
    std::vector<Bytes> referenceFrames(const std::string& path)
    {
        std::string out = temp.file("decoded" + std::to_string(++_made) + ".raw");
        EXPECT_TRUE(runFfmpeg({"-i", path, "-map", "0:v", "-fps_mode", "passthrough", "-f",
                               "rawvideo", "-pix_fmt", "abgr", out}));
        Bytes all = readBytes(out);
        std::vector<Bytes> frames;
        for (size_t at = 0; at + kFrameBytes <= all.size(); at += kFrameBytes) {
            Bytes f(kFrameBytes);
            for (int r = 0; r < kHeight; ++r)
                std::copy_n(all.begin() + long(at + size_t(r) * kWidth * 4), kWidth * 4,
                            f.begin() + long((kHeight - 1 - r) * kWidth * 4));
            frames.push_back(f);
        }
        return frames;
    }

    //! ffmpeg's samples of `path`, 16-bit big-endian.
    Bytes referenceSamples(const std::string& path)
    {
        std::string out = temp.file("samples" + std::to_string(++_made) + ".raw");
        EXPECT_TRUE(runFfmpeg({"-c:a", "mp2", "-i", path, "-map", "0:a", "-f", "s16be", out}));
        return readBytes(out);
    }

    static double psnr(const Bytes& a, const Bytes& b) { return framecompare::psnrOfPixels(a, b); }

    int _made = 0;
};

#endif
