// Writing a fork back to its side file as a bare resource file, and removing
// side files.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"
#include "platform/base/FileReplacement.h"

namespace {

// Rewrites a changed fork as a complete new side file, and deletes side files. __mvsyncrs first
// pulls the data blocks into memory, since the file they come from is about to be replaced, then
// has layOut build both halves of the new file and replaceSideFile swap it in. The fork's offsets,
// header and map are updated after the swap succeeds, so an earlier failure leaves it dirty and
// still describing its old handle. __mvrmrs works on paths alone and needs no open fork.
constexpr uint32_t kHeaderArea = 256;

// By reference, not by type and id: two resources may share an id.
bool loadAll(MVresourceFork* fork, MVstorage* storage)
{
    for (MVresourceType& type : fork->_types)
        for (MVresourceRef& ref : type._refs)
            if (!__mvrs_LoadData(fork, &ref, storage)) return false;
    return true;
}

// Lays out header area, data area and map; records where each data block goes.
void layOut(const MVresourceFork* fork, std::vector<unsigned char>* file,
            std::vector<unsigned char>* map, std::vector<uint32_t>* dataOffsets)
{
    // Sizes are summed first so that both buffers are allocated once. One type with one resource
    // of 10 bytes named "abc" gives a data length of 14, a name list at 30 + 8 + 12 = 50 and a map
    // length of 54.
    size_t refs = 0, dataLength = 0, nameLength = 0;
    for (const MVresourceType& t : fork->_types) {
        for (const MVresourceRef& r : t._refs) {
            ++refs;
            dataLength += 4 + r._data.size();
            if (r._hasName) nameLength += 1 + r._name.size();
        }
    }
    const size_t types = fork->_types.size();
    const size_t nameList = 30 + 8 * types + 12 * refs;
    const size_t mapLength = nameList + nameLength;

    // The header area and data share one buffer; the map follows it in the file, so the map offset
    // equals this buffer's size.
    file->assign(kHeaderArea + dataLength, 0);
    unsigned char* h = file->data();
    byteorder::writeBE32(h, kHeaderArea);
    byteorder::writeBE32(h + 4, static_cast<uint32_t>(kHeaderArea + dataLength));
    byteorder::writeBE32(h + 8, static_cast<uint32_t>(dataLength));
    byteorder::writeBE32(h + 12, static_cast<uint32_t>(mapLength));

    map->assign(mapLength, 0);
    unsigned char* m = map->data();
    std::memcpy(m, h, 16);
    byteorder::writeBE16(m + 24, 28);
    byteorder::writeBE16(m + 26, static_cast<uint16_t>(nameList));
    // With no types this stores 0xFFFF, which readMap turns back into 0.
    byteorder::writeBE16(m + 28, static_cast<uint16_t>(types - 1));

    size_t data = 0, name = 0, refEntry = 30 + 8 * types;
    unsigned char* d = file->data() + kHeaderArea;
    for (size_t ti = 0; ti < types; ++ti) {
        const MVresourceType& t = fork->_types[ti];
        unsigned char* te = m + 30 + 8 * ti;
        byteorder::writeBE32(te, t._code);
        byteorder::writeBE16(te + 4, static_cast<uint16_t>(t._refs.size() - 1));
        // The type list starts at map offset 28, and reference lists are addressed from there:
        // with one type the first reference is at 38 and 10 is stored.
        byteorder::writeBE16(te + 6, static_cast<uint16_t>(refEntry - 28));
        for (const MVresourceRef& r : t._refs) {
            unsigned char* re = m + refEntry;
            byteorder::writeBE16(re, static_cast<uint16_t>(r._id));
            if (r._hasName) {
                byteorder::writeBE16(re + 2, static_cast<uint16_t>(name));
                m[nameList + name] = static_cast<unsigned char>(r._name.size());
                std::memcpy(m + nameList + name + 1, r._name.data(), r._name.size());
                name += 1 + r._name.size();
            } else {
                byteorder::writeBE16(re + 2, 0xFFFF);
            }
            re[4] = r._attributes;
            re[5] = static_cast<unsigned char>(data >> 16);
            re[6] = static_cast<unsigned char>(data >> 8);
            re[7] = static_cast<unsigned char>(data);
            std::memcpy(re + 8, r._reserved, 4);
            // The order of these pushes is the only link between an offset and its reference;
            // __mvsyncrs walks types and references in the same order to hand them out.
            dataOffsets->push_back(static_cast<uint32_t>(data));
            byteorder::writeBE32(d + data, static_cast<uint32_t>(r._data.size()));
            if (!r._data.empty()) std::memcpy(d + data + 4, r._data.data(), r._data.size());
            data += 4 + r._data.size();
            refEntry += 12;
        }
    }
}

// The new side file is written whole beside the old one and renamed over
// it: a full disk leaves the old one, with every resource, in place.
bool replaceSideFile(MVresourceFork* fork, MVstorage* storage,
                     const std::vector<unsigned char>& file, const std::vector<unsigned char>& map)
{
    FileReplacement out(__mvS_LocalPath(fork->_path.c_str()));
    if (out.fd() < 0 || !out.write(file.data(), file.size()) || !out.write(map.data(), map.size()) ||
        out.commit() != 0)
        return false;
    // The file now exists with its new contents: O_TRUNC would empty it again and O_CREAT with
    // O_EXCL would refuse it.
    int flags = fork->_flags & ~(O_CREAT | O_TRUNC | O_EXCL);
    void* handle = storage->_open(reinterpret_cast<uintptr_t>(fork->_path.c_str()),
                                  static_cast<uintptr_t>(flags), 0);
    // The new handle is obtained before the old one is closed, so a failure here still leaves the
    // fork with an open handle.
    if (!handle) return false;
    storage->_close(fork->_handle);
    fork->_handle = handle;
    return true;
}

}  // namespace

