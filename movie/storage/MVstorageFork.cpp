// The resource-fork calls of storages: only named-file storages open, write
// and change a fork; an OMF storage keeps the fork it was made with.
#include <cstdlib>
#include <new>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"

namespace {

constexpr uint32_t kMoov = MV_FOURCC('m', 'o', 'o', 'v');

}  // namespace

// Opens the fork under the storage's own name. A fork that is already there counts as success, and
// the flags are then ignored. An OMF storage sets MV_INTERNAL, while the other kinds get -1 with
// no error set here.
int __mvS_OpenRSFork(MVstorage* storage, int flags)
{
    if (storage->_kind == MV_STORAGE_OMFI) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    if (storage->_kind != MV_STORAGE_FILE) return -1;
    if (storage->_rfork) return 0;
    storage->_rfork = __mvopenrs(storage->_name.c_str(), flags, storage);
    return storage->_rfork ? 0 : -1;
}

// Scans on from the fork's current entry without rewinding, so a repeated call looks only at later
// entries.
int __mvS_ReadRSFork(MVstorage* storage, int16_t* id, MVstorage** memory, void** buffer)
{
    MVresourceFork* fork = storage->_rfork;
    if (!fork) return -1;
    MVresourceEntry entry;
    while (__mvgetrsent(fork, &entry) == 0) {
        if (entry._type != kMoov) continue;
        // A null id or a 0 accepts the first moov entry. The id found is written back, so a caller
        // that passed 0 and got 128 will ask for 128 alone if it reuses the variable.
        if (id && *id != 0 && entry._id != *id) continue;
        // An empty entry still asks for one byte, so a null result can only mean no memory.
        void* data = std::calloc(1, entry._size > 0 ? static_cast<size_t>(entry._size) : 1);
        if (!data) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
        if (__mvreadrsdata(fork, &entry, data, entry._size, nullptr, 0, storage) < 0 ||
            __mvS_CreateWithMem(data, static_cast<uint32_t>(entry._size), memory) != 0) {
            std::free(data);
            return -1;
        }
        if (id) *id = entry._id;
        *buffer = data;
        return 0;
    }
    return -1;
}

int __mvS_Fork_Has_moov(MVstorage* storage)
{
    MVresourceFork* fork = storage->_rfork;
    if (!fork) return 0;
    __mvsetrsent(fork);
    MVresourceEntry entry;
    int found = 0;
    while (!found && __mvgetrsent(fork, &entry) == 0) found = entry._type == kMoov;
    // Rewound again so that a following __mvS_ReadRSFork can still find the entry this scan has
    // passed.
    __mvsetrsent(fork);
    return found;
}

MVresourceFork* __mvS_Dual_Fork(const MVstorage* storage)
{
    return storage->_rfork;
}

MVresourceFork* __mvS_SetStorageRptr(MVstorage* storage, MVresourceFork* fork)
{
    MVresourceFork* old = storage->_rfork;
    // The query value only reads the pointer; otherwise the old fork is handed back unclosed.
    if (fork != MV_RFORK_QUERY) storage->_rfork = fork;
    return old;
}

void __mvS_SetRForkInfo(MVstorage* storage, uint32_t type, int16_t id, const char* name)
{
    if (storage->_kind != MV_STORAGE_FILE) return;
    storage->_resType = type;
    storage->_resId = id;
    if (!name) return;
    // Compared as a pointer, before the name is read as text. A null name, handled above, keeps
    // the earlier name although type and id have changed.
    if (name == MV_RS_NONAME) {
        storage->_resNameState = MVresNameState::NoName;
        storage->_resName.clear();
        return;
    }
    try {
        storage->_resName = name;
        storage->_resNameState = MVresNameState::Text;
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
    }
}

int __mvS_SetFinderInfo(MVstorage* storage, uint32_t type, uint32_t creator)
{
    if (storage->_kind != MV_STORAGE_FILE) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    if (!storage->_rfork) return 0;
    // The record is read first so that only type and creator change in what is written back.
    MVancillaryRecord record;
    if (__mvreadaidata(storage->_rfork, &record, storage) != 0) return -1;
    __mvAI_SetType(&record, type);
    __mvAI_SetCreator(&record, creator);
    return __mvwriteaidata(storage->_rfork, &record, storage);
}

void __mvS_CloseRFork(MVstorage* storage)
{
    if (storage->_kind != MV_STORAGE_FILE || !storage->_rfork) return;
    __mvendrsent(storage->_rfork, 0, storage);
    storage->_rfork = nullptr;
}
