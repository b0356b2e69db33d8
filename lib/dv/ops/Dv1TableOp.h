// Operators applied to one source table, each application returning a new
// table with count 0. Subclasses follow the sequence of beginOperate and
// endOperate around adding their columns.
#ifndef LIB_DV_OPS_DV1TABLEOP_H
#define LIB_DV_OPS_DV1TABLEOP_H

#include "lib/dv/ops/DvTableOp.h"

class DvEvalState;

//! One-table operator.
class Dv1TableOp : public DvTableOp {
    DV_BASE_HEADER(Dv1TableOp)

public:
    ~Dv1TableOp() override;

    //! A new table (count 0) named name (null: unnamed) made from source.
    virtual DvTable* operate(DvTable* source, const char* name) = 0;
    //! The same with an evaluation state; by default the state is ignored.
    virtual DvTable* operate(DvTable* source, DvEvalState* state, const char* name);
    //! True when the result has exactly the source's rows.
    virtual Boolean preservesRows() const;

protected:
    Dv1TableOp() {}
    //! Steps 1 to 4: holds source, makes the result, checks the mode and
    //! hands the key list on when it is KEY_PRESERVE (unless withKeys is
    //! false, for operators whose results never carry keys).
    DvTable* beginOperate(DvTable* source, const char* name, unsigned nColumns, bool withKeys = true);
    //! Step 6: lets go of source (deleting it when nobody else held it).
    void endOperate(DvTable* source);
};

#endif
