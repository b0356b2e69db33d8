/*
 * Groups a flat float list into vectors, three consecutive values each, as an engine that the
 * database inserts when fields of these two types are connected.
 */
#include "lib/dg/misc/DgConvertMFFloatToMFVec3f.h"

#include <Inventor/SoDB.h>

#include <vector>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgConvertMFFloatToMFVec3f.cpp,v 1.1 $");

SO_ENGINE_SOURCE(DgConvertMFFloatToMFVec3f);

void DgConvertMFFloatToMFVec3f::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ENGINE_INIT_CLASS(DgConvertMFFloatToMFVec3f, SoFieldConverter, "FieldConverter");
    // Must follow the class initialisation, which assigns the classTypeId passed here.
    SoDB::addConverter(SoMFFloat::getClassTypeId(), SoMFVec3f::getClassTypeId(), classTypeId);
}

DgConvertMFFloatToMFVec3f::DgConvertMFFloatToMFVec3f()
{
    SO_ENGINE_CONSTRUCTOR(DgConvertMFFloatToMFVec3f);
    SO_ENGINE_ADD_INPUT(input, (0));
    SO_ENGINE_ADD_OUTPUT(output, SoMFVec3f);
}

DgConvertMFFloatToMFVec3f::~DgConvertMFFloatToMFVec3f() {}

SoField* DgConvertMFFloatToMFVec3f::getInput(SoType)
{
    return &input;
}

SoEngineOutput* DgConvertMFFloatToMFVec3f::getOutput(SoType)
{
    return &output;
}

void DgConvertMFFloatToMFVec3f::evaluate()
{
    // Integer division drops a remainder, which the assertion then detects: 6 values give 2
    // vectors, while 7 give n = 2 and fail because 6 is not 7.
    int n = input.getNum() / 3;
    FATAL_ASSERT(n*3 == input.getNum());
    const float* f = input.getValues(0);
    std::vector<SbVec3f> v(n);
    for (int i = 0; i < n; i++) v[i].setValue(f[3 * i], f[3 * i + 1], f[3 * i + 2]);
    SO_ENGINE_OUTPUT(output, SoMFVec3f, setValues(0, n, v.data()));
}
