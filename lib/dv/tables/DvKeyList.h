// The key column indices of a table, with the key table whose columns label
// them (or none).
#ifndef LIB_DV_TABLES_DVKEYLIST_H
#define LIB_DV_TABLES_DVKEYLIST_H

#include "lib/dv/tables/DvCountList.h"

class DvColumn;
class DvTable;

//! A table's key columns.
class DvKeyList : public DvCountList {
    DV_BASE_HEADER(DvKeyList)

public:
    //! Keys at indices; keyTable (referenced, may be null) has one column per key.
    DvKeyList(const unsigned* indices, unsigned nCounts, DvTable* keyTable);
    ~DvKeyList() override;

    //! The key table's column labelling key column columnIndex, or null.
    DvColumn* getKeyColumn(unsigned columnIndex) const;
    //! The key table, or null.
    DvTable* getKeyTable() const { return _keyTable; }

private:
    DvTable* _keyTable;  //!< referenced, or null
};

#endif
