/*
 * Extends the count list with a counted reference to an optional key table, matching a key's
 * position in the list to the key table column that labels it.
 */
#include "lib/dv/tables/DvKeyList.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvKeyList, DvCountList, "KeyList")

DvKeyList::DvKeyList(const unsigned* indices, unsigned nCounts, DvTable* keyTable)
    : DvCountList(indices, nCounts), _keyTable(keyTable)
{
    if (keyTable) {
        FATAL_ASSERT(keyTable->nColumns() == nCounts);
        keyTable->ref();
    }
}

DvKeyList::~DvKeyList()
{
    if (_keyTable) _keyTable->unref();
}

DvColumn* DvKeyList::getKeyColumn(unsigned columnIndex) const
{
    if (_keyTable == nullptr || !inList(columnIndex)) return nullptr;
    // The position is what counts: with keys {4, 2}, column 2 yields key table column 1.
    for (unsigned i = 0; i < _nCounts; i++) {
        if (_counts[i] == columnIndex) {
            FATAL_ASSERT(i < _keyTable->nColumns());
            return _keyTable->column(i);
        }
    }
    return nullptr;
}
