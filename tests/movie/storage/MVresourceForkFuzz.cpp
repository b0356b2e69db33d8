// Fuzz target of resource forks in side files: a bare resource file or an
// AppleSingle/AppleDouble container beside a movie. The first input byte
// says how to open it (bit 0: read and write; bit 1: add a resource before
// writing back); the rest is the side file. Every resource that opens is
// read; a writable bare fork is written back and opened again, and each
// resource whose type and id are unique must come back unchanged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"

namespace {

struct Resource {
    std::vector<unsigned char> data;
    bool named;
    std::string name;
    int count;  // resources of the fork with this type and id
};

using Key = std::pair<uint32_t, int16_t>;

std::string g_dir;

void removeDir()
{
    std::string cmd = "rm -rf '" + g_dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
}

void makeDir()
{
    char tmpl[] = "/tmp/fork-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    g_dir = tmpl;
    std::atexit(removeDir);
    if (mkdir((g_dir + "/.HSResource").c_str(), 0700) != 0) std::abort();
    std::FILE* movie = std::fopen((g_dir + "/m.mov").c_str(), "w");
    if (!movie) std::abort();
    std::fputs("x", movie);
    std::fclose(movie);
}

void writeSide(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen((g_dir + "/.HSResource/m.mov").c_str(), "w");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Every resource the iteration gives, read whole, by type and id.
std::map<Key, Resource> readAll(MVresourceFork* fork, MVstorage* s)
{
    std::map<Key, Resource> all;
    __mvsetrsent(fork);
    MVresourceEntry e;
    while (__mvgetrsent(fork, &e) == 0) {
        Resource& r = all[Key(e._type, e._id)];
        if (++r.count > 1) continue;
        std::vector<unsigned char> buffer(static_cast<size_t>(e._size > 0 ? e._size : 0) + 1);
        char name[257] = {};
        int got = __mvreadrsdata(fork, &e, buffer.data(), e._size, name, sizeof name, s);
        if (got < 0) {
            r.count = 2;  // unreadable (damaged): nothing to compare
            continue;
        }
        if (got != e._size) __builtin_trap();
        r.data.assign(buffer.begin(), buffer.begin() + got);
        r.named = e._nameLength >= 0;
        r.name = name;
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    makeDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool writable = data[0] & 1;
    const bool add = data[0] & 2;
    writeSide(data + 1, size - 1);
    const std::string movie = g_dir + "/m.mov";
    MVstorage* s = nullptr;
    if (__mvS_CreateWithFile(movie.c_str(), writable ? O_RDWR : O_RDONLY, &s) != 0) __builtin_trap();
    MVresourceFork* fork = __mvS_Dual_Fork(s);
    if (!fork) {
        __mvS_Destroy(s);
        return 0;
    }
    std::map<Key, Resource> before = readAll(fork, s);
    __mvS_Fork_Has_moov(s);
    int16_t id = 0;
    MVstorage* memory = nullptr;
    void* buffer = nullptr;
    if (__mvS_ReadRSFork(s, &id, &memory, &buffer) == 0) {
        if (memory) __mvS_Destroy(memory);
        std::free(buffer);
    }
    bool writeBack = writable && !fork->_container;
    if (writeBack && add) {
        static const char kData[] = "added";
        MVresourceEntry added{0x66757a7a, MV_RS_NEW_ID, 0, 0};  // 'fuzz'
        if (__mvputrsent(fork, &added, kData, MV_RS_APPEND, 5, "new", s) == 0) {
            Resource& r = before[Key(added._type, added._id)];
            if (++r.count == 1) r = Resource{{kData, kData + 5}, true, "new", 1};
        }
    }
    if (writeBack) {
        MVresourceEntry dirty{0, 0, 0, 0};
        __mvputrsent(fork, &dirty, nullptr, MV_RS_MARK_DIRTY, 0, nullptr, s);
        writeBack = __mvsyncrs(fork, s) == 0;
    }
    __mvS_Destroy(s);
    if (!writeBack) return 0;

    // Open what was written, and compare.
    s = nullptr;
    if (__mvS_CreateWithFile(movie.c_str(), O_RDONLY, &s) != 0) __builtin_trap();
    fork = __mvS_Dual_Fork(s);
    if (!fork) __builtin_trap();
    std::map<Key, Resource> after = readAll(fork, s);
    for (const auto& [key, r] : before) {
        if (r.count != 1) continue;
        auto it = after.find(key);
        if (it == after.end() || it->second.count != 1 || it->second.data != r.data ||
            it->second.named != r.named || (r.named && it->second.name != r.name))
            __builtin_trap();
    }
    __mvS_Destroy(s);
    return 0;
}
