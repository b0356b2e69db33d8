/*
 * Keeps shared columns under an optional name, together with a key list. Named tables link
 * themselves into a ring at construction and leave it at destruction, and findTable walks that
 * ring. The row count is read from the first column rather than stored.
 */
#include "lib/dv/tables/DvTable.h"

#include <cstring>

DV_BASE_SOURCE(DvTable, DvPathEntry, "Table")

DvTypeId DvTable::_summaryTableTypeId = nullptr;

namespace {
// Sentinel of the ring of named tables; lives for the whole process.
DvTable* registry = nullptr;
}  // namespace

DvTable::DvTable(DvName name, unsigned nColumns)
    : _columns(nColumns), _name(name), _lastHit(0), _keys(nullptr), _lookupForward(true),
      _next(nullptr), _prev(nullptr)
{
    // Unnamed tables stay out of the ring; this return also ends the recursion when the sentinel
    // below is built with a null name.
    if (_name.isNull()) return;
    if (registry == nullptr) {
        registry = new DvTable(DvName(), 4);
        registry->_next = registry->_prev = registry;
    }
    _prev = registry;
    _next = registry->_next;
    registry->_next->_prev = this;
    registry->_next = this;
}

DvTable::~DvTable()
{
    if (_next != nullptr) {
        _prev->_next = _next;
        _next->_prev = _prev;
    }
    if (_keys) _keys->unref();
}

DvTable* DvTable::create(DvName name, unsigned nColumns)
{
    return new DvTable(name, nColumns);
}

DvTable* DvTable::findTable(DvName name)
{
    FATAL_ASSERT(name);
    if (registry == nullptr) return nullptr;
    for (DvTable* t = registry->_next; t != registry; t = t->_next)
        if (t->_name == name) return t;
    return nullptr;
}

unsigned DvTable::nRows() const
{
    return nColumns() ? column(0)->nItems() : 0;
}

DvTable* DvTable::copy(unsigned extraColumns, DvName name)
{
    DvTable* result = create(name, nColumns() + extraColumns);
    copyColumns(result);
    return result;
}

void DvTable::copyColumns(DvTable* dest)
{
    // The column objects are shared, not duplicated, so a cell changed through one table shows in
    // the other.
    for (unsigned i = 0; i < nColumns(); i++) dest->addColumn(column(i));
}

void DvTable::arrayAllColumns()
{
    for (unsigned i = 0; i < nColumns(); i++) column(i)->array();
}

void DvTable::makeEfficient()
{
    for (unsigned i = 0; i < nColumns(); i++) column(i)->makeEfficient();
}

void DvTable::setKeys(const unsigned* indices, unsigned n, DvTable* keyTable)
{
    setKeys(new DvKeyList(indices, n, keyTable));
}

void DvTable::setKeys(DvKeyList* keys)
{
    if (keys != nullptr && _summaryTableTypeId != nullptr && isSubClass(_summaryTableTypeId))
        FATAL_ASSERT_TEXT("!isSubClass(DvSummaryTable::getClassTypeId())");
    // Referencing before releasing keeps the list alive when the same one is set again.
    if (keys) keys->ref();
    if (_keys) _keys->unref();
    _keys = keys;
}

void DvTable::getStringDescription(DvPath*, unsigned, char*& string, char**&, unsigned&)
{
    // The strdup copy is the caller's to free; an unnamed table leaves string untouched.
    if (!_name.isNull()) string = strdup(_name);
}
