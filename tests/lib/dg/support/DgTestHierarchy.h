// Data hierarchies made in code for the landscape tests and benchmarks:
// a root with the same branching at every level, integer or string keys,
// optional data tables and a summary table with a height and a colour.
#ifndef DG_TEST_HIERARCHY_H
#define DG_TEST_HIERARCHY_H

#include <array>
#include <vector>

class DvHierarchy;
class DvHierarchyTable;

//! What dgTestHierarchy builds.
struct DgTestHierarchySpec {
    unsigned branching = 2;     //!< children of every node above the leaves
    unsigned levels = 1;        //!< levels below the root
    bool stringKeys = false;    //!< keys "k0", "k1", ... instead of 0, 1, ...
    bool dataTables = true;     //!< a one-row data table per node
    bool summary = true;        //!< a summary table: "height" (column 0), "color" (1)
    //! Summary heights by hierarchy index (1 for indices past the end).
    std::vector<float> heights;
    //! Summary colours by hierarchy index (grey for indices past the end).
    std::vector<std::array<float, 3>> colors;
};

//! The hierarchy (count 0). Children are numbered in the order they are
//! made (depth first, keys ascending); the root is numbered last, so the
//! hierarchy's own table count leaves it out.
DvHierarchy* dgTestHierarchy(const DgTestHierarchySpec& spec);

//! The tables of h in pre-order (root first), as DvHierarchy::traverse visits them.
std::vector<DvHierarchyTable*> dgTestTables(DvHierarchy* h);

//! The number of tables of a tree of that branching and levels below the root.
unsigned dgTestTableCount(unsigned branching, unsigned levels);

#endif
