// True when one text occurs in another. Nulls are the texts "?" they are.
#ifndef LIB_DV_EXPS_DVSTRSTREXP_H
#define LIB_DV_EXPS_DVSTRSTREXP_H

#include "lib/dv/exps/DvExp.h"

//! Substring search expression.
class DvStrstrExp : public DvExp {
    DV_BASE_HEADER(DvStrstrExp)

public:
    //! True when child2's text occurs in child1's.
    DvStrstrExp(DvExp* child1, DvExp* child2);
    ~DvStrstrExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    DvExp* child1() const { return _child1; }  //!< the text
    DvExp* child2() const { return _child2; }  //!< the sought text or the pattern

private:
    DvExp* _child1;  //!< the text searched
    DvExp* _child2;  //!< the text sought
};

#endif
