/*
 * Stores the key columns and starts in KEY_PRESERVE, so results receive the source's key list
 * unless the mode is changed.
 */
#include "lib/dv/ops/DvKeyOp.h"

DV_BASE_SOURCE(DvKeyOp, Dv1TableOp, "KeyOp")

DvKeyOp::DvKeyOp(unsigned keyColumn) : _key(keyColumn)
{
    _keyGeneration = KEY_PRESERVE;
}

DvKeyOp::DvKeyOp(const unsigned* keyColumns, unsigned nIndices)
{
    // DvKey itself accepts zero indices, so this is enforced here.
    FATAL_ASSERT(nIndices > 0);
    _key.set(keyColumns, nIndices);
    _keyGeneration = KEY_PRESERVE;
}

DvKeyOp::~DvKeyOp() {}

int DvKeyOp::checkKeyGeneration(keyGeneration kg)
{
    FATAL_ASSERT(kg != KEY_GENERATE && kg != KEY_GENERATE_TABLE);
    return kg == KEY_NONE || kg == KEY_PRESERVE;
}
