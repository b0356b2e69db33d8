// Copying a large QuickTime movie with its data (copyTracksToFile) against
// `ffmpeg -i X -c copy out.mov`: each a whole process (this program with
// --copy, and ffmpeg), timed by wall clock in rounds that alternate which
// goes first; prints each round's ratio, then the median and the range of
// the rounds where ours went first, of those where ffmpeg went first, and
// of all. A save flushes the new file to disk before it takes the name, and
// ffmpeg does not: the ratios are also given against ffmpeg followed by a
// flush of its output (`sync FILE`), which is like for like. The movie
// (MJPEG video and 16-bit sound, about 410 MB) is made with ffmpeg first.
//   movie_copy_bench [rounds]      the timed comparison (10 rounds at least)
//   movie_copy_bench --copy IN OUT one copy, to compare files across builds
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kinetrope/moviecopy/MovieCopy.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "tests/support/ExternalTool.h"

namespace {

int copyWhole(const char* from, const char* to)
{
    MVid movie = 0;
    if (mvOpenFile(from, O_RDONLY, &movie) != DM_SUCCESS) return -1;
    int32_t scale = mvGetMovieTimeScale(movie);
    std::vector<TrackCopySpec> specs(size_t(mvGetNumTracks(movie)),
                                     TrackCopySpec{1, 0, 0, mvGetMovieDuration(movie, scale), scale});
    std::vector<TrackCopySpec*> pointers;
    for (TrackCopySpec& s : specs) pointers.push_back(&s);
    int result = copyTracksToFile(to, MV_FORMAT_QT, movie, pointers.data(), 0);
    mvDestroyMovie(movie);
    return result;
}

double seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long long fileSize(const std::string& path)
{
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? (long long)s.st_size : -1;
}

// Median and range of some ratios.
void report(const char* peer, const char* what, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("copyTracksToFile / %s, %s: median %.2f (range %.2f-%.2f) over %zu rounds\n", peer, what,
                ratios[ratios.size() / 2], ratios.front(), ratios.back(), ratios.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--copy") == 0) return copyWhole(argv[2], argv[3]) == 0 ? 0 : 1;
    int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10;
    char pattern[] = "/var/tmp/mvcopybenchXXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string dir = pattern;
    std::string movie = dir + "/large.mov", ours = dir + "/ours.mov", theirs = dir + "/theirs.mov";
    // About 410 MB in some 54,000 chunks (small pictures and the sound
    // between them, as in long recordings): a minute encoded, then repeated
    // by a stream copy (encoding all of it would take minutes).
    std::string piece = dir + "/piece.mov";
    bool made = runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30", "-f", "lavfi",
                           "-i", "sine=frequency=440:sample_rate=44100", "-t", "60", "-c:v",
                           "mjpeg", "-q:v", "1", "-c:a", "pcm_s16be", piece}) &&
                runFfmpeg({"-stream_loop", "14", "-i", piece, "-c", "copy", movie});
    std::remove(piece.c_str());
    if (!made) {
        std::fprintf(stderr, "ffmpeg made no movie\n");
        std::remove(movie.c_str());
        rmdir(dir.c_str());
        return 1;
    }
    std::printf("movie: %.0f MB\n", double(fileSize(movie)) / 1e6);
    auto ourCopy = [&] { return runTool({"/proc/self/exe", "--copy", movie, ours}); };
    double theirFlush = 0;
    auto theirCopy = [&] {
        if (!runFfmpeg({"-i", movie, "-c", "copy", theirs})) return false;
        auto start = std::chrono::steady_clock::now();
        bool ok = runTool({"sync", theirs});
        theirFlush = seconds(start);
        return ok;
    };
    auto timed = [&](const auto& copy, double* time) {
        // The other copy's written pages go to disk first, not during this one.
        ::sync();
        auto start = std::chrono::steady_clock::now();
        bool ok = copy();
        *time = seconds(start);
        return ok;
    };
    // A first untimed round of each brings the movie into the page cache;
    // then the two alternate which goes first.
    double ourTime = 0, theirTime = 0;
    bool failed = !timed(ourCopy, &ourTime) || !timed(theirCopy, &theirTime);
    std::vector<double> ratios, oursFirst, theirsFirst, flushed, flushedOursFirst, flushedTheirsFirst;
    for (int r = 0; r < rounds && !failed; ++r) {
        std::remove(ours.c_str());
        std::remove(theirs.c_str());
        bool ourTurn = r % 2 == 0;
        if (ourTurn)
            failed = !timed(ourCopy, &ourTime) || !timed(theirCopy, &theirTime);
        else
            failed = !timed(theirCopy, &theirTime) || !timed(ourCopy, &ourTime);
        // theirTime holds ffmpeg and the flush of its output.
        ratios.push_back(ourTime / (theirTime - theirFlush));
        (ourTurn ? oursFirst : theirsFirst).push_back(ratios.back());
        flushed.push_back(ourTime / theirTime);
        (ourTurn ? flushedOursFirst : flushedTheirsFirst).push_back(flushed.back());
        std::printf("round %d (%s first): copyTracksToFile %.3f s, ffmpeg -c copy %.3f s + flush %.3f s,"
                    " ratio %.2f, flushed %.2f\n",
                    r + 1, ourTurn ? "ours" : "ffmpeg", ourTime, theirTime - theirFlush, theirFlush,
                    ratios.back(), flushed.back());
    }
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
    std::remove(movie.c_str());
    rmdir(dir.c_str());
    if (failed) {
        std::fprintf(stderr, "a copy failed\n");
        return 1;
    }
    report("ffmpeg -c copy", "ours first", oursFirst);
    report("ffmpeg -c copy", "ffmpeg first", theirsFirst);
    report("ffmpeg -c copy", "all", ratios);
    report("ffmpeg -c copy + flush", "ours first", flushedOursFirst);
    report("ffmpeg -c copy + flush", "ffmpeg first", flushedTheirsFirst);
    report("ffmpeg -c copy + flush", "all", flushed);
    return 0;
}
