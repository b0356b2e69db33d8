/*
 * Maps a tuple of dimension indices to one block of a field column. setDimensions turns the key
 * tables' row counts into strides, and getElementColumn sums index times stride to pick the block.
 * The row counts are read once, so strides and element count do not follow a key table that
 * changes later.
 */
#include "lib/dm/DmDataType.h"

#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dm/DmFieldStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DmDataType.cpp,v 1.1 $");

DV_BASE_SOURCE(DmDataType, DvDoubleType, "DmDataType")

namespace {

// Rows of a dimension's key table (0 when it has no column).
unsigned dimensionSize(CfVar* var)
{
    FATAL_ASSERT(var->isSubClass(CfKeyVar::getClassTypeId()));
    return static_cast<CfKeyVar*>(var)->getKeyTable()->nRows();
}

}  // namespace

DmDataType::DmDataType() : _dimensions(nullptr), _nArrayValues(1)
{
    _factors.setNum(0);
}

DmDataType::~DmDataType()
{
    DvRef::unrefIf(_dimensions);
}

void DmDataType::setDimensions(CfVarList* dimensions)
{
    FATAL_ASSERT(!_dimensions);
    FATAL_ASSERT(dimensions);
    _dimensions = dimensions;
    _dimensions->ref();
    unsigned n = dimensions->size();
    _factors.setNum(n);
    unsigned size0 = dimensionSize((*dimensions)[0]);
    // Strides are built from the last dimension back: sizes 2, 3 and 4 give 12, 4 and 1, and 2 *
    // 12 = 24 elements.
    _factors[n - 1] = 1;
    for (unsigned j = n - 1; j-- > 0;) _factors[j] = dimensionSize((*dimensions)[j + 1]) * _factors[j + 1];
    _nArrayValues = size0 * _factors[0];
}

DvColumn* DmDataType::getElementColumn(DvColumn* column, DmIndexList& indices)
{
    FATAL_ASSERT(column);
    FATAL_ASSERT(column->type() == this);
    FATAL_ASSERT(column->getColumnStorage()->isSubClass(DmFieldStorage::getClassTypeId()));
    if (!_dimensions) return column;
    FATAL_ASSERT(indices.getNum() == _factors.getNum());
    DmFieldStorage* storage = static_cast<DmFieldStorage*>(column->getColumnStorage());
    const int _nBlocks = storage->nBlocks();
    int b = 0;
    // With strides 12, 4 and 1, indices (1, 2, 3) give block 12 + 8 + 3 = 23.
    for (unsigned j = 0; j < _factors.getNum(); j++) b += int(indices[j] * _factors[j]);
    FATAL_ASSERT(b<_nBlocks);
    return new DvColumn(column->name(), storage->getBlock(b));
}
