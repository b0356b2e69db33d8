// Shows a table with one null row in front (key tables whose row 0 stands
// for "no value"); also makes the null-key tables of key index types.
#ifndef LIB_DV_OPS_DVPREPENDNULLOP_H
#define LIB_DV_OPS_DVPREPENDNULLOP_H

#include "lib/dv/ops/Dv1TableOp.h"

//! Null-row operator.
class DvPrependNullOp : public Dv1TableOp {
    DV_BASE_HEADER(DvPrependNullOp)

public:
    DvPrependNullOp() {}
    ~DvPrependNullOp() override;

    DvTable* operate(DvTable* source, const char* name) override;

    //! Installs the null-key table maker of DvKeyIndexType. Called at
    //! start-up (explicitly: a static library drops unreferenced objects).
    static void initClass();
    //! keyTable with a null first row, storages made efficient (count 0).
    static DvTable* makeNullKeyTable(DvTable* keyTable);
};

#endif
