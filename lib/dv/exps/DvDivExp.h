// Division and modulus, optionally with a third operand that is the result
// wherever the divisor is zero (the formula syntax's divide(x,y,z)).
#ifndef LIB_DV_EXPS_DVDIVEXP_H
#define LIB_DV_EXPS_DVDIVEXP_H

#include "lib/dv/exps/DvExp.h"

//! Division-like expression.
class DvDivExp : public DvExp {
    DV_BASE_HEADER(DvDivExp)

public:
    //! child1 / child2, or child3 where child2 is zero (child3 may be null).
    DvDivExp(DvExp* child1, DvExp* child2, DvExp* child3);
    ~DvDivExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    Boolean isConstant() const override;

protected:
    //! Fetches the plain or the zero-value operation of the result type.
    void setArithFuncs(DvDataType::binFunc (DvDataType::*plain)() const,
                       DvDataType::div0Func (DvDataType::*withZero)() const);

    DvExp* _child1;                    //!< dividend
    DvExp* _child2;                    //!< divisor
    DvExp* _child3;                    //!< value for a zero divisor, or null
    DvDataType::binFunc _arithFunc;    //!< used without _child3
    DvDataType::div0Func _arithFunc0;  //!< used with _child3
};

//! a / b
class DvDivideExp : public DvDivExp {
    DV_BASE_HEADER(DvDivideExp)
public:
    DvDivideExp(DvExp* child1, DvExp* child2, DvExp* child3);  //!< child1 / child2
    ~DvDivideExp() override;
};

//! a % b
class DvModulusExp : public DvDivExp {
    DV_BASE_HEADER(DvModulusExp)
public:
    DvModulusExp(DvExp* child1, DvExp* child2, DvExp* child3);  //!< child1 % child2
    ~DvModulusExp() override;
};

#endif
