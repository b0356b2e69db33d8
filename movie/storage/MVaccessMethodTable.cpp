// The process-wide access-method table.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"

namespace {

// Keeps one fixed-capacity table of named function sets and copies a chosen set into a storage.
// The first add or lookup makes the table and enters the built-in methods; later adds go behind
// them. Lookups, by match function or by exact name, run from the newest entry to the oldest. Once
// a set is copied, the storage calls through its own pointers and needs neither the table nor its
// lock. One mutex guards the table and its flags.
struct MVaccessMethod {
    char* _name;
    MVamMatchFn _match;
    MVamOpenFn _open;
    MVamCloseFn _close;
    MVamLseekFn _lseek;
    MVamReadFn _read;
    MVamWriteFn _write;
    MVamFcntlFn _fcntl;
    MVamFtruncateFn _ftruncate;
    MVamMultiFn _multi;
};

struct MVaccessMethodTable {
    int _count;
    MVaccessMethod _entries[MV_MAX_ACCESS_METHODS];
};

// Made on first need, never freed: storages keep pointers to its names.
MVaccessMethodTable* gTable = nullptr;
bool gBuiltinsAdded = false;
// True while the built-ins are being entered. Each of them calls __mvAddAccessMethod, which calls
// __mvS_InitAccessMethods again; this flag makes that inner call return 0 instead of starting
// over.
bool gAddingBuiltins = false;

// Recursive because the functions here call each other with the lock held, as when a lookup enters
// the built-ins. A local static is constructed on first use, so static initialisers elsewhere may
// already register methods.
std::recursive_mutex& tableLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Expects the lock held and gTable made. The count moves only after the name is duplicated, so a
// failure leaves the table as it was.
int appendEntry(const MVaccessMethod& method)
{
    if (gTable->_count >= MV_MAX_ACCESS_METHODS) {
        __mvSetErrorDetail("Access Method \"%s\" not added: Table already full with %d entries\n",
                           method._name, MV_MAX_ACCESS_METHODS);
        return -1;
    }
    MVaccessMethod entry = method;
    // The table owns its copy, so the caller's string may go away after the call.
    entry._name = strdup(method._name);
    if (!entry._name) {
        __mvSetErrorDetail("__mvAddAccessMethod(): strdup(): %s\n", std::strerror(errno));
        return -1;
    }
    gTable->_entries[gTable->_count++] = entry;
    return 0;
}

}  // namespace

int __mvInitAMT(void)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    if (gTable) return 0;
    // Zeroed memory makes _count start at 0.
    gTable = static_cast<MVaccessMethodTable*>(std::calloc(1, sizeof(MVaccessMethodTable)));
    if (!gTable) {
        __mvSetErrorDetail("__mvInitAMT(): malloc(): %s\n", std::strerror(errno));
        return -1;
    }
    return 0;
}

int __mvS_InitAccessMethods(void)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    if (__mvInitAMT() != 0) return -1;
    if (gBuiltinsAdded || gAddingBuiltins) return 0;
    gAddingBuiltins = true;
    // The order fixes the indexes, "Mem" being entry 2, and the first failure stops the chain.
    int status = (__mvAddAM_local() == 0 && __mvAddAM_FD() == 0 && __mvAddAM_Mem() == 0 &&
                  __mvAddAM_Dummy() == 0)
                     ? 0
                     : -1;
    gAddingBuiltins = false;
    gBuiltinsAdded = status == 0;
    return status;
}

int __mvAddAccessMethod(const char* name, MVamMatchFn match, MVamOpenFn open,
                        MVamCloseFn close, MVamLseekFn lseek, MVamReadFn read,
                        MVamWriteFn write, MVamFcntlFn fcntl, MVamFtruncateFn ftruncate,
                        MVamMultiFn multi)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    // The built-ins always take entries 0 to 3, whatever is added first.
    if (__mvS_InitAccessMethods() != 0) return -1;
    if (!name) return -1;
    MVaccessMethod method{const_cast<char*>(name), match, open,  close,     lseek,
                          read,                    write, fcntl, ftruncate, multi};
    return appendEntry(method);
}

int __mvS_CheckAccessMethod(const char* name, MVstorage* storage)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    if (__mvS_InitAccessMethods() != 0 || !name) return -1;
    // Backwards, so a method added later takes precedence over a built-in that accepts the same
    // name.
    for (int i = gTable->_count - 1; i >= 0; --i) {
        MVamMatchFn match = gTable->_entries[i]._match;
        if (match && match(name) == 1) {
            __mvS_CopyAccessMethod(i, storage);
            return 0;
        }
    }
    return -1;
}

// Compares names exactly, case included, and ignores the match functions. Of two entries with one
// name, the newer is found.
int __mvS_FindAccessMethodByName(const char* name, MVstorage* storage)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    if (__mvS_InitAccessMethods() != 0 || !name) return -1;
    for (int i = gTable->_count - 1; i >= 0; --i) {
        if (std::strcmp(gTable->_entries[i]._name, name) == 0) {
            __mvS_CopyAccessMethod(i, storage);
            return 0;
        }
    }
    return -1;
}

// The index is not checked, so it must be below _count, as in the two lookups. The name is shared
// with the table, not copied.
void __mvS_CopyAccessMethod(int index, MVstorage* storage)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    const MVaccessMethod& m = gTable->_entries[index];
    storage->_methodName = m._name;
    storage->_open = m._open;
    storage->_close = m._close;
    storage->_lseek = m._lseek;
    storage->_read = m._read;
    storage->_write = m._write;
    storage->_fcntl = m._fcntl;
    storage->_ftruncate = m._ftruncate;
    storage->_multi = m._multi;
}

// Does not make the table: the count is 0 until the first add or lookup has entered the built-ins.
int __mvAM_Count(void)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    return gTable ? gTable->_count : 0;
}

const char* __mvAM_Name(int index)
{
    std::lock_guard<std::recursive_mutex> hold(tableLock());
    if (!gTable || index < 0 || index >= gTable->_count) return nullptr;
    return gTable->_entries[index]._name;
}

MVamOpenFn __mvS_AMopenfp(const MVstorage* s) { return s->_open; }
MVamCloseFn __mvS_AMclosefp(const MVstorage* s) { return s->_close; }
MVamLseekFn __mvS_AMlseekfp(const MVstorage* s) { return s->_lseek; }
MVamReadFn __mvS_AMreadfp(const MVstorage* s) { return s->_read; }
MVamWriteFn __mvS_AMwritefp(const MVstorage* s) { return s->_write; }
MVamFcntlFn __mvS_AMfcntlfp(const MVstorage* s) { return s->_fcntl; }
MVamFtruncateFn __mvS_AMftruncatefp(const MVstorage* s) { return s->_ftruncate; }
MVamMultiFn __mvS_AMmultifp(const MVstorage* s) { return s->_multi; }
