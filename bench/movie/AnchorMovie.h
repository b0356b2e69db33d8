// The anchor movie of the QuickTime benchmarks: 640x480, 30 frames/s, 20 s
// of mjpeg at -q:v 3 with 44.1 kHz pcm_s16be sound, made by ffmpeg once per
// run in a private directory. Its sync twin has the same shape with a white
// frame every 30 frames and a tone burst at the start of every second.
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
constexpr int rate = 30;
constexpr int seconds = 20;
constexpr int soundRate = 44100;

struct AnchorFile {
    std::string dir;
    std::string path;

    AnchorFile(const std::string& videoFilter, const std::string& sound)
    {
        char pattern[] = "/tmp/mvqtbenchXXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        path = dir + "/anchor.mov";
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=640x480:rate=30", "-f", "lavfi", "-i",
                        sound, "-t", std::to_string(seconds), "-vf", videoFilter, "-c:v", "mjpeg",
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
    static AnchorFile f("null", "sine=frequency=440:sample_rate=44100");
    return f;
}

//! Frames 0, 30, 60, ... are white; each second starts with 50 ms of a
//! 1 kHz tone, silence otherwise.
inline const AnchorFile& syncAnchor()
{
    static AnchorFile f("drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='eq(mod(n\\,30)\\,0)'",
                        "aevalsrc=if(lt(mod(t\\,1)\\,0.05)\\,0.5*sin(2*PI*1000*t)\\,0):s=44100");
    return f;
}

}  // namespace anchor_movie

#endif
