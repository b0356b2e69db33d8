// The group pass of the group-by operator: one representative row per
// distinct key (its first row), in key order, and each aggregate's result
// per group appended to the aggregate's result column. Aggregates are fed
// whole runs of rows, one call per run and aggregate.
#ifndef LIB_DV_OPS_DVGROUPING_H
#define LIB_DV_OPS_DVGROUPING_H

#include <vector>

#include "lib/dv/tables/DvRowSort.h"

class DvAgg;
class DvDataColumnStorage;
class DvIndexList;

//! Group pass.
class DvGrouping {
public:
    //! One aggregate column.
    struct AggColumn {
        DvAgg* agg;                    //!< source type already set
        const char* cells;             //!< the source column's cells
        DvDataColumnStorage* results;  //!< receives one cell per group
    };

    //! Over n rows of keys (compare functions with nulls lowest).
    DvGrouping(const std::vector<DvRowSort::Key>& keys, const std::vector<AggColumn>& aggs,
               unsigned n, bool descending)
        : _keys(keys), _aggs(aggs), _n(n), _descending(descending)
    {
    }

    //! Groups in one pass over the rows, without sorting, when the only key
    //! is an integer whose values span no more slots than there are rows;
    //! the representatives (count 0), or null when the key does not allow it.
    DvIndexList* byKeySlots();
    //! Groups the first n rows listed in key order (n at most the rows
    //! given at construction); the representatives (count 0).
    DvIndexList* bySortedRows(const unsigned* rows, unsigned n);

private:
    //! Feeds rows start..start+length-1 to every aggregate, row i to index slots[i - start].
    void feedRun(unsigned start, unsigned length, const unsigned* slots);

    const std::vector<DvRowSort::Key>& _keys;
    const std::vector<AggColumn>& _aggs;
    unsigned _n;
    bool _descending;
};

#endif
