// User parameters: application keys whose text values travel with a movie.
#include "movie/internal/MVuserParams.h"

#include <list>
#include <mutex>
#include <new>
#include <string>

#include "movie/internal/MVerrno.h"

namespace {

// Holds a process-wide set of registered names and copies the matching string parameters from one
// parameter list into up to two others. A name must be registered before its values are carried;
// the bulk copy passes over unregistered ones silently. The lock and the list are function-local
// statics, so they are ready even when used during static initialisation. The type-checked copy of
// a single key works without the registry.
std::mutex& namesLock()
{
    static std::mutex lock;
    return lock;
}

// Newest first; made on first use and kept for the process.
std::list<std::string>*& names()
{
    static std::list<std::string>* list = nullptr;
    return list;
}

int copyInto(const DMparams* source, const char* key, DMparams* first, DMparams* second)
{
    // Either destination may be null and is then skipped. If the second copy fails, the first
    // destination keeps what it received.
    if (first && dmParamsCopyElem(source, key, first) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    if (second && dmParamsCopyElem(source, key, second) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

}  // namespace

int __mvUP_Add(const char* name)
{
    if (!name) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    std::lock_guard<std::mutex> hold(namesLock());
    try {
        if (!names()) names() = new std::list<std::string>;
        // Adding a name again succeeds without a second entry.
        for (const std::string& n : *names())
            if (n == name) return 0;
        names()->push_front(name);
    } catch (const std::bad_alloc&) {
        // Covers both the list and the new string. A failed push leaves the list as it was, so a
        // later call can try again.
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    return 0;
}

int __mvUP_Present(const char* name)
{
    if (!name) return 0;
    std::lock_guard<std::mutex> hold(namesLock());
    if (!names()) return 0;
    for (const std::string& n : *names())
        if (n == name) return 1;
    return 0;
}

// An absent key passes, since only a present value of another type is an error. The message
// carries the key's name.
int __mvUP_CheckValue(const char* key, int type, const DMparams* source)
{
    int count = dmParamsGetNumElems(source);
    for (int i = 0; i < count; ++i) {
        if (std::string(dmParamsGetElem(source, i)) != key) continue;
        if (dmParamsGetElemType(source, i) == type) return 0;
        __mvSetError(MV_PARAM_WRONG_TYPE, "%s", key);
        return -1;
    }
    return 0;
}

int __mvUP_CopyParam(const char* key, int type, const DMparams* source, DMparams* first,
                     DMparams* second)
{
    // An absent parameter is success and leaves both destinations untouched.
    if (!dmParamsIsPresent(source, key)) return 0;
    if (__mvUP_CheckValue(key, type, source) != 0) return -1;
    return copyInto(source, key, first, second);
}

int __mvUP_SetUserParams(const DMparams* source, DMparams* first, DMparams* second)
{
    int count = dmParamsGetNumElems(source);
    for (int i = 0; i < count; ++i) {
        const char* key = dmParamsGetElem(source, i);
        // The lock is taken and released for each key, so it is not held while values are copied.
        if (!__mvUP_Present(key)) continue;
        // A registered name must hold text. The error stops the loop, but parameters copied before
        // it stay in the destinations.
        if (dmParamsGetElemType(source, i) != DM_TYPE_STRING) {
            __mvSetError(MV_USERPARAM_NOT_STRING, "%s", key);
            return -1;
        }
        if (copyInto(source, key, first, second) != 0) return -1;
    }
    return 0;
}
