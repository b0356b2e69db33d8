// Operators that make tables, through a replaceable table factory.
#ifndef LIB_DV_OPS_DVTABLEOP_H
#define LIB_DV_OPS_DVTABLEOP_H

#include "lib/dv/misc/DvName.h"
#include "lib/dv/ops/DvOp.h"

class DvTable;

//! Table-making operator.
class DvTableOp : public DvOp {
    DV_BASE_HEADER(DvTableOp)

public:
    //! Makes a new table of a name and column capacity.
    typedef DvTable* (*TableFactory)(DvName name, unsigned nColumns);

    DvTableOp();
    ~DvTableOp() override;

protected:
    TableFactory _tableFactory;  //!< DvTable::create
};

#endif
