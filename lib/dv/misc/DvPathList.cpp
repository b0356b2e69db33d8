/*
 * Collects paths in a malloc'ed array, taking a reference on each path added and dropping them
 * when the list is destroyed.
 */
#include "lib/dv/misc/DvPathList.h"

#include <cstdlib>

DV_BASE_SOURCE(DvPathList, DvBase, "PathList")

DvPathList::DvPathList(unsigned n) : _nPaths(0), _mallocedPaths(n ? n : 5), _paths(nullptr)
{
    _paths = static_cast<DvPath**>(std::malloc(sizeof(DvPath*) * _mallocedPaths));
    FATAL_ASSERT(_paths != nullptr);
}

DvPathList::~DvPathList()
{
    for (uint32_t i = 0; i < _nPaths; i++) _paths[i]->unref();
    std::free(_paths);
}

void DvPathList::addPath(DvPath* path)
{
    FATAL_ASSERT(path);
    FATAL_ASSERT(_nPaths <= _mallocedPaths);
    // Doubling works because the constructor never leaves the room at 0: from the default 5, the
    // sixth path grows it to 10.
    if (_nPaths == _mallocedPaths) {
        DvPath** grown = static_cast<DvPath**>(std::realloc(_paths, sizeof(DvPath*) * _mallocedPaths * 2));
        FATAL_ASSERT(grown != nullptr);
        _paths = grown;
        _mallocedPaths *= 2;
    }
    path->ref();
    _paths[_nPaths++] = path;
}
