/*
 * Finds identifiers by linear probing from the caller's hash and interns a text only when it is
 * first met. Entries are never removed, so the first free slot proves a text absent.
 */
#include "lib/parser/LexKeyCache.h"

#include <cstring>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: LexKeyCache.cpp,v 1.1 $");

LexKeyCache::LexKeyCache() : _slots(256), _used(0) {}

LexKeyCache::Entry& LexKeyCache::find(const char* text, unsigned n, uint32_t h, char* buffer,
                                      const char* (*intern)(const char*))
{
    size_t mask = _slots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        Entry& e = _slots[i];
        if (e.key == nullptr) break;
        if (e.hash == h && e.length == n && std::memcmp(e.key, text, n) == 0) return e;
    }
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    const char* key = intern(buffer);
    if (key == nullptr) {
        _passing = Entry{buffer, n, h, nullptr, 0};
        return _passing;
    }
    // Grows before the table would pass half full: the 129th entry takes 256 slots to 512. Free
    // slots therefore remain to end each probe, but growing invalidates entry references returned
    // earlier.
    if (2 * (_used + 1) > _slots.size()) grow();
    mask = _slots.size() - 1;
    size_t i = h & mask;
    while (_slots[i].key != nullptr) i = (i + 1) & mask;
    _slots[i].key = key;
    _slots[i].length = n;
    _slots[i].hash = h;
    _used++;
    return _slots[i];
}

void LexKeyCache::grow()
{
    std::vector<Entry> old(_slots.size() * 2);
    old.swap(_slots);
    size_t mask = _slots.size() - 1;
    for (const Entry& e : old) {
        if (e.key == nullptr) continue;
        size_t i = e.hash & mask;
        while (_slots[i].key != nullptr) i = (i + 1) & mask;
        _slots[i] = e;
    }
}
