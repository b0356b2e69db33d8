#include "lib/dv/exps/DvVectorToValueExp.h"

#include "lib/dv/types/DvVectorType.h"

DV_BASE_SOURCE(DvVectorToValueExp, DvExp, "VectorToValueExp")

DvVectorToValueExp::DvVectorToValueExp(DvExp* child) : _child(nullptr), _childVectorType(nullptr)
{
    FATAL_ASSERT(child);
    setChild(_child, child);
    DvDataType* t = child->type();
    if (t != nullptr && t->isSubClass(DvVectorType::getClassTypeId()))
        _childVectorType = static_cast<DvVectorType*>(t);
    else if (_error == DVE_NO_ERROR)
        _error = DVE_EXPECTED_VECTOR;
}

DvVectorToValueExp::~DvVectorToValueExp()
{
    freeChild(_child);
}
