// Codes of the cell types that the binary data file can store. A type has
// a code only when it is exactly that class; subclasses count as other.
#ifndef LIB_DV_STREAMOPS_DVTYPECODES_H
#define LIB_DV_STREAMOPS_DVTYPECODES_H

#include "lib/dv/misc/DvTypes.h"

class DvDataType;

//! Type codes written into the binary data file, one per attribute.
enum dvDataTypeEnum {
    DV_TE_INT = 0,
    DV_TE_FLOAT = 1,
    DV_TE_DOUBLE = 2,
    DV_TE_STRING = 3,
    DV_TE_UNIQUE_STRING = 4,
    DV_TE_FIXED_STRING = 5,
    DV_TE_DATE_TIME = 6,
    DV_TE_KEY_INDEX = 8,
    DV_TE_FIXED_VECTOR = 9,
    DV_TE_KEYED_FIXED_VECTOR = 10,
    DV_TE_VARIABLE_VECTOR = 11,
    DV_TE_OTHER = 12
};

//! The code the file writes for an attribute that has no type.
constexpr int DV_TE_NO_TYPE = 13;

//! The code of the class whose type record is typeId, else DV_TE_OTHER.
dvDataTypeEnum dvToTE(DvTypeId typeId);
//! The code of a type (DV_TE_NO_TYPE for null).
int dvTypeCode(const DvDataType* type);
//! The type record of a code's class (codes 0 to 6); else -5.
dvError dvToTypeId(dvDataTypeEnum code, void** typeId);
//! A new type object (count 0) of a code's class (codes 0 to 6); else -5
//! and type unchanged.
dvError dvToType(dvDataTypeEnum code, DvDataType** type);

#endif
