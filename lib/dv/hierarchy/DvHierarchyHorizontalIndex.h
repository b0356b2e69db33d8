// For every depth of a hierarchy, its nodes from left to right in the order
// of a depth-first walk, so that a caller can find by binary search the
// nodes on either side of a position along one level. A snapshot: later
// changes of the tree are not followed, and the hierarchy must outlive it.
#ifndef LIB_DV_HIERARCHY_DVHIERARCHYHORIZONTALINDEX_H
#define LIB_DV_HIERARCHY_DVHIERARCHYHORIZONTALINDEX_H

#include <cstdint>

#include "lib/dv/misc/DvBase.h"

class DvHierarchy;
class DvHierarchyTable;

//! Signed distance from node to the sought position: 0 on it, negative
//! when the position lies before the node.
typedef float (*DvHierarchyCompareFunc)(DvHierarchyTable* node, void* data1, void* data2);

//! Nodes of each depth in pre-order.
class DvHierarchyHorizontalIndex : public DvBase {
    DV_BASE_HEADER(DvHierarchyHorizontalIndex)

public:
    //! Indexes the nodes of h (not null).
    explicit DvHierarchyHorizontalIndex(DvHierarchy* h);
    ~DvHierarchyHorizontalIndex() override;

    //! The nodes of depth that bracket the position compare answers for:
    //! both the node on it, or the neighbours (null beyond either end).
    void bsearch(DvHierarchyCompareFunc compare, unsigned depth, DvHierarchyTable*& before,
                 DvHierarchyTable*& after, void* data1, void* data2) const;

    //! Levels indexed.
    unsigned getDepth() const { return _depth; }
    //! Nodes of depth.
    unsigned nTables(unsigned depth) const
    {
        FATAL_ASSERT(depth < _depth);
        return _nTables[depth];
    }
    //! Node i of depth, left to right.
    DvHierarchyTable* table(unsigned depth, unsigned i) const
    {
        FATAL_ASSERT(depth < _depth && i < _nTables[depth]);
        return _tables[depth][i];
    }

private:
    static void countNode(DvHierarchy*, DvHierarchyTable* t, void*, void* data);
    static void placeNode(DvHierarchy*, DvHierarchyTable* t, void*, void* data);

    uint32_t _depth;              //!< levels when built
    uint32_t* _nTables;           //!< nodes per depth
    DvHierarchyTable*** _tables;  //!< per depth, the nodes (not referenced)
    uint32_t* _tmpCounts;         //!< fill positions while building
};

#endif
