// Opening a resource fork: finding its side file and reading the map (and the
// AppleSingle/AppleDouble container around it) into memory. Data blocks stay
// in the file until first asked for.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <libgen.h>
#include <new>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

namespace {

// Opens the side file that holds a movie's resources, parses it into an MVresourceFork and walks
// the result entry by entry. __mvopenrs tries two candidate paths through the storage's own open
// method; parseFork then finds the fork's base, inside a container if there is one, and readMap
// turns the map into types with their references. A failed parse closes the handle and frees the
// fork, so the caller gets a fully read fork or null. The fork owns its handle until __mvendrsent,
// and the iteration calls share a cursor kept in the fork.
constexpr size_t kMaxPath = 1023;
constexpr size_t kMaxLeaf = 257;
constexpr int kHeaderSize = 16;
constexpr int kAsdHeaderSize = 26;
constexpr uint32_t kAsdResourceFork = 2;

enum class Container { Failed, NoFork, HasFork };

// Reads the container's header and entries; sets the fork base from entry 2.
Container readContainer(MVresourceFork* fork, MVstorage* storage, int64_t fileSize)
{
    if (!__mvrs_ReadAt(fork->_handle, storage, 0, fork->_asdHeader, kAsdHeaderSize,
                       "unpack_asd_entries lseek"))
        return Container::Failed;
    // The entry count is the last two bytes of the 26-byte header, and 12-byte entries follow it:
    // a count of 3 means a 36-byte table with entries at file offsets 26, 38 and 50.
    int count = byteorder::readBE16(fork->_asdHeader + 24);
    std::vector<unsigned char> table(static_cast<size_t>(count) * 12);
    if (count > 0 &&
        !__mvrs_ReadAt(fork->_handle, storage, kAsdHeaderSize, table.data(),
                       static_cast<int>(table.size()), "unpack_asd_entries lseek"))
        return Container::Failed;
    bool haveFork = false;
    int64_t copied = 0;
    // Walked from the last entry to the first, each put in front: the list
    // ends in file order. Filled by index, so each entry costs the same.
    fork->_asdEntries.clear();
    fork->_asdEntries.resize(static_cast<size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        const unsigned char* d = table.data() + 12 * i;
        MVasdEntry entry{byteorder::readBE32(d), byteorder::readBE32(d + 4),
                         byteorder::readBE32(d + 8), {}};
        // Offset and length are 32-bit values, so the sum is taken in 64 bits; in 32 bits, offset
        // 0xFFFFFFF0 with length 0x20 would wrap to 0x10 and pass.
        if (int64_t(entry._offset) + entry._length > fileSize) {
            std::fprintf(stderr, "unpack_asd_entries: entry %u runs past the end of the file\n",
                         entry._id);
            return Container::Failed;
        }
        // The fork's own bytes are not copied, because readMap reads them from the file through
        // _base. If two entries carry this id, the earlier one in the file decides both values,
        // since the backward loop visits it last.
        if (entry._id == kAsdResourceFork) {
            fork->_base = entry._offset;
            haveFork = entry._length > 0;
        } else if (entry._length > 0) {
            // Entries of a well-formed container do not overlap: together they
            // never hold more than the file.
            copied += entry._length;
            if (copied > fileSize) {
                std::fprintf(stderr, "unpack_asd_entries: entries overlap\n");
                return Container::Failed;
            }
            entry._bytes.resize(entry._length);
            if (!__mvrs_ReadAt(fork->_handle, storage, entry._offset, entry._bytes.data(),
                               static_cast<int>(entry._length), "unpack_asd_entries lseek"))
                return Container::Failed;
        }
        fork->_asdEntries[static_cast<size_t>(i)] = std::move(entry);
    }
    return haveFork ? Container::HasFork : Container::NoFork;
}

// Reads the map at base + map offset and builds the type and reference lists.
bool readMap(MVresourceFork* fork, MVstorage* storage, int64_t fileSize)
{
    const uint32_t dataOffset = fork->_header[0];
    const uint32_t mapOffset = fork->_header[1];
    const uint32_t dataLength = fork->_header[2];
    const uint32_t mapLength = fork->_header[3];
    const int64_t base = fork->_base;
    // The fixed fields read below end at byte 28, and a type count takes 2 more. Header offsets
    // count from the fork's base: base 100, map offset 300 and map length 50 need a file of at
    // least 450 bytes.
    if (mapLength < 30 || base + int64_t(mapOffset) + mapLength > fileSize ||
        base + int64_t(dataOffset) + dataLength > fileSize) {
        std::fprintf(stderr, "__mvopenrs: resource header out of range\n");
        return false;
    }
    fork->_map.resize(mapLength);
    if (!__mvrs_ReadAt(fork->_handle, storage, base + mapOffset, fork->_map.data(),
                       static_cast<int>(mapLength), "__mvopenrs lseek"))
        return false;
    const unsigned char* map = fork->_map.data();
    // The first 16 bytes of the map are a copy of the resource header. They are filled from the
    // header already parsed, so what the file stored there has no effect.
    for (int i = 0; i < 4; ++i) byteorder::writeBE32(fork->_map.data() + 4 * i, fork->_header[i]);
    fork->_attributes = byteorder::readBE16(map + 22);
    const uint32_t typeList = byteorder::readBE16(map + 24);
    const uint32_t nameList = byteorder::readBE16(map + 26);
    if (typeList + 2 > mapLength) return false;
    // Counts are stored minus one. The cast back to 16 bits turns a stored 0xFFFF into 0 rather
    // than 65536, which is how layOut records a fork without types.
    const int types = static_cast<uint16_t>(byteorder::readBE16(map + typeList) + 1);
    if (typeList + 2 + 8ull * types > mapLength) {
        std::fprintf(stderr, "__mvopenrs: type list out of range\n");
        return false;
    }
    // A well-formed map holds each reference entry once: more references than fit
    // in the map mean lists that overlap.
    uint64_t totalRefs = 0;
    for (int t = 0; t < types; ++t) {
        const unsigned char* te = map + typeList + 2 + 8 * t;
        MVresourceType type{byteorder::readBE32(te), 0, 0, {}};
        const int refs = static_cast<uint16_t>(byteorder::readBE16(te + 4) + 1);
        // Reference lists are addressed from the start of the type list, not of the map: a type
        // list at 28 and a stored offset of 10 put the first reference at 38.
        const uint32_t refList = typeList + byteorder::readBE16(te + 6);
        // Several types could point at one list and each pass the range test alone. The running
        // total bounds the memory and the file reads below: a 1000-byte map admits at most 83
        // references.
        totalRefs += refs;
        if (refList + 12ull * refs > mapLength || 12 * totalRefs > mapLength) {
            std::fprintf(stderr, "__mvopenrs: reference list out of range\n");
            return false;
        }
        for (int r = 0; r < refs; ++r) {
            const unsigned char* re = map + refList + 12 * r;
            MVresourceRef ref{};
            ref._id = static_cast<int16_t>(byteorder::readBE16(re));
            const uint16_t nameOffset = byteorder::readBE16(re + 2);
            ref._attributes = re[4];
            // The data offset has three bytes and counts from the start of the data area: 01 02 03
            // gives 0x010203, or 66051.
            const uint32_t data = (uint32_t(re[5]) << 16) | (uint32_t(re[6]) << 8) | re[7];
            std::memcpy(ref._reserved, re + 8, 4);
            // The highest id starts at 0, so a type whose ids are all negative keeps 0.
            if (ref._id > type._highestId) type._highestId = ref._id;
            if (nameOffset != 0xFFFF) {
                // A name is a length byte followed by its characters: a length byte of 5 at map
                // offset 100 needs a map of at least 106 bytes. The first half of the test must
                // stay first, because the second half reads map[at].
                uint64_t at = uint64_t(nameList) + nameOffset;
                if (at >= mapLength || at + 1 + map[at] > mapLength) {
                    std::fprintf(stderr, "__mvopenrs: resource name out of range\n");
                    return false;
                }
                ref._hasName = true;
                ref._name.assign(reinterpret_cast<const char*>(map + at + 1), map[at]);
                type._nameTotal += static_cast<int32_t>(ref._name.size()) + 1;
            }
            // This points at the 4-byte length word in front of the data, not at the data itself;
            // __mvsyncrs keeps the same convention when it moves the blocks.
            ref._fileOffset = base + int64_t(dataOffset) + data;
            unsigned char word[4];
            if (data + 4ull > dataLength ||
                !__mvrs_ReadAt(fork->_handle, storage, ref._fileOffset, word, 4, "data lseek"))
                return false;
            ref._length = byteorder::readBE32(word);
            if (uint64_t(data) + 4 + ref._length > dataLength) {
                std::fprintf(stderr, "__mvopenrs: resource data out of range\n");
                return false;
            }
            type._refs.push_back(std::move(ref));
        }
        fork->_types.push_back(std::move(type));
    }
    return true;
}

bool parseFork(MVresourceFork* fork, MVstorage* storage)
{
    int64_t fileSize = storage->_lseek(fork->_handle, 0, 2);
    if (fileSize < 0) return false;
    if (fileSize == 0) return true;  // an empty side file is an empty fork
    unsigned char head[kHeaderSize];
    if (fileSize < kHeaderSize ||
        !__mvrs_ReadAt(fork->_handle, storage, 0, head, kHeaderSize, "__mvopenrs lseek"))
        return false;
    // In a bare fork these bytes hold the data and map lengths. Read as a length, this text would
    // mean more than a billion bytes, which is what keeps the two formats apart.
    if (std::memcmp(head + 8, "Macintos", 8) == 0) {
        fork->_container = true;
        Container c = readContainer(fork, storage, fileSize);
        if (c == Container::Failed) return false;
        // A container without a resource-fork entry holds an empty fork.
        if (c == Container::NoFork) return true;
        // The first 16 bytes of the file belonged to the container, so head is read again from the
        // fork's base before it is taken as a resource header.
        if (!__mvrs_ReadAt(fork->_handle, storage, fork->_base, head, kHeaderSize,
                           "__mvopenrs AS/D lseek"))
            return false;
    }
    for (int i = 0; i < 4; ++i) fork->_header[i] = byteorder::readBE32(head + 4 * i);
    return readMap(fork, storage, fileSize);
}

MVresourceFork* openSideFile(const std::string& path, int flags, MVstorage* storage)
{
    void* handle = storage->_open(reinterpret_cast<uintptr_t>(path.c_str()),
                                  static_cast<uintptr_t>(flags), 0664);
    if (!handle) return nullptr;
    MVresourceFork* fork = new (std::nothrow) MVresourceFork{};
    if (!fork) {
        storage->_close(handle);
        return nullptr;
    }
    fork->_handle = handle;
    fork->_flags = flags;
    fork->_path = path;
    return fork;
}

}  // namespace

