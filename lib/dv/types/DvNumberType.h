// Common base of the number types, with the thousands-separator routine.
#ifndef LIB_DV_TYPES_DVNUMBERTYPE_H
#define LIB_DV_TYPES_DVNUMBERTYPE_H

#include <cstddef>

#include "lib/dv/types/DvDataType.h"

//! Abstract number type.
class DvNumberType : public DvDataType {
    DV_BASE_HEADER(DvNumberType)

public:
    ~DvNumberType() override;

    //! Copies a printed number, inserting "," between groups of three digits
    //! of its integer part (ended by any of stopChars). target needs room for
    //! strlen(source) * 4 / 3 + 2 bytes.
    static void commafy(const char* source, char* target, const char* stopChars);

    //! Size of the text buffers of the number types.
    static constexpr size_t BUF_SIZE = 1024;

protected:
    DvNumberType() {}
};

#endif
