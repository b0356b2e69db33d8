// The six comparisons: operands brought to one type, compared with that
// type's compare function (fetched once); a compare that meets a null it
// may not order gives the null.
#ifndef LIB_DV_EXPS_DVCOMPAREEXP_H
#define LIB_DV_EXPS_DVCOMPAREEXP_H

#include "lib/dv/exps/DvExp.h"

//! Abstract comparison expression.
class DvCompareExp : public DvExp {
    DV_BASE_HEADER(DvCompareExp)

public:
    ~DvCompareExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    Boolean isConstant() const override;

    //! Truth of a compare function result.
    virtual Boolean compare(int result) = 0;
    //! The kind of compare function wanted.
    virtual dvCompareType compareType(DvDataType* left, DvDataType* right);

protected:
    //! Operands made compatible; nullsMode tells the compare function how
    //! to treat nulls.
    DvCompareExp(DvExp* child1, DvExp* child2, dvCompareNullsType nullsMode);

    DvExp* _child1;              //!< left operand
    DvExp* _child2;              //!< right operand
    dvCompareFunc _compareFunc;  //!< the operand type's compare function
};

//! Declares one comparison class.
#define DV_COMPARE_EXP_CLASS(cls)                                             \
    class cls : public DvCompareExp {                                         \
        DV_BASE_HEADER(cls)                                                   \
    public:                                                                   \
        cls(DvExp* child1, DvExp* child2, dvCompareNullsType nullsMode)       \
            : DvCompareExp(child1, child2, nullsMode) {}                      \
        ~cls() override;                                                      \
        Boolean compare(int result) override;                                 \
    };

DV_COMPARE_EXP_CLASS(DvEqExp)  //!< a = b
DV_COMPARE_EXP_CLASS(DvNeExp)  //!< a != b
DV_COMPARE_EXP_CLASS(DvLtExp)  //!< a < b
DV_COMPARE_EXP_CLASS(DvLeExp)  //!< a <= b
DV_COMPARE_EXP_CLASS(DvGtExp)  //!< a > b
DV_COMPARE_EXP_CLASS(DvGeExp)  //!< a >= b

#undef DV_COMPARE_EXP_CLASS

#endif
