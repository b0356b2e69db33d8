// The cell type of the position columns the coordinate layouts compute: a
// multi-dimensional double without dimensions that takes any value that
// has a double form.
#ifndef LIB_DM_DMNUMBERTYPE_H
#define LIB_DM_DMNUMBERTYPE_H

#include "lib/dm/DmDataType.h"

//! Number type.
class DmNumberType : public DmDataType {
    DV_BASE_HEADER(DmNumberType)

public:
    DmNumberType();
    ~DmNumberType() override;

    //! The double conversion from a type with a double form, else none.
    convFunc convertFunc(const DvDataType* sourceType, char losslessOnly) const override;
};

#endif
