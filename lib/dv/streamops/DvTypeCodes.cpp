/*
 * Translates between cell type classes and the codes stored in the binary data file. dvToTE and
 * dvTypeCode search one table from class to code, dvToTypeId indexes the same table the other way,
 * and dvToType creates objects through its own switch. A type added for reading therefore has to
 * be handled in both the table and the switch.
 */
#include "lib/dv/streamops/DvTypeCodes.h"

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvKeyedFixedVectorType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

struct Entry {
    dvDataTypeEnum code;
    DvTypeId id;
};

// In code order; the first exact match wins.
const Entry entries[] = {
    {DV_TE_INT, DvIntType::getClassTypeId()},
    {DV_TE_FLOAT, DvFloatType::getClassTypeId()},
    {DV_TE_DOUBLE, DvDoubleType::getClassTypeId()},
    {DV_TE_STRING, DvStringType::getClassTypeId()},
    {DV_TE_UNIQUE_STRING, DvUniqueStringType::getClassTypeId()},
    {DV_TE_FIXED_STRING, DvFixedStringType::getClassTypeId()},
    {DV_TE_DATE_TIME, DvDateTimeType::getClassTypeId()},
    {DV_TE_KEY_INDEX, DvKeyIndexType::getClassTypeId()},
    {DV_TE_FIXED_VECTOR, DvFixedVectorType::getClassTypeId()},
    {DV_TE_KEYED_FIXED_VECTOR, DvKeyedFixedVectorType::getClassTypeId()},
    {DV_TE_VARIABLE_VECTOR, DvVariableVectorType::getClassTypeId()},
};

}  // namespace

dvDataTypeEnum dvToTE(DvTypeId typeId)
{
    for (const Entry& e : entries)
        if (e.id == typeId) return e.code;
    return DV_TE_OTHER;
}

int dvTypeCode(const DvDataType* type)
{
    // The result is an int because DV_TE_NO_TYPE is a constant outside dvDataTypeEnum.
    return type ? dvToTE(type->getTypeId()) : DV_TE_NO_TYPE;
}

dvError dvToTypeId(dvDataTypeEnum code, void** typeId)
{
    // Position equals code only up to DV_TE_DATE_TIME, so the order of those entries matters: code
    // 3 reads entries[3], the string type. DV_TE_KEY_INDEX is 8 but sits at position 7.
    if (code < DV_TE_INT || code > DV_TE_DATE_TIME) return DVE_INCOMPATIBLE_TYPE;
    *typeId = const_cast<void*>(entries[code].id);
    return DVE_NO_ERROR;
}

dvError dvToType(dvDataTypeEnum code, DvDataType** type)
{
    switch (code) {
    case DV_TE_INT: *type = new DvIntType; break;
    case DV_TE_FLOAT: *type = new DvFloatType; break;
    case DV_TE_DOUBLE: *type = new DvDoubleType; break;
    case DV_TE_STRING: *type = new DvStringType; break;
    case DV_TE_UNIQUE_STRING: *type = new DvUniqueStringType; break;
    // The code carries no constructor argument, so 1 is passed whatever type the code was derived
    // from.
    case DV_TE_FIXED_STRING: *type = new DvFixedStringType(1); break;
    case DV_TE_DATE_TIME: *type = new DvDateTimeType; break;
    default: return DVE_INCOMPATIBLE_TYPE;
    }
    return DVE_NO_ERROR;
}
