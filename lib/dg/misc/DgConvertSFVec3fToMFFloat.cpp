/*
 * Spreads one vector into a float list in x, y, z order, as an engine that the database inserts
 * when fields of these two types are connected.
 */
#include "lib/dg/misc/DgConvertSFVec3fToMFFloat.h"

#include <Inventor/SoDB.h>

#include <vector>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgConvertSFVec3fToMFFloat.cpp,v 1.1 $");

SO_ENGINE_SOURCE(DgConvertSFVec3fToMFFloat);

void DgConvertSFVec3fToMFFloat::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ENGINE_INIT_CLASS(DgConvertSFVec3fToMFFloat, SoFieldConverter, "FieldConverter");
    // Registers one direction only, and needs the classTypeId assigned just before.
    SoDB::addConverter(SoSFVec3f::getClassTypeId(), SoMFFloat::getClassTypeId(), classTypeId);
}

DgConvertSFVec3fToMFFloat::DgConvertSFVec3fToMFFloat()
{
    SO_ENGINE_CONSTRUCTOR(DgConvertSFVec3fToMFFloat);
    SO_ENGINE_ADD_INPUT(input, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_OUTPUT(output, SoMFFloat);
}

DgConvertSFVec3fToMFFloat::~DgConvertSFVec3fToMFFloat() {}

SoField* DgConvertSFVec3fToMFFloat::getInput(SoType)
{
    return &input;
}

SoEngineOutput* DgConvertSFVec3fToMFFloat::getOutput(SoType)
{
    return &output;
}

void DgConvertSFVec3fToMFFloat::evaluate()
{
    const SbVec3f& v = input.getValue();
    // The components are gathered in a plain array because setValues takes its floats from
    // contiguous memory; the count written is 3 for every input.
    const float xyz[3] = {v[0], v[1], v[2]};
    SO_ENGINE_OUTPUT(output, SoMFFloat, setValues(0, 3, xyz));
}
