/*
 * Keeps a path's entries in a malloc'ed pointer array that holds one reference per stored entry.
 * The array grows in addEntry and entries are released in truncate, which the destructor also
 * uses. copy fills its new path through addEntry, so both paths hold their own references to the
 * same entries.
 */
#include "lib/dv/misc/DvPath.h"

#include <cstdlib>

DV_BASE_SOURCE(DvPath, DvBase, "Path")

DvPath::DvPath(unsigned n) : _entries(nullptr), _length(0), _mallocedLength(n)
{
    if (n > 0) {
        _entries = static_cast<DvPathEntry**>(std::malloc(sizeof(DvPathEntry*) * n));
        FATAL_ASSERT(_entries != nullptr);
    }
}

DvPath::~DvPath()
{
    truncate(0);
    std::free(_entries);
}

void DvPath::addEntry(DvPathEntry* entry)
{
    FATAL_ASSERT(entry);
    FATAL_ASSERT(_length <= _mallocedLength);
    if (_length == _mallocedLength) {
        DvPathEntry** grown = static_cast<DvPathEntry**>(
            std::realloc(_entries, sizeof(DvPathEntry*) * (_mallocedLength + 4)));
        FATAL_ASSERT(grown != nullptr);
        _entries = grown;
        _mallocedLength += 4;
    }
    entry->ref();
    _entries[_length++] = entry;
    // Checked after the entry is stored and counted, because checkInPath reads it back through
    // getEntry, which demands an index below the length.
    FATAL_ASSERT(entry->checkInPath(this, _length-1));
}

void DvPath::truncate(unsigned newLength)
{
    FATAL_ASSERT(newLength <= _length);
    while (_length > newLength) {
        // Shorten first, so an entry's destructor never sees itself in the path.
        DvPathEntry* entry = _entries[--_length];
        entry->unref();
    }
}

DvPath* DvPath::copy(unsigned n) const
{
    if (n > _length) n = _length;
    DvPath* result = new DvPath(n);
    for (unsigned i = 0; i < n; i++) result->addEntry(_entries[i]);
    return result;
}
