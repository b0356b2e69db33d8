// Sorts a table by key columns: the result shows the source's cells
// through one cached sorted row list, copying none.
#ifndef LIB_DV_OPS_DVSORTOP_H
#define LIB_DV_OPS_DVSORTOP_H

#include "lib/dv/ops/DvKeyOp.h"
#include "lib/dv/types/DvDataType.h"

//! Sort operator (reports itself as a DvKeyOp).
class DvSortOp : public DvKeyOp {
public:
    //! By one key column.
    DvSortOp(unsigned keyColumn, dvCompareType compareType, dvSortOrder order);
    //! By n key columns, in key order.
    DvSortOp(const unsigned* keyColumns, unsigned n, dvCompareType compareType, dvSortOrder order);
    ~DvSortOp() override;

    DvTable* operate(DvTable* source, const char* name) override;
    Boolean preservesRows() const override;

private:
    dvSortOrder _order;          //!< ascending or descending
    dvCompareType _compareType;  //!< how keys compare
};

#endif
