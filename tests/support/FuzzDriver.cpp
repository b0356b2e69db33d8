// main() of a fuzz target built without libFuzzer. It runs the target on
// every file of the corpus folders (or files) named on the command line, as
// it is and as -rounds=N damaged copies (cut short, bytes changed, dropped,
// inserted or repeated; the same copies on every run), so a normal test run
// covers the seeds and the error paths next to them. A finding ends the
// process as it would under the fuzzer: a trap, an abort or a sanitizer
// report; the input is saved first to fuzz-input-<pid> for replay (run it
// alone with -rounds=0 and that file).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

using Bytes = std::vector<uint8_t>;

// Deterministic: a finding reproduces on every run and every machine.
struct Random {
    uint64_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 11);
    }
    size_t below(size_t n) { return n ? next() % n : 0; }
};

void addFile(const std::string& path, std::vector<std::string>& files)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        files.push_back(path);
        return;
    }
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) addFile(path + "/" + n, files);
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Values that sit on the edges readers check.
const uint32_t kEdges[] = {0, 1, 0x7f, 0x80, 0xff, 0x100, 0x7fff, 0x8000, 0xffff,
                           0x7fffffff, 0x80000000u, 0xffffffffu};

void damage(Bytes& b, Random& r)
{
    int changes = 1 + static_cast<int>(r.below(4));
    for (int i = 0; i < changes; ++i) {
        switch (r.below(7)) {
        case 0:
            if (!b.empty()) b[r.below(b.size())] ^= static_cast<uint8_t>(1u << r.below(8));
            break;
        case 1:
            if (!b.empty()) b[r.below(b.size())] = static_cast<uint8_t>(r.next());
            break;
        case 2:  // a big-endian edge value over 1, 2 or 4 bytes
            if (!b.empty()) {
                uint32_t v = kEdges[r.below(sizeof kEdges / sizeof kEdges[0])];
                size_t width = size_t(1) << r.below(3);
                size_t at = r.below(b.size());
                for (size_t k = 0; k < width && at + k < b.size(); ++k)
                    b[at + k] = static_cast<uint8_t>(v >> (8 * (width - 1 - k)));
            }
            break;
        case 3:
            if (!b.empty()) b.erase(b.begin() + static_cast<long>(r.below(b.size())));
            break;
        case 4:
            b.insert(b.begin() + static_cast<long>(r.below(b.size() + 1)), static_cast<uint8_t>(r.next()));
            break;
        case 5:
            b.resize(r.below(b.size() + 1));
            break;
        default:  // repeat a piece in place
            if (!b.empty()) {
                size_t from = r.below(b.size());
                size_t n = 1 + r.below(std::min<size_t>(b.size() - from, 64));
                Bytes piece(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
                b.insert(b.begin() + static_cast<long>(r.below(b.size() + 1)), piece.begin(), piece.end());
            }
            break;
        }
    }
}

std::string g_replay;

void run(const Bytes& input)
{
    // Saved before the run, removed after it: what is left behind crashed.
    {
        std::ofstream out(g_replay, std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    // A copy of exactly the input's size, so reading past it is caught.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(input.size() ? input.size() : 1));
    if (!input.empty()) std::memcpy(copy, input.data(), input.size());
    LLVMFuzzerTestOneInput(copy, input.size());
    std::free(copy);
}

}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int rounds = 300;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-rounds=", 8) == 0) rounds = std::atoi(argv[i] + 8);
        else addFile(argv[i], files);
    }
    if (files.empty()) {
        std::fprintf(stderr, "%s: no corpus files given or found\n", argv[0]);
        return 1;
    }
    g_replay = "fuzz-input-" + std::to_string(getpid());
    long runs = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        const Bytes seed = readFile(files[f]);
        run(seed);
        ++runs;
        Random r{0x9e3779b97f4a7c15ull ^ (f + 1) * 0x100000001b3ull};
        for (int round = 0; round < rounds; ++round) {
            Bytes b = seed;
            damage(b, r);
            run(b);
            ++runs;
        }
    }
    unlink(g_replay.c_str());
    std::printf("%ld inputs from %zu corpus files: no finding\n", runs, files.size());
    return 0;
}
