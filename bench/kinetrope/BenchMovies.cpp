/*
 * Runs ffmpeg to make test movies and decode reference pictures, all as files in one temporary
 * folder created on first use. Each output name is recorded before ffmpeg starts, so the folder's
 * destructor can delete partial results too. Failures come back as empty strings or vectors.
 */
#include "bench/kinetrope/BenchMovies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/ExternalTool.h"

namespace bench_movies {
namespace {

// The folder and the files made in it, removed at exit.
struct Folder {
    Folder()
    {
        char pattern[] = "/tmp/kinetropeBenchXXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~Folder()
    {
        // rmdir takes only an empty directory, so the recorded files go first.
        for (const std::string& f : files) std::remove(f.c_str());
        if (!path.empty()) rmdir(path.c_str());
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string path;
    std::set<std::string> files;
};

Folder& theFolder()
{
    static Folder f;
    return f;
}

bool exists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

const std::string& folder() { return theFolder().path; }

std::string testMovie(const std::string& name, int seconds, int rate)
{
    Folder& f = theFolder();
    if (f.path.empty()) return "";
    std::string path = f.path + "/" + name;
    // The name alone is the key: a second call with it returns the first movie, whatever seconds
    // and rate it asks for.
    if (exists(path)) return path;
    f.files.insert(path);
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=" + std::to_string(rate),
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050", "-t",
                    std::to_string(seconds), "-c:v", "qtrle", "-c:a", "pcm_s16be", path})) {
        // A partial file left here would pass exists() on the next call and be returned as a
        // finished movie.
        std::remove(path.c_str());
        return "";
    }
    return path;
}

std::vector<uint8_t> firstFrameRgb(const std::string& movie)
{
    Folder& f = theFolder();
    std::string out = movie + ".frame0.rgb";
    f.files.insert(out);
    if (!runFfmpeg({"-i", movie, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", out}))
        return {};
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // One rgb24 picture is 320 * 240 * 3 = 230400 bytes; a missing or cut file gives another
    // count.
    if (bytes.size() != std::size_t(width) * height * 3) return {};
    return bytes;
}

}  // namespace bench_movies
