/*
 * Flattens a list of vectors into a float list, as an engine that the database inserts when fields
 * of these two types are connected.
 */
#include "lib/dg/misc/DgConvertMFVec3fToMFFloat.h"

#include <Inventor/SoDB.h>

#include <vector>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgConvertMFVec3fToMFFloat.cpp,v 1.1 $");

SO_ENGINE_SOURCE(DgConvertMFVec3fToMFFloat);

void DgConvertMFVec3fToMFFloat::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ENGINE_INIT_CLASS(DgConvertMFVec3fToMFFloat, SoFieldConverter, "FieldConverter");
    // Needs the classTypeId assigned by the line above it, so the two cannot be swapped.
    SoDB::addConverter(SoMFVec3f::getClassTypeId(), SoMFFloat::getClassTypeId(), classTypeId);
}

DgConvertMFVec3fToMFFloat::DgConvertMFVec3fToMFFloat()
{
    SO_ENGINE_CONSTRUCTOR(DgConvertMFVec3fToMFFloat);
    SO_ENGINE_ADD_INPUT(input, (SbVec3f(0.0f, 0.0f, 0.0f)));
    SO_ENGINE_ADD_OUTPUT(output, SoMFFloat);
}

DgConvertMFVec3fToMFFloat::~DgConvertMFVec3fToMFFloat() {}

SoField* DgConvertMFVec3fToMFFloat::getInput(SoType)
{
    return &input;
}

SoEngineOutput* DgConvertMFVec3fToMFFloat::getOutput(SoType)
{
    return &output;
}

void DgConvertMFVec3fToMFFloat::evaluate()
{
    int n = input.getNum();
    const SbVec3f* v = input.getValues(0);
    std::vector<float> f(3 * n);
    // Component c of vector i goes to position 3 * i + c, so the z of the second vector (i = 1, c
    // = 2) lands at 5. An empty input writes no values.
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++) f[3 * i + c] = v[i][c];
    SO_ENGINE_OUTPUT(output, SoMFFloat, setValues(0, 3 * n, f.data()));
}
