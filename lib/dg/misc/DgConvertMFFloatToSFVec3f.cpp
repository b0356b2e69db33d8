/*
 * Turns a float list of exactly three values into one vector, as an engine that the database
 * inserts when fields of these two types are connected.
 */
#include "lib/dg/misc/DgConvertMFFloatToSFVec3f.h"

#include <Inventor/SoDB.h>

#include <vector>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgConvertMFFloatToSFVec3f.cpp,v 1.1 $");

SO_ENGINE_SOURCE(DgConvertMFFloatToSFVec3f);

void DgConvertMFFloatToSFVec3f::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ENGINE_INIT_CLASS(DgConvertMFFloatToSFVec3f, SoFieldConverter, "FieldConverter");
    SoDB::addConverter(SoMFFloat::getClassTypeId(), SoSFVec3f::getClassTypeId(), classTypeId);
}

DgConvertMFFloatToSFVec3f::DgConvertMFFloatToSFVec3f()
{
    SO_ENGINE_CONSTRUCTOR(DgConvertMFFloatToSFVec3f);
    SO_ENGINE_ADD_INPUT(input, (0));
    static const float zeros[3] = {0.0f, 0.0f, 0.0f};
    // Three zeros replace the single default value so that an untouched input meets the count
    // evaluate asserts. Setting values clears the field's default flag, so setDefault has to come
    // afterwards.
    input.setValues(0, 3, zeros);
    input.setDefault(TRUE);
    SO_ENGINE_ADD_OUTPUT(output, SoSFVec3f);
}

DgConvertMFFloatToSFVec3f::~DgConvertMFFloatToSFVec3f() {}

SoField* DgConvertMFFloatToSFVec3f::getInput(SoType)
{
    return &input;
}

SoEngineOutput* DgConvertMFFloatToSFVec3f::getOutput(SoType)
{
    return &output;
}

void DgConvertMFFloatToSFVec3f::evaluate()
{
    // Any other count, an empty list included, fails here before the three elements are read.
    FATAL_ASSERT(input.getNum() == 3);
    SbVec3f v(input[0], input[1], input[2]);
    SO_ENGINE_OUTPUT(output, SoSFVec3f, setValue(v));
}