int __mvsyncrs(MVresourceFork* fork, MVstorage* storage)
{
    if (!fork) return -1;
    if (!fork->_dirty) return 0;
    // Writing produces a bare resource file, which would drop the container's other entries, so a
    // fork read from a container is refused.
    if (fork->_container) {
        errno = EBADF;
        return -1;
    }
    std::vector<unsigned char> file, map;
    std::vector<uint32_t> offsets;
    try {
        if (!loadAll(fork, storage)) return -1;
        layOut(fork, &file, &map, &offsets);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    // The 3-byte data offsets of a resource map cannot address more.
    if (file.size() - kHeaderArea > 0xFFFFFFu || map.size() > 0xFFFFu) {
        errno = EFBIG;
        return -1;
    }
    if (!replaceSideFile(fork, storage, file, map)) return -1;
    size_t i = 0;
    for (MVresourceType& t : fork->_types)
        for (MVresourceRef& r : t._refs) r._fileOffset = kHeaderArea + offsets[i++];
    for (int k = 0; k < 4; ++k) fork->_header[k] = byteorder::readBE32(file.data() + 4 * k);
    // The file just written is bare, so the fork starts at offset 0 and the positions set above
    // need no base added.
    fork->_base = 0;
    fork->_map.swap(map);
    fork->_dirty = false;
    return 0;
}

int __mvrmrs(const char* name)
{
    std::string dir, leaf;
    if (!__mvrs_SidePaths(name, &dir, &leaf)) return 0;
    // Stops at the first file it removes, so a "%" file survives when the directory form existed.
    // The result is 1 for a removal, 0 when neither file is there and -1 for any other error.
    for (const std::string& path : {dir + "/.HSResource/" + leaf, dir + "/%" + leaf}) {
        if (::unlink(path.c_str()) == 0) return 1;
        if (errno != ENOENT) return -1;
    }
    return 0;
}
