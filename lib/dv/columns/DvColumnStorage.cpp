#include "lib/dv/columns/DvColumnStorage.h"

#include <cstdlib>

#include "lib/dv/columns/DvArrayColumnStorage.h"

DV_BASE_SOURCE(DvColumnStorage, DvBase, "ColumnStorage")

DvColumnStorage::DvColumnStorage(DvDataType* type) : _type(type)
{
    FATAL_ASSERT(type);
    _type->ref();
}

DvColumnStorage::~DvColumnStorage()
{
    _type->unref();
}

void DvColumnStorage::grow(unsigned) { FATAL_ASSERT_TEXT("FALSE"); }
Boolean DvColumnStorage::canGrow() const { return false; }
Boolean DvColumnStorage::isEfficient() const { return false; }

void* DvColumnStorage::array()
{
    FATAL_ASSERT_TEXT("FALSE");
}

const void* DvColumnStorage::extreme(dvCompareType ct, int sign)
{
    dvCompareFunc compare = _type->compareFunc(ct, DV_NULLS_NULL);
    if (compare == nullptr) return nullptr;
    // Starting from the first cell rather than the type's shared null
    // gives the same answer and also serves types without a shared null.
    const void* best = nullptr;
    unsigned n = nItems();
    for (unsigned i = 0; i < n; i++) {
        const void* cell = datap(i);
        if (best == nullptr || _type->isNull(best)) {
            best = cell;
        } else if (!_type->isNull(cell)) {
            int r = compare(best, cell);
            if (sign > 0 ? r > 0 : r < 0) best = cell;
        }
    }
    if (best == nullptr || _type->isNull(best)) return _type->nullOrZerop();
    return best;
}

const void* DvColumnStorage::min(dvCompareType ct) { return extreme(ct, 1); }
const void* DvColumnStorage::max(dvCompareType ct) { return extreme(ct, -1); }

void* DvColumnStorage::createArray()
{
    unsigned n = nItems();
    size_t cell = _type->size();
    char* cells = static_cast<char*>(std::malloc(n ? n * cell : 1));
    FATAL_ASSERT(cells != nullptr);
    for (unsigned i = 0; i < n; i++) _type->copyValue(datap(i), cells + i * cell);
    return cells;
}

DvColumnStorage* DvColumnStorage::convertToArrayColumnStorage()
{
    unsigned n = nItems();  // a storage that hands its array over is left empty
    void* cells = createArray();
    DvArrayColumnStorage* result = new DvArrayColumnStorage(_type, n, cells);
    result->ref();
    unref();  // the caller's reference moves to the result
    return result;
}
