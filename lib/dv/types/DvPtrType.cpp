/*
 * Keeps a plain pointer in a cell's bytes; copying, zeroing and the zero test go through pointer
 * and setPointer.
 */
#include "lib/dv/types/DvPtrType.h"

#include <cstring>

DV_BASE_SOURCE(DvPtrType, DvDataType, "pointer")

DvPtrType::~DvPtrType() {}

void* DvPtrType::pointer(const void* cell)
{
    void* p;
    // Copying bytes reads the cell whatever its alignment or declared type.
    std::memcpy(&p, cell, sizeof p);
    return p;
}

void DvPtrType::setPointer(void* cell, void* p)
{
    std::memcpy(cell, &p, sizeof p);
}

void DvPtrType::copyValue(const void* source, void* target) const { setPointer(target, pointer(source)); }
void DvPtrType::zeroValue(void* cell) const { setPointer(cell, nullptr); }
Boolean DvPtrType::isntZero(const void* cell) const { return pointer(cell) != nullptr; }
