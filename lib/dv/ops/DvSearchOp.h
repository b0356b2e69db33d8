// Keeps the rows on which a condition holds, as index views (no copies).
#ifndef LIB_DV_OPS_DVSEARCHOP_H
#define LIB_DV_OPS_DVSEARCHOP_H

#include "lib/dv/ops/Dv1TableOp.h"

class DvExp;

//! Search operator.
class DvSearchOp : public Dv1TableOp {
    DV_BASE_HEADER(DvSearchOp)

public:
    //! Over a boolean condition (not null; referenced).
    explicit DvSearchOp(DvExp* condition);
    ~DvSearchOp() override;

    int checkKeyGeneration(keyGeneration kg) override;
    DvTable* operate(DvTable* source, const char* name) override;

    DvExp* getCondition() const { return _condition; }  //!< the condition

private:
    DvExp* _condition;  //!< referenced
};

#endif
