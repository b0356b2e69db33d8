/*
 * Lays the nodes of each level out in an array, so that a level can be searched by bisection. The
 * constructor walks the hierarchy twice: countNode sizes the levels, then placeNode fills arrays
 * allocated from those counts, so the tree must not change between the walks. bsearch relies on
 * the nodes of a level being ordered as compare sees them.
 */
#include "lib/dv/hierarchy/DvHierarchyHorizontalIndex.h"

#include <cstdlib>

#include "lib/dv/hierarchy/DvHierarchy.h"

DV_BASE_SOURCE(DvHierarchyHorizontalIndex, DvBase, "HierarchyHorizontalIndex")

DvHierarchyHorizontalIndex::DvHierarchyHorizontalIndex(DvHierarchy* h)
    : _depth(0), _nTables(nullptr), _tables(nullptr), _tmpCounts(nullptr)
{
    FATAL_ASSERT(h);
    _depth = h->getDepth();
    // calloc of 0 items may give null; keep one slot so the arrays exist.
    _nTables = static_cast<uint32_t*>(std::calloc(_depth ? _depth : 1, sizeof(uint32_t)));
    FATAL_ASSERT(_nTables != nullptr);
    // A root with two children and three grandchildren gives the counts 1, 2, 3.
    h->traverse(countNode, nullptr, this);
    _tables = static_cast<DvHierarchyTable***>(std::calloc(_depth ? _depth : 1, sizeof(DvHierarchyTable**)));
    FATAL_ASSERT(_tables != nullptr);
    for (unsigned d = 0; d < _depth; d++) {
        _tables[d] = static_cast<DvHierarchyTable**>(
            std::malloc((_nTables[d] ? _nTables[d] : 1) * sizeof(DvHierarchyTable*)));
        FATAL_ASSERT(_tables[d] != nullptr);
    }
    _tmpCounts = static_cast<uint32_t*>(std::calloc(_depth ? _depth : 1, sizeof(uint32_t)));
    FATAL_ASSERT(_tmpCounts != nullptr);
    h->traverse(placeNode, nullptr, this);
    std::free(_tmpCounts);
    _tmpCounts = nullptr;
}

DvHierarchyHorizontalIndex::~DvHierarchyHorizontalIndex()
{
    FATAL_ASSERT(_tables);
    FATAL_ASSERT(_nTables);
    for (unsigned i = 0; i < _depth; i++) {
        FATAL_ASSERT(_tables[i]);
        std::free(_tables[i]);
    }
    std::free(_tables);
    std::free(_nTables);
}

void DvHierarchyHorizontalIndex::countNode(DvHierarchy*, DvHierarchyTable* t, void*, void* data)
{
    DvHierarchyHorizontalIndex* hi = static_cast<DvHierarchyHorizontalIndex*>(data);
    FATAL_ASSERT(hi->_depth > t->depth());
    hi->_nTables[t->depth()]++;
}

void DvHierarchyHorizontalIndex::placeNode(DvHierarchy*, DvHierarchyTable* t, void*, void* data)
{
    DvHierarchyHorizontalIndex* hi = static_cast<DvHierarchyHorizontalIndex*>(data);
    unsigned depth = t->depth();
    FATAL_ASSERT(hi->_depth > depth);
    FATAL_ASSERT(hi->_tmpCounts[depth] < hi->_nTables[depth]);
    // _tmpCounts[depth] is the next free slot of the level, so nodes keep the order in which the
    // walk reaches them.
    hi->_tables[depth][hi->_tmpCounts[depth]++] = t;
}

void DvHierarchyHorizontalIndex::bsearch(DvHierarchyCompareFunc compare, unsigned depth,
                                         DvHierarchyTable*& before, DvHierarchyTable*& after,
                                         void* data1, void* data2) const
{
    before = after = nullptr;
    // A level the index does not have, or an empty one, brackets nothing.
    if (depth >= _depth || _nTables[depth] == 0) return;
    DvHierarchyTable** nodes = _tables[depth];
    // Signed 64-bit bounds let hi fall to -1 when the position lies before node 0.
    int64_t lo = 0, hi = int64_t(_nTables[depth]) - 1;
    int64_t mid = 0;
    float c = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        c = compare(nodes[mid], data1, data2);
        if (c == 0) {
            before = after = nodes[mid];
            return;
        }
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    // mid is the last node probed and is one of the two neighbours; the sign of c tells which.
    // With nodes at 10, 20, 30 and the position 25, mid goes 1, 2 and c ends negative, so after is
    // the node at 30 and before the one at 20. For position 35 c ends positive and after is null.
    if (c < 0) {
        after = nodes[mid];
        before = mid > 0 ? nodes[mid - 1] : nullptr;
    } else {
        // Also a NaN distance lands here: it is taken as "after the node".
        before = nodes[mid];
        after = mid + 1 < int64_t(_nTables[depth]) ? nodes[mid + 1] : nullptr;
    }
}
