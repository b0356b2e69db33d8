// A constant leaf: the value lives in the node's buffer.
#ifndef LIB_DV_EXPS_DVCONSTANTEXP_H
#define LIB_DV_EXPS_DVCONSTANTEXP_H

#include "lib/dv/exps/DvExp.h"

//! Constant expression.
class DvConstantExp : public DvExp {
    DV_BASE_HEADER(DvConstantExp)

public:
    explicit DvConstantExp(int value);     //!< an integer constant
    explicit DvConstantExp(double value);  //!< a double constant
    explicit DvConstantExp(float value);   //!< a float constant
    //! A text constant holding a private copy of text.
    explicit DvConstantExp(const char* text);
    //! A constant of type; cell's bytes pass to the node, which frees what
    //! they refer to at destruction.
    DvConstantExp(DvDataType* type, const void* cell);
    ~DvConstantExp() override;

    //! The integer null, the value of the "?" literal.
    static int null();

    void* evaluateInternal(DvEvalState* state) override;
    Boolean isConstant() const override { return true; }
};

#endif
