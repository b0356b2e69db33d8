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
