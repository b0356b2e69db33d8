// The summary values of a hierarchy's nodes, row i for hierarchy index i.
// A plain table that never takes a key list.
#ifndef LIB_DV_HIERARCHY_DVSUMMARYTABLE_H
#define LIB_DV_HIERARCHY_DVSUMMARYTABLE_H

#include "lib/dv/tables/DvTable.h"

//! Summary table.
class DvSummaryTable : public DvTable {
    DV_BASE_HEADER(DvSummaryTable)

public:
    //! An empty summary table with room for nColumns.
    DvSummaryTable(DvName name, unsigned nColumns);
    ~DvSummaryTable() override;
    //! A new summary table (count 0).
    static DvSummaryTable* create(DvName name, unsigned nColumns);

    //! A new summary table (count 0) sharing these columns, room for extra.
    DvTable* copy(unsigned extraColumns, DvName name) override;
};

#endif
