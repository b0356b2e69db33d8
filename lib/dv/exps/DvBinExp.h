// Two-operand arithmetic and bit operations: the operands are brought to one
// type and the work is handed to that type's operation, fetched once.
#ifndef LIB_DV_EXPS_DVBINEXP_H
#define LIB_DV_EXPS_DVBINEXP_H

#include "lib/dv/exps/DvExp.h"

//! Two-operand arithmetic expression.
class DvBinExp : public DvExp {
    DV_BASE_HEADER(DvBinExp)

public:
    //! Operands made compatible; the result has their common type.
    DvBinExp(DvExp* child1, DvExp* child2);
    ~DvBinExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    Boolean isConstant() const override;

protected:
    //! Stores the operation asked of the result type; null records -5.
    void setArithFunc(DvDataType::binFunc (DvDataType::*getter)() const);

    DvExp* _child1;                   //!< left operand
    DvExp* _child2;                   //!< right operand
    DvDataType::binFunc _arithFunc;   //!< the result type's operation
};

//! a + b
class DvAddExp : public DvBinExp {
    DV_BASE_HEADER(DvAddExp)
public:
    DvAddExp(DvExp* child1, DvExp* child2);  //!< child1 + child2
    ~DvAddExp() override;
};

//! a - b
class DvSubtractExp : public DvBinExp {
    DV_BASE_HEADER(DvSubtractExp)
public:
    DvSubtractExp(DvExp* child1, DvExp* child2);  //!< child1 - child2
    ~DvSubtractExp() override;
};

//! a * b
class DvMultiplyExp : public DvBinExp {
    DV_BASE_HEADER(DvMultiplyExp)
public:
    DvMultiplyExp(DvExp* child1, DvExp* child2);  //!< child1 * child2
    ~DvMultiplyExp() override;
};

//! a & b
class DvBitAndExp : public DvBinExp {
    DV_BASE_HEADER(DvBitAndExp)
public:
    DvBitAndExp(DvExp* child1, DvExp* child2);  //!< child1 & child2
    ~DvBitAndExp() override;
};

//! a | b
class DvBitOrExp : public DvBinExp {
    DV_BASE_HEADER(DvBitOrExp)
public:
    DvBitOrExp(DvExp* child1, DvExp* child2);  //!< child1 | child2
    ~DvBitOrExp() override;
};

//! a ^ b
class DvBitXorExp : public DvBinExp {
    DV_BASE_HEADER(DvBitXorExp)
public:
    DvBitXorExp(DvExp* child1, DvExp* child2);  //!< child1 ^ child2
    ~DvBitXorExp() override;
};

#endif