bool __mvrs_SidePaths(const char* name, std::string* dir, std::string* leaf)
{
    std::string path = __mvS_LocalPath(name);
    if (path.empty() || path.size() > kMaxPath) return false;
    // dirname and basename may modify the buffer they are given, so each works on its own
    // terminated copy.
    std::vector<char> a(path.begin(), path.end()), b(path.begin(), path.end());
    a.push_back('\0');
    b.push_back('\0');
    *dir = ::dirname(a.data());
    *leaf = ::basename(b.data());
    // The 13 is the length of "/.HSResource/", the longer of the two insertions. For "/a/b.mov"
    // the candidates are "/a/.HSResource/b.mov" and "/a/%b.mov".
    return leaf->size() <= kMaxLeaf && dir->size() + leaf->size() + 13 <= kMaxPath;
}

MVresourceFork* __mvopenrs(const char* name, int flags, MVstorage* storage)
{
    if (!storage || !storage->_open) return nullptr;
    if (flags & ~(O_ACCMODE | O_CREAT | O_TRUNC | O_EXCL)) return nullptr;
    std::string dir, leaf;
    if (!__mvrs_SidePaths(name, &dir, &leaf)) return nullptr;
    const int savedErrno = __mvGetErrno();
    MVresourceFork* fork = openSideFile(dir + "/.HSResource/" + leaf, flags, storage);
    // The directory form takes precedence; the "%" form is tried after any failure of the first,
    // not just when the file is absent.
    if (!fork) {
        if (__mvGetErrno() == ENOENT) __mvSetErrno(0);
        fork = openSideFile(dir + "/%" + leaf, flags, storage);
    }
    if (!fork) {
        // No side file: the movie simply has no fork.
        __mvSetErrno(0);
        errno = 0;
        return nullptr;
    }
    fork->_dir = dir;
    fork->_leaf = leaf;
    bool ok;
    // The sizes come from the file, so running out of memory while parsing is treated like any
    // other unreadable fork.
    try {
        ok = parseFork(fork, storage);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "__mvopenrs: cannot read the resource fork of %s: %s\n",
                     leaf.c_str(), std::strerror(errno));
        storage->_close(fork->_handle);
        delete fork;
        // An unreadable side file is reported above, not through the error number.
        __mvSetErrno(savedErrno);
        return nullptr;
    }
    return fork;
}

