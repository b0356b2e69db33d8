// Converts its operand's value to another cell type; inserted wherever two
// operands or list members must share a type.
#ifndef LIB_DV_EXPS_DVCONVERTEXP_H
#define LIB_DV_EXPS_DVCONVERTEXP_H

#include "lib/dv/exps/DvExp.h"

//! Conversion expression.
class DvConvertExp : public DvExp {
    DV_BASE_HEADER(DvConvertExp)

public:
    //! child converted to resultType with converter, or with any converter
    //! resultType offers when converter is null.
    DvConvertExp(DvExp* child, DvDataType* resultType, DvDataType::convFunc converter);
    ~DvConvertExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    Boolean isConstant() const override { return _child->isConstant(); }
    //! The operand.
    DvExp* child() const { return _child; }

private:
    DvExp* _child;                       //!< referenced operand
    DvDataType::convFunc _convertFunc;   //!< the result type's converter
    Boolean _converted;                  //!< a constant leaf converted once, in _buf
};

#endif
