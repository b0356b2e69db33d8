// Groups rows by key through the cached sorted row list: one row per
// distinct key, in key order, key cells shown through a view.
#ifndef LIB_DV_OPS_DVSORTEDUNIQUEOP_H
#define LIB_DV_OPS_DVSORTEDUNIQUEOP_H

#include "lib/dv/ops/DvUniqueOp.h"
#include "lib/dv/types/DvDataType.h"

//! Sorted unique (group-by) operator.
class DvSortedUniqueOp : public DvUniqueOp {
    DV_BASE_HEADER(DvSortedUniqueOp)

public:
    //! By one key column.
    DvSortedUniqueOp(unsigned keyColumn, dvCompareType compareType, dvSortOrder order);
    //! By n key columns, in key order.
    DvSortedUniqueOp(const unsigned* keyColumns, unsigned n, dvCompareType compareType,
                     dvSortOrder order);
    ~DvSortedUniqueOp() override;

    DvTable* operate(DvTable* source, const char* name) override;

private:
    dvSortOrder _order;          //!< ascending or descending
    dvCompareType _compareType;  //!< how keys compare
};

#endif
