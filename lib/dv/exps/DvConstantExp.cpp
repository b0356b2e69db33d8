/*
 * Keeps a constant in the node's own buffer, filled once by the constructor. Evaluation hands back
 * that buffer without looking at the state, so a null state will do.
 */
#include "lib/dv/exps/DvConstantExp.h"

#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

DV_BASE_SOURCE(DvConstantExp, DvExp, "ConstantExp")

DvConstantExp::DvConstantExp(int value)
{
    setType(new DvIntType);
    _type->setFromInt(buffer(), value);
}

DvConstantExp::DvConstantExp(double value)
{
    setType(new DvDoubleType);
    _type->setFromDouble(buffer(), value);
}

DvConstantExp::DvConstantExp(float value)
{
    setType(new DvFloatType);
    _type->setFromDouble(buffer(), value);
}

DvConstantExp::DvConstantExp(const char* text)
{
    FATAL_ASSERT(text);
    setType(new DvStringType);
    _type->zeroValue(buffer());
    _type->setFromString(buffer(), text, 0);
}

DvConstantExp::DvConstantExp(DvDataType* type, const void* cell)
{
    setType(type);
    type->copyValue(cell, buffer());
}

DvConstantExp::~DvConstantExp()
{
    // Freed through the type, so that a text constant's private copy goes with the node; _type is
    // still there because the base destructor runs later.
    _type->freeData(buffer());
}

int DvConstantExp::null() { return DvIntType::nullValue(); }

void* DvConstantExp::evaluateInternal(DvEvalState*)
{
    return buffer();
}
