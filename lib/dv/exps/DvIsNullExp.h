// Tests its operand for the null of its type; never null itself.
#ifndef LIB_DV_EXPS_DVISNULLEXP_H
#define LIB_DV_EXPS_DVISNULLEXP_H

#include "lib/dv/exps/DvExp.h"

//! Null test expression.
class DvIsNullExp : public DvExp {
    DV_BASE_HEADER(DvIsNullExp)

public:
    explicit DvIsNullExp(DvExp* child);  //!< 1 when child is null, else 0
    ~DvIsNullExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    DvExp* child() const { return _child; }  //!< operand

private:
    DvExp* _child;  //!< referenced operand
};

#endif
