// The conditional: evaluates only the chosen branch and returns that
// branch's own value address; a null condition gives the null.
#ifndef LIB_DV_EXPS_DVQUESTIONEXP_H
#define LIB_DV_EXPS_DVQUESTIONEXP_H

#include "lib/dv/exps/DvExp.h"

//! condition ? whenTrue : whenFalse
class DvQuestionExp : public DvExp {
    DV_BASE_HEADER(DvQuestionExp)

public:
    //! The branches are made compatible; the condition may be any type.
    DvQuestionExp(DvExp* condition, DvExp* whenTrue, DvExp* whenFalse);
    ~DvQuestionExp() override;

    void* evaluateInternal(DvEvalState* state) override;

private:
    DvExp* _child1;  //!< condition
    DvExp* _child2;  //!< value when true
    DvExp* _child3;  //!< value when false
};

#endif
