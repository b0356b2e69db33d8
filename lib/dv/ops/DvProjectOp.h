// Keeps chosen columns of a table, sharing the column objects.
#ifndef LIB_DV_OPS_DVPROJECTOP_H
#define LIB_DV_OPS_DVPROJECTOP_H

#include "lib/dv/ops/Dv1TableOp.h"
#include "lib/dv/ops/DvKey.h"

//! Projection operator.
class DvProjectOp : public Dv1TableOp {
    DV_BASE_HEADER(DvProjectOp)

public:
    //! Keeps one column.
    explicit DvProjectOp(unsigned column);
    //! Keeps n columns, in this order.
    DvProjectOp(const unsigned* columns, unsigned n);
    ~DvProjectOp() override;

    DvTable* operate(DvTable* source, const char* name) override;
    Boolean preservesRows() const override;

private:
    DvKey _columns;  //!< kept column indices, in result order
};

#endif
