/*
 * Ties a fixed vector's element count to the number of rows a key table has at construction, and
 * keeps that table referenced until destruction.
 */
#include "lib/dv/types/DvKeyedFixedVectorType.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvKeyedFixedVectorType, DvFixedVectorType, "keyed fixed vector")

namespace {
unsigned keyRows(DvTable* key)
{
    // Runs while the base class is being initialized, before the constructor body could check key.
    FATAL_ASSERT(key);
    return key->nRows();
}
}  // namespace

DvKeyedFixedVectorType::DvKeyedFixedVectorType(DvDataType* subType, DvTable* key)
    : DvFixedVectorType(subType, keyRows(key)), _keyTable(key)
{
    _keyTable->ref();
}

DvKeyedFixedVectorType::~DvKeyedFixedVectorType()
{
    _keyTable->unref();
}

Boolean DvKeyedFixedVectorType::isSameType(const DvBase* other) const
{
    // The base test must come first, as the cast relies on it. Keys match by identity, not
    // content.
    return DvFixedVectorType::isSameType(other) &&
           static_cast<const DvKeyedFixedVectorType*>(other)->_keyTable == _keyTable;
}
