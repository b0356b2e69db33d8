// Fuzz target of the Finder-information records of a directory's
// .HSancillary file. The first input byte says whether the movie's record
// is also rewritten (bit 0); the rest is the file. The record read must be
// the first whole record with the movie's long name; a rewrite changes its
// type and creator in place and no other byte of the file.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

namespace {

constexpr size_t kRecord = MV_ANCILLARY_RECORD_SIZE;
constexpr size_t kLongName = 254;
constexpr uint32_t kType = 0x4d6f6f56;     // 'MooV'
constexpr uint32_t kCreator = 0x66757a7a;  // 'fuzz'

std::string g_dir;

void removeDir()
{
    std::string cmd = "rm -rf '" + g_dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size)) std::abort();
    std::fclose(f);
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Offset of the first whole record naming "m.mov", or -1.
long expectedRecord(const std::vector<uint8_t>& file)
{
    for (size_t at = 0; at + kRecord <= file.size(); at += kRecord) {
        const char* name = reinterpret_cast<const char*>(&file[at + kLongName]);
        if (std::string(name, strnlen(name, 31)) == "m.mov") return long(at);
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char tmpl[] = "/tmp/ancillary-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    g_dir = tmpl;
    std::atexit(removeDir);
    if (mkdir((g_dir + "/.HSResource").c_str(), 0700) != 0) std::abort();
    writeFile(g_dir + "/.HSResource/m.mov", nullptr, 0);
    writeFile(g_dir + "/m.mov", reinterpret_cast<const uint8_t*>("x"), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool rewrite = data[0] & 1;
    const std::string table = g_dir + "/.HSancillary";
    writeFile(table, data + 1, size - 1);
    const std::vector<uint8_t> before(data + 1, data + size);
    const long at = expectedRecord(before);

    MVstorage* s = nullptr;
    if (__mvS_CreateWithFile((g_dir + "/m.mov").c_str(), O_RDWR, &s) != 0) __builtin_trap();
    MVresourceFork* fork = __mvS_Dual_Fork(s);
    if (!fork) __builtin_trap();
    MVancillaryRecord r;
    int found = __mvreadaidata(fork, &r, s);
    if ((found == 0) != (at >= 0)) __builtin_trap();
    if (at >= 0 && std::memcmp(r._bytes, &before[size_t(at)], kRecord) != 0) __builtin_trap();
    std::vector<uint8_t> expected = before;
    if (rewrite) {
        int set = __mvS_SetFinderInfo(s, kType, kCreator);
        if ((set == 0) != (at >= 0)) __builtin_trap();
        if (at >= 0) {
            byteorder::writeBE32(&expected[size_t(at) + 8], kType);
            byteorder::writeBE32(&expected[size_t(at) + 12], kCreator);
        }
    }
    __mvS_Destroy(s);
    if (readFile(table) != expected) __builtin_trap();
    return 0;
}
