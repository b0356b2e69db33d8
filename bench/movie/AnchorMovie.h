// The anchor movie of the QuickTime benchmarks: 640x480, 30 frames/s, 20 s
// of mjpeg at -q:v 3 with 44.1 kHz pcm_s16be sound, made by ffmpeg once per
// run in a private directory.
#ifndef BENCH_MOVIE_ANCHORMOVIE_H
#define BENCH_MOVIE_ANCHORMOVIE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/ExternalTool.h"

namespace anchor_movie {

constexpr int width = 640;
constexpr int height = 480;

struct AnchorFile {
    std::string dir;
    std::string path;

    AnchorFile()
    {
        char pattern[] = "/tmp/mvqtbenchXXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        path = dir + "/anchor.mov";
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=30", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100", "-t", "20", "-c:v", "mjpeg",
                        "-q:v", "3", "-c:a", "pcm_s16be", path}))
            path.clear();
    }
    ~AnchorFile()
    {
        if (!path.empty()) std::remove(path.c_str());
        if (!dir.empty()) rmdir(dir.c_str());
    }
};

inline const AnchorFile& anchor()
{
    static AnchorFile f;
    return f;
}

}  // namespace anchor_movie

#endif
