// The six comparisons: operands brought to one type, compared with that
// type's compare function (fetched once); a compare that meets a null it
// may not order gives the null.
#ifndef LIB_DV_EXPS_DVCOMPAREEXP_H
#define LIB_DV_EXPS_DVCOMPAREEXP_H

#include "lib/dv/exps/DvExp.h"

//! The test a comparison class applies, known to the base so that rows
//! need no virtual call; OTHER asks compare().
enum class DvCompareTest { OTHER, EQ, NE, LT, LE, GT, GE };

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
    DvExp* child1() const { return _child1; }  //!< left operand (perhaps a conversion)
    DvExp* child2() const { return _child2; }  //!< right operand (perhaps a conversion)

protected:
    //! Operands made compatible; nullsMode tells the compare function how
    //! to treat nulls.
    DvCompareExp(DvExp* child1, DvExp* child2, dvCompareNullsType nullsMode);

    DvExp* _child1;              //!< left operand
    DvExp* _child2;              //!< right operand
    dvCompareFunc _compareFunc;  //!< the operand type's compare function
    DvCompareTest _test;         //!< the subclass's test
};

//! Declares one comparison class.
#define DV_COMPARE_EXP_CLASS(cls, test)                                       \
    class cls : public DvCompareExp {                                         \
        DV_BASE_HEADER(cls)                                                   \
    public:                                                                   \
        cls(DvExp* child1, DvExp* child2, dvCompareNullsType nullsMode)       \
            : DvCompareExp(child1, child2, nullsMode) { _test = test; }       \
        ~cls() override;                                                      \
        Boolean compare(int result) override;                                 \
    };

DV_COMPARE_EXP_CLASS(DvEqExp, DvCompareTest::EQ)  //!< a = b
DV_COMPARE_EXP_CLASS(DvNeExp, DvCompareTest::NE)  //!< a != b
DV_COMPARE_EXP_CLASS(DvLtExp, DvCompareTest::LT)  //!< a < b
DV_COMPARE_EXP_CLASS(DvLeExp, DvCompareTest::LE)  //!< a <= b
DV_COMPARE_EXP_CLASS(DvGtExp, DvCompareTest::GT)  //!< a > b
DV_COMPARE_EXP_CLASS(DvGeExp, DvCompareTest::GE)  //!< a >= b

#undef DV_COMPARE_EXP_CLASS

#endif
