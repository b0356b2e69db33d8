/*
 * Keeps one column storage per element of a multi-dimensional type and presents them as a single
 * storage. Growth goes to all blocks together, cell access goes to the first block, and minima and
 * maxima are merged over all of them. The blocks are either made here or shared with the columns
 * of an existing table, and a reference is held on each until destruction. Conversion to an array
 * is possible only with a single block.
 */
#include "lib/dm/DmFieldStorage.h"

#include <cstdlib>

#include "lib/dg/misc/RCSId.h"
#include "lib/dm/DmDataType.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DmFieldStorage.cpp,v 1.1 $");

DV_BASE_SOURCE(DmFieldStorage, DvColumnStorage, "DmFieldStorage")

namespace {

DmDataType* given(DmDataType* type)
{
    FATAL_ASSERT(type);
    return type;
}

DvColumnStorage** newBlockArray(int n)
{
    DvColumnStorage** _blocks = static_cast<DvColumnStorage**>(std::calloc(size_t(n), sizeof(DvColumnStorage*)));
    FATAL_ASSERT(_blocks);
    return _blocks;
}

}  // namespace

// given() checks the type inside the base initializer, before nArrayValues() is read through it
// further down the list.
DmFieldStorage::DmFieldStorage(DmDataType* type, unsigned capacity)
    : DvColumnStorage(given(type)),
      _nRecords(0),
      _capacity(capacity ? capacity : 100),
      _blocks(nullptr),
      _nBlocks(int(type->nArrayValues())),
      _extremesType(DV_COMPARE_ORDER),
      _min(nullptr),
      _max(nullptr)
{
    FATAL_ASSERT(_nBlocks>0);
    _blocks = newBlockArray(_nBlocks);
    for (int i = 0; i < _nBlocks; i++) {
        _blocks[i] = new DvDataColumnStorage(type, _capacity);
        FATAL_ASSERT(_blocks[i]);
        _blocks[i]->ref();
    }
}

DmFieldStorage::DmFieldStorage(DmDataType* type, DvTable* table, unsigned firstColumn, unsigned nColumns)
    : DvColumnStorage(given(type)),
      _nRecords(0),
      _capacity(0),
      _blocks(nullptr),
      _nBlocks(int(nColumns)),
      _extremesType(DV_COMPARE_ORDER),
      _min(nullptr),
      _max(nullptr)
{
    FATAL_ASSERT(table);
    FATAL_ASSERT(type->nArrayValues() == nColumns);
    FATAL_ASSERT(_nBlocks>0);
    _blocks = newBlockArray(_nBlocks);
    for (int i = 0; i < _nBlocks; i++) {
        unsigned index = firstColumn + unsigned(i);
        DvColumn* c = index < table->nColumns() ? table->column(index) : nullptr;
        FATAL_ASSERT(c);
        FATAL_ASSERT(c->type() == type);
        // Must come before getColumnStorage(): asking for the array can replace the column's
        // storage, and it is the array storage that has to be shared here.
        c->array();
        _blocks[i] = c->getColumnStorage();
        _blocks[i]->ref();
    }
    _nRecords = _capacity = _blocks[0]->nItems();
}

DmFieldStorage::~DmFieldStorage()
{
    FATAL_ASSERT(_blocks);
    for (int i = 0; i < _nBlocks; i++) {
        FATAL_ASSERT(_blocks[i]);
        _blocks[i]->unref();
    }
    std::free(_blocks);
}

void* DmFieldStorage::datap(unsigned index)
{
    FATAL_ASSERT(index <= _nRecords);
    // Asking for the row just past the end appends it: with 10 rows, index 10 grows each block to
    // 11 rows, while 11 fails the check above.
    if (index == _nRecords) {
        FATAL_ASSERT(canGrow());
        grow(_nRecords + 1);
    }
    return _blocks[0]->datap(index);
}

void DmFieldStorage::grow(unsigned n)
{
    FATAL_ASSERT(canGrow());
    for (int i = 0; i < _nBlocks; i++) _blocks[i]->grow(n);
    _nRecords = _blocks[0]->nItems();
    // The cached extremes are pointers handed out by the blocks and cover only the old rows, so
    // they cannot outlive a growth.
    _min = _max = nullptr;
}

Boolean DmFieldStorage::canGrow() const
{
    return _blocks[0]->canGrow();
}

Boolean DmFieldStorage::isEfficient() const
{
    return _blocks[0]->isEfficient();
}

DvColumnStorage* DmFieldStorage::convertToArrayColumnStorage()
{
    FATAL_ASSERT(_nBlocks==1);
    DvColumnStorage* block = _blocks[0];
    block->ref();  // the caller's reference, moved to the array storage
    DvColumnStorage* result = block->convertToArrayColumnStorage();
    // This may destroy the storage, so the result is fetched first and no member is touched
    // afterwards.
    unref();       // the caller's reference on this storage
    return result;
}

void* DmFieldStorage::array()
{
    FATAL_ASSERT(_nBlocks==1);
    _blocks[0] = _blocks[0]->convertToArrayColumnStorage();  // our reference moves
    return _blocks[0]->array();
}

const void* DmFieldStorage::min(dvCompareType ct)
{
    return extreme(ct, true);
}

const void* DmFieldStorage::max(dvCompareType ct)
{
    return extreme(ct, false);
}

const void* DmFieldStorage::extreme(dvCompareType ct, bool smallest)
{
    // A reference to the member, so the assignment at the end fills the right cache.
    const void*& cached = smallest ? _min : _max;
    if (ct == _extremesType && cached) return cached;
    if (ct != _extremesType) {
        // Both caches share one compare type, so a new type drops the minimum and the maximum
        // together.
        _extremesType = ct;
        _min = _max = nullptr;
    }
    dvCompareFunc compare = _type->compareFunc(ct, DV_NULLS_NULL);
    if (!compare) return nullptr;
    // A block without a usable extreme may answer with a null pointer or a null cell; neither may
    // reach compare as a value.
    auto none = [this](const void* cell) { return cell == nullptr || _type->isNull(cell); };
    const void* result = smallest ? _blocks[0]->min(ct) : _blocks[0]->max(ct);
    for (int b = 1; b < _nBlocks; b++) {
        const void* v = smallest ? _blocks[b]->min(ct) : _blocks[b]->max(ct);
        // A missing result gives way to whatever the next block has, and on a tie the earlier
        // block's cell stays. Block minima of null, 4 and 2 go from null to 4 to 2.
        if (none(result)) result = v;
        else if (!none(v) && (smallest ? compare(result, v) > 0 : compare(result, v) < 0)) result = v;
    }
    cached = result;
    return result;
}
