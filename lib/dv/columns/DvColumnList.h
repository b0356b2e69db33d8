// A reference-counted column list (for example the key of a sorted index).
#ifndef LIB_DV_COLUMNS_DVCOLUMNLIST_H
#define LIB_DV_COLUMNS_DVCOLUMNLIST_H

#include "lib/dv/columns/DvColumnListBase.h"

//! Reference-counted list of columns.
class DvColumnList : public DvBase, public DvColumnListBase {
    DV_BASE_HEADER(DvColumnList)

public:
    //! Empty, with room for n columns.
    explicit DvColumnList(unsigned n = 0) : DvColumnListBase(n) {}
    //! The table's columns at the given indices.
    DvColumnList(const DvTable* table, const unsigned* indices, unsigned nIndices)
        : DvColumnListBase(table, indices, nIndices) {}
    ~DvColumnList() override;
};

#endif
