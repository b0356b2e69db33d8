// The process-wide list of track media creators, newest first.
#include <mutex>
#include <new>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrackMedia.h"

namespace {

// Keeps a linked list that maps a medium to the function creating its track media. Additions go to
// the front and lookups take the first match, so a later creator overrides an earlier one for the
// same medium until it is removed. The built-in creators are set up once, before the first lookup
// or public addition, and handlerLock guards each walk or change of the list.
struct MVtrackMediaHandler {
    int32_t _medium;
    MVtrackMediaCreator _creator;
    MVtrackMediaHandler* _next;
};

// The lock keeps a late addition or removal from racing a lookup on another
// thread.
std::mutex handlerLock;
MVtrackMediaHandler* handlers = nullptr;

// Callers run this before taking handlerLock. The mutex is not recursive, so set-up code that adds
// creators through __mvT_PushMediaHandler would deadlock if the lock were already held.
void ensureBuiltins()
{
    static std::once_flag once;
    std::call_once(once, __mvT_InitMediaHandlers);
}

}  // namespace

// Does not call ensureBuiltins itself, so it can be used from within that set-up without entering
// call_once again.
int __mvT_PushMediaHandler(int medium, MVtrackMediaCreator creator)
{
    std::lock_guard<std::mutex> hold(handlerLock);
    MVtrackMediaHandler* entry = new (std::nothrow) MVtrackMediaHandler{medium, creator, handlers};
    if (!entry) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    handlers = entry;
    return 0;
}

int __mvT_AddNewTrackMediaHandler(int medium, MVtrackMediaCreator creator)
{
    ensureBuiltins();
    return __mvT_PushMediaHandler(medium, creator);
}

int __mvT_RemoveMediaHandler(int medium, MVtrackMediaCreator creator)
{
    std::lock_guard<std::mutex> hold(handlerLock);
    // Walks the links rather than the entries, so unlinking the head works like unlinking any
    // other entry. Only the first match goes; a pair added twice needs two removals.
    for (MVtrackMediaHandler** at = &handlers; *at; at = &(*at)->_next) {
        MVtrackMediaHandler* h = *at;
        if (h->_medium != medium || h->_creator != creator) continue;
        *at = h->_next;
        delete h;
        return 0;
    }
    __mvSetErrno(MV_BAD_PARAM);
    return -1;
}

MVtrackMediaCreator __mvT_FindMediaHandler(int medium)
{
    ensureBuiltins();
    std::lock_guard<std::mutex> hold(handlerLock);
    for (const MVtrackMediaHandler* h = handlers; h; h = h->_next)
        if (h->_medium == medium) return h->_creator;
    // An unknown medium gives null and leaves the error number as it was.
    return nullptr;
}
