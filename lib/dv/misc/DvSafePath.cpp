/*
 * Carries a path between live objects and one line of text. The constructor taking a DvPath copies
 * what identifies its entries, saveToFile writes that out, and restoreFromString parses such text
 * into a new object. getDvPath then rebuilds a live path from the front: entry 0 goes through the
 * caller's first entry, later ones are resolved by index against the path built so far. Both
 * convertDvSafePathEntry overloads choose a class's static resolver by the saved type id.
 */
#include "lib/dv/misc/DvSafePath.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"

DV_BASE_SOURCE(DvSafePath, DvBase, "SafePath")

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
void skipSpace(char*& s)
{
    while (std::isspace(static_cast<unsigned char>(*s))) s++;
}

}  // namespace

DvSafePath::DvSafePath(DvPath* path) : _entries(nullptr), _length(0)
{
    FATAL_ASSERT(path);
    _length = path->getLength();
    _entries = new DvSafePathEntry[_length];
    for (unsigned i = 0; i < _length; i++) _entries[i].setUpEntry(path, i);
}

DvSafePath::DvSafePath(unsigned n) : _entries(new DvSafePathEntry[n]), _length(n) {}

DvSafePath::~DvSafePath()
{
    // Holds for an empty path too, because new[] of zero elements still returns a non-null
    // pointer.
    FATAL_ASSERT(_entries);
    delete[] _entries;
}

void DvSafePath::saveToFile(FILE* file) const
{
    // An empty path is written as "path(0)", the one form of it the
    // reader takes back.
    if (_length == 0) {
        std::fputs("path(0)", file);
        return;
    }
    std::fprintf(file, "path(%u, ", unsigned(_length));
    for (unsigned i = 0; i < _length; i++) {
        _entries[i].saveToFile(file);
        std::fputs(i + 1 < _length ? ", " : ")", file);
    }
}

// On failure s may already have moved into the text, so a caller that wants to try another reading
// must keep its own copy of the start.
DvSafePath* DvSafePath::restoreFromString(char*& s)
{
    if (std::strncmp(s, "path", 4) != 0) return nullptr;
    s += 4;
    skipSpace(s);
    if (*s != '(') return nullptr;
    s++;
    // strtoul would take a sign and wrap a negative count; only digits
    // (after white space) count here.
    skipSpace(s);
    unsigned long n = 0;
    bool tooMany = false;
    while (*s >= '0' && *s <= '9') {
        n = n * 10 + unsigned(*s - '0');
        if (n > 0xffffffffUL) tooMany = true, n = 0xffffffffUL;
        s++;
    }
    skipSpace(s);
    // A nonzero count needs a comma before its entries, while a zero count goes straight to the
    // closing parenthesis: "path(0)" passes, "path(2)" fails here.
    if (n != 0) {
        if (*s != ',') return nullptr;
        s++;
    }
    // Every entry takes at least one character of the text: a larger count
    // cannot be honest, and must not size the entry array.
    if (tooMany || n > std::strlen(s)) return nullptr;
    DvSafePath* path = new DvSafePath(unsigned(n));
    for (unsigned i = 0; i < n; i++) {
        skipSpace(s);
        if (!isLetter(*s) || !DvSafePathEntry::restoreFromString(&path->_entries[i], s)) {
            // Deleting the array also frees the strings of entries already read; entries not
            // reached are still empty, which their destructor accepts.
            delete path;
            return nullptr;
        }
        skipSpace(s);
        if (*s == ',') s++;
    }
    skipSpace(s);
    if (*s != ')') {
        delete path;
        return nullptr;
    }
    s++;
    return path;
}

// Stops at the first entry that does not resolve, since later ones depend on the path before them.
// With four saved entries and a failure at index 2, entry 3 is not tried and the shorter path is
// returned.
DvPath* DvSafePath::getDvPath(DvPathEntry* first)
{
    DvPath* path = new DvPath(_length);
    // A saved empty path (read from text) resolves to an empty path.
    if (_length == 0) return path;
    if (!convertDvSafePathEntry(path, first)) return path;
    for (unsigned i = 1; i < _length; i++)
        if (!convertDvSafePathEntry(path, i)) break;
    return path;
}

const char* DvSafePath::getFriendlyDescription() const
{
    // Counts down with the test before the decrement, so a length of 3 visits 2, 1, 0 and a length
    // of 0 visits nothing instead of wrapping.
    for (unsigned i = _length; i-- > 0;)
        if (const char* d = _entries[i].getFriendlyDescription()) return d;
    return nullptr;
}

// Needs at least one entry, as getEntry(0) asserts otherwise; getDvPath returns early for an empty
// path.
Boolean DvSafePath::convertDvSafePathEntry(DvPath* path, DvPathEntry* first)
{
    DvTypeId id = getEntry(0)->getSavedTypeId();
    if (id == DvHierarchy::getClassTypeId()) return DvHierarchy::convertDvSafePathEntry(this, path, first);
    if (id == DvTable::getClassTypeId()) return DvTable::convertDvSafePathEntry(this, path, first);
    if (id == DvHierarchyTable::getClassTypeId())
        return DvHierarchyTable::convertDvSafePathEntry(this, path, first);
    if (id == DvSummaryTable::getClassTypeId()) return DvSummaryTable::convertDvSafePathEntry(this, path, first);
    if (id == DvTableRowPathEntry::getClassTypeId())
        return DvTableRowPathEntry::convertDvSafePathEntry(this, path, first);
    return false;
}

// Takes the same classes as the overload above. A saveable class without a branch in both would be
// read from text but end the rebuilt path at its entry.
Boolean DvSafePath::convertDvSafePathEntry(DvPath* path, unsigned index)
{
    DvTypeId id = getEntry(index)->getSavedTypeId();
    if (id == DvHierarchy::getClassTypeId()) return DvHierarchy::convertDvSafePathEntry(this, path, index);
    if (id == DvTable::getClassTypeId()) return DvTable::convertDvSafePathEntry(this, path, index);
    if (id == DvHierarchyTable::getClassTypeId())
        return DvHierarchyTable::convertDvSafePathEntry(this, path, index);
    if (id == DvSummaryTable::getClassTypeId()) return DvSummaryTable::convertDvSafePathEntry(this, path, index);
    if (id == DvTableRowPathEntry::getClassTypeId())
        return DvTableRowPathEntry::convertDvSafePathEntry(this, path, index);
    return false;
}
