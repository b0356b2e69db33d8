/*
 * Identifies classes by the addresses of static type records: isSameType compares two of them,
 * while isSubClass climbs the parent links until it meets id or the root's null parent.
 */
#include "lib/dv/misc/DvBase.h"

DvTypeInfo DvBase::_typeInfo = { nullptr };

DvTypeId DvBase::getTypeId() const
{
    return &_typeInfo;
}

Boolean DvBase::isSameType(const DvBase* other) const
{
    return other != nullptr && other->getTypeId() == getTypeId();
}

Boolean DvBase::isSubClass(DvTypeId id) const
{
    const DvTypeInfo* cur = static_cast<const DvTypeInfo*>(getTypeId());
    if (cur == nullptr) return false;
    while (cur != id) {
        cur = cur->parent;
        if (cur == nullptr) return false;
    }
    return true;
}
