/*
 * Encodes the clip with ffmpeg, then decodes that same file to raw RGB as the reference. Both
 * paths are set only when both runs succeed, and a failed encode skips the decode.
 */
#include "ClipMovie.h"

#include "tests/support/ExternalTool.h"

ClipMovie makeClipMovie(const std::string& dir)
{
    ClipMovie clip;
    const std::string movie = dir + "/clip.mov";
    const std::string frames = dir + "/clip.rgb";
    bool made = runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=4",
                           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=4",
                           "-c:v", "qtrle", "-c:a", "pcm_s16be", "-ac", "1", movie})
             && runFfmpeg({"-i", movie, "-f", "rawvideo", "-pix_fmt", "rgb24", frames});
    if (made) {
        clip.path = movie;
        clip.framesPath = frames;
    }
    return clip;
}
