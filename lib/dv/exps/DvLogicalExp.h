// Logical and, or and not with three-valued nulls: a null operand makes the
// result null unless the other operand alone decides it. Both operands of
// and/or are always evaluated, left first.
#ifndef LIB_DV_EXPS_DVLOGICALEXP_H
#define LIB_DV_EXPS_DVLOGICALEXP_H

#include "lib/dv/exps/DvExp.h"

//! Truth of one operand value.
enum class DvTruth { FALSE_VALUE, TRUE_VALUE, NULL_VALUE };

//! a and b
class DvAndExp : public DvExp {
    DV_BASE_HEADER(DvAndExp)

public:
    DvAndExp(DvExp* child1, DvExp* child2);  //!< child1 and child2
    ~DvAndExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    DvExp* child1() const { return _child1; }  //!< left operand
    DvExp* child2() const { return _child2; }  //!< right operand

private:
    DvExp* _child1;  //!< left operand
    DvExp* _child2;  //!< right operand
    DvDataType* _intType1 = nullptr;  //!< referenced; child1's type when of the integer family
    DvDataType* _intType2 = nullptr;  //!< referenced; child2's type when of the integer family
};

//! a or b
class DvOrExp : public DvExp {
    DV_BASE_HEADER(DvOrExp)

public:
    DvOrExp(DvExp* child1, DvExp* child2);  //!< child1 or child2
    ~DvOrExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    DvExp* child1() const { return _child1; }  //!< left operand
    DvExp* child2() const { return _child2; }  //!< right operand

private:
    DvExp* _child1;  //!< left operand
    DvExp* _child2;  //!< right operand
    DvDataType* _intType1 = nullptr;  //!< referenced; child1's type when of the integer family
    DvDataType* _intType2 = nullptr;  //!< referenced; child2's type when of the integer family
};

//! not a
class DvNotExp : public DvExp {
    DV_BASE_HEADER(DvNotExp)

public:
    explicit DvNotExp(DvExp* child);  //!< not child
    ~DvNotExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    DvExp* child() const { return _child; }  //!< operand

private:
    DvExp* _child;  //!< operand
    DvDataType* _intType1 = nullptr;  //!< referenced; the child's type when of the integer family
};

#endif
