// One-operand arithmetic: negation and bitwise complement.
#ifndef LIB_DV_EXPS_DVUNIEXP_H
#define LIB_DV_EXPS_DVUNIEXP_H

#include "lib/dv/exps/DvExp.h"

//! One-operand arithmetic expression.
class DvUniExp : public DvExp {
    DV_BASE_HEADER(DvUniExp)

public:
    //! The result has child's type.
    explicit DvUniExp(DvExp* child);
    ~DvUniExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    Boolean isConstant() const override { return _child->isConstant(); }

protected:
    //! Stores the operation asked of the result type; null records -5.
    void setArithFunc(DvDataType::uniFunc (DvDataType::*getter)() const);

    DvExp* _child;                   //!< operand
    DvDataType::uniFunc _arithFunc;  //!< the result type's operation
};

//! -a
class DvNegateExp : public DvUniExp {
    DV_BASE_HEADER(DvNegateExp)
public:
    explicit DvNegateExp(DvExp* child);  //!< -child
    ~DvNegateExp() override;
};

//! ~a
class DvBitNotExp : public DvUniExp {
    DV_BASE_HEADER(DvBitNotExp)
public:
    explicit DvBitNotExp(DvExp* child);  //!< ~child
    ~DvBitNotExp() override;
};

#endif