int __mvendrsent(MVresourceFork* fork, int write, MVstorage* storage)
{
    if (!fork) return -1;
    if (write) __mvsyncrs(fork, storage);
    // The handle is read after the sync, because __mvsyncrs may have closed the old one and stored
    // a new one. The return value is that of the close alone.
    int result = storage->_close(fork->_handle);
    if (result != 0) std::fprintf(stderr, "endrsent close: %s\n", std::strerror(errno));
    delete fork;
    return result;
}

int __mvsetrsent(MVresourceFork* fork)
{
    // Both indexes go back together: _iterRef counts within the type that _iterType selects.
    fork->_iterType = 0;
    fork->_iterRef = 0;
    return 0;
}

int __mvgetrsent(MVresourceFork* fork, MVresourceEntry* entry)
{
    // The loop steps over types without references. Once past the last type the cursor stays
    // there, so further calls keep returning -1 until __mvsetrsent.
    while (fork->_iterType < fork->_types.size()) {
        const MVresourceType& type = fork->_types[fork->_iterType];
        if (fork->_iterRef < type._refs.size()) {
            const MVresourceRef& ref = type._refs[fork->_iterRef++];
            entry->_type = type._code;
            entry->_id = ref._id;
            entry->_size = static_cast<int32_t>(ref._length);
            // The length includes the length byte stored with the name, which separates an empty
            // name (1) from no name (-1); "abc" gives 4.
            entry->_nameLength = ref._hasName ? static_cast<int32_t>(ref._name.size()) + 1 : -1;
            return 0;
        }
        ++fork->_iterType;
        fork->_iterRef = 0;
    }
    return -1;
}
