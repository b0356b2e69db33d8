// Fixed-width scalar types shared by every part of the data library.
#ifndef LIB_DV_MISC_DVTYPES_H
#define LIB_DV_MISC_DVTYPES_H

#include <cstdint>

//! Unsigned size of a cell or buffer in bytes.
typedef uint32_t dvSize;
//! Unsigned count or index of rows, elements or entries.
typedef uint32_t dvCount;
//! A dvCount that means "none".
constexpr dvCount DV_COUNT_NONE = 0xFFFFFFFFu;
//! Library error code: 0 or a negative DVE_ code.
typedef int dvError;
//! Truth value of predicates (same type as the X toolkit's Boolean).
typedef char Boolean;
//! Identity of a class's type record.
typedef const void* DvTypeId;

#endif
