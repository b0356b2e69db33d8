/*
 * Holds row numbers in one heap array and can build such a list by searching a table.
 * createSearchList takes room for every row, stores the hits and lets setIndices trim the array.
 * Allocation goes through reallocIndices, whose two kinds of block are both released with free.
 */
#include "lib/dv/tables/DvIndexList.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvLargeBlock.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvIndexList, DvBase, "IndexList")

namespace {
// Large lists move to a new block (with huge pages) rather than realloc;
// the first kept entries (the old room) survive, as with realloc.
unsigned* reallocIndices(unsigned* old, unsigned n, unsigned kept)
{
    // Zero entries still ask for one, because realloc with size 0 may return null and trip the
    // assertion.
    size_t bytes = n ? size_t(n) * sizeof(unsigned) : sizeof(unsigned);
    if (bytes >= DV_HUGE_PAGE_BYTES) {
        void* block = dvAllocLargeBlock(bytes);
        FATAL_ASSERT(block != nullptr);
        if (old != nullptr) std::memcpy(block, old, size_t(kept < n ? kept : n) * sizeof(unsigned));
        std::free(old);
        return static_cast<unsigned*>(block);
    }
    void* p = std::realloc(old, bytes);
    FATAL_ASSERT(p != nullptr);
    return static_cast<unsigned*>(p);
}
}  // namespace

DvIndexList::DvIndexList(unsigned n, unsigned capacity)
    : _indices(nullptr), _count(n), _capacity(capacity > n ? capacity : n)
{
    _indices = reallocIndices(nullptr, _capacity, 0);
}

DvIndexList::~DvIndexList()
{
    std::free(_indices);
}

void DvIndexList::setIndices(unsigned n, char exact)
{
    unsigned kept = _capacity;
    _count = n;
    if (exact) {
        _indices = reallocIndices(_indices, n, kept);
        _capacity = n;
    } else if (_capacity < n) {
        // Capacity 10 grows to 20 for n = 12 but to 50 for n = 50. If doubling wraps, the result
        // is below n and n is used.
        unsigned twice = _capacity * 2;
        _capacity = twice > n ? twice : n;
        _indices = reallocIndices(_indices, _capacity, kept);
    }
}

DvIndexList* DvIndexList::createSearchList(DvTable* table, DvExp* exp, char nullWhenNone)
{
    FATAL_ASSERT(table);
    FATAL_ASSERT(exp);
    unsigned n = table->nRows();
    DvIndexList* list = nullWhenNone ? nullptr : new DvIndexList(n, n);
    // Captured by reference, so a list first created inside the loop is covered too.
    auto drop = dvOnThrow([&list] { dvDropUnheld(list); });
    unsigned matches = 0;
    for (unsigned row = 0; row < n;) {
        // Each search resumes just after the last hit: with 5 rows and hits 1 and 4, it starts at
        // 0 and 2, then row becomes 5 and the loop ends.
        unsigned hit = table->search(exp, row);
        if (hit == DV_SEARCH_NO_MATCH) break;
        if (list == nullptr) list = new DvIndexList(n, n);
        list->_indices[matches++] = hit;
        row = hit + 1;
    }
    if (list) list->setIndices(matches, true);
    return list;
}
