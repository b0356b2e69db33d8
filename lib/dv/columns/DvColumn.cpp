/*
 * Ties a name to a storage on which it holds one reference; array() may replace that storage, so
 * pointers fetched earlier may no longer hold.
 */
#include "lib/dv/columns/DvColumn.h"

DV_BASE_SOURCE(DvColumn, DvBase, "Column")

DvColumn::DvColumn(DvName name, DvColumnStorage* storage) : _storage(storage), _name(name)
{
    FATAL_ASSERT(storage);
    _storage->ref();
}

DvColumn::~DvColumn()
{
    _storage->unref();
}

void DvColumn::makeEfficient()
{
    if (_storage != nullptr && !_storage->isEfficient()) array();
}

void* DvColumn::array()
{
    if (_storage == nullptr) return nullptr;
    _storage = _storage->convertToArrayColumnStorage();  // our reference moves
    return _storage->array();
}
