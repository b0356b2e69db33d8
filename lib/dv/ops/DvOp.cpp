/*
 * Accepts only KEY_NONE unless a subclass overrides checkKeyGeneration, which setKeyGeneration
 * asserts before storing a mode.
 */
#include "lib/dv/ops/DvOp.h"

DV_BASE_SOURCE(DvOp, DvBase, "Op")

DvOp::~DvOp() {}

int DvOp::checkKeyGeneration(keyGeneration kg)
{
    return kg == KEY_NONE;
}

int DvOp::setKeyGeneration(keyGeneration kg)
{
    FATAL_ASSERT(checkKeyGeneration(kg));
    _keyGeneration = kg;
    return 1;
}
