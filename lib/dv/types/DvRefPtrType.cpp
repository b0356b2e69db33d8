/*
 * Makes each non-null pointer cell own one reference: copying takes one for the target, and
 * freeing gives the cell's own back.
 */
#include "lib/dv/types/DvRefPtrType.h"

DV_BASE_SOURCE(DvRefPtrType, DvPtrType, "ref pointer")

DvRefPtrType::~DvRefPtrType() {}

void DvRefPtrType::freeData(void* cell) const
{
    DvBase* object = static_cast<DvBase*>(pointer(cell));
    if (object != nullptr) {
        setPointer(cell, nullptr);  // a second free finds nothing
        object->unref();
    }
}

// The target's old pointer is overwritten without an unref, so a target that holds a reference
// must go through freeData first.
void DvRefPtrType::copyValue(const void* source, void* target) const
{
    DvBase* object = static_cast<DvBase*>(pointer(source));
    if (object != nullptr) object->ref();
    setPointer(target, object);
}

void DvRefPtrType::copyValues(const void* source, void* target, dvCount n) const
{
    const char* from = static_cast<const char*>(source);
    char* to = static_cast<char*>(target);
    for (dvCount i = 0; i < n; i++) copyValue(from + i * sizeof(void*), to + i * sizeof(void*));
}
