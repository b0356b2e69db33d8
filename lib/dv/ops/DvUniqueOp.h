// Keyed operators that give one row per distinct key, with aggregate
// columns over the rows of each key.
#ifndef LIB_DV_OPS_DVUNIQUEOP_H
#define LIB_DV_OPS_DVUNIQUEOP_H

#include "lib/dv/aggs/DvAggColumnList.h"
#include "lib/dv/ops/DvKeyOp.h"

class DvAgg;

//! Unique (grouping) operator base.
class DvUniqueOp : public DvKeyOp {
    DV_BASE_HEADER(DvUniqueOp)

public:
    ~DvUniqueOp() override;

    //! Adds an aggregate (referenced) over source column, giving a result
    //! column called name (null: the source column's name).
    virtual void addAggColumn(DvAgg* agg, unsigned column, DvName name);
    //! The aggregate columns.
    const DvAggColumnList& getAggColumns() const { return _aggColumns; }

protected:
    explicit DvUniqueOp(unsigned keyColumn) : DvKeyOp(keyColumn), _aggColumns(5) {}
    DvUniqueOp(const unsigned* keyColumns, unsigned n) : DvKeyOp(keyColumns, n), _aggColumns(5) {}

    DvAggColumnList _aggColumns;  //!< aggregate columns, in result order
};

#endif
