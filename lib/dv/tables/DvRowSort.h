// Sorting row numbers by key columns, for the sorted row lists. Integer,
// float and double keys are radix sorted on order-preserving bit patterns
// (stable: equal keys keep their row order); text keys compare through a
// typed comparator; other keys through their type's compare function.
#ifndef LIB_DV_TABLES_DVROWSORT_H
#define LIB_DV_TABLES_DVROWSORT_H

#include <cstddef>
#include <vector>

#include "lib/dv/types/DvDataType.h"

//! Row sort.
class DvRowSort {
public:
    //! One key column: its compare function (nulls lowest) and cell array.
    struct Key {
        dvCompareFunc compare;
        const char* cells;
        size_t size;
    };

    //! Sorts the n row numbers at rows (a malloc'ed array, which the sort
    //! may replace by another) by keys, first key first.
    static void sort(unsigned*& rows, unsigned n, const std::vector<Key>& keys, bool descending);

    //! True when every key is radix sorted.
    static bool radixSortable(const std::vector<Key>& keys);
};

#endif
