// The movie's track set.
#include "movie/internal/MVindexSet.h"

#include <cstdlib>

#include "movie/internal/MVerrno.h"

// Keeps track pointers in an array that starts with room for 8 and doubles when full. Removal
// fills the gap with the last element, so order is not kept and an index holds only until the next
// removal. The tracks are not owned: destroying the set frees the array alone.
int __mvIS_Create(MVindexSet** set)
{
    MVindexSet* s = static_cast<MVindexSet*>(std::calloc(1, sizeof(MVindexSet)));
    MVtrack** elems = static_cast<MVtrack**>(std::calloc(8, sizeof(MVtrack*)));
    if (!s || !elems) {
        std::free(s);
        std::free(elems);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    s->_elems = elems;
    s->_room = 8;
    *set = s;
    return 0;
}

int __mvIS_Destroy(MVindexSet* set)
{
    if (set) std::free(set->_elems);
    std::free(set);
    return 0;
}

namespace {

int grow(MVindexSet* set)
{
    int room = set->_room * 2;
    // The old array stays in place until the larger one is known to exist.
    void* elems = std::realloc(set->_elems, sizeof(MVtrack*) * size_t(room));
    if (!elems) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    set->_elems = static_cast<MVtrack**>(elems);
    set->_room = room;
    return 0;
}

}  // namespace

int __mvIS_Add(MVindexSet* set, MVtrack* elem)
{
    if (!set) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    if (set->_count == set->_room && grow(set) != 0) return -1;
    set->_elems[set->_count++] = elem;
    return 0;
}

int __mvIS_Remove(MVindexSet* set, MVtrack* elem)
{
    for (int i = 0; set && i < set->_count; ++i) {
        if (set->_elems[i] != elem) continue;
        // Removing B from A, B, C, D leaves A, D, C. Only the first match goes.
        set->_elems[i] = set->_elems[--set->_count];
        return 0;
    }
    __mvSetErrno(MV_BAD_ID);
    return -1;
}

MVtrack* __mvIS_Elem(const MVindexSet* set, int index)
{
    if (!set || index < 0 || index >= set->_count) {
        __mvSetErrno(MV_INTERNAL);
        return nullptr;
    }
    return set->_elems[index];
}

int __mvIS_Size(const MVindexSet* set)
{
    // A missing set counts as empty, so loops over it do nothing.
    return set ? set->_count : 0;
}
