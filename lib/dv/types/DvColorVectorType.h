// Colours: three floats (red, green, blue); null when the first component
// is the float null.
#ifndef LIB_DV_TYPES_DVCOLORVECTORTYPE_H
#define LIB_DV_TYPES_DVCOLORVECTORTYPE_H

#include "lib/dv/types/DvFixedVectorType.h"

//! Colour cell type.
class DvColorVectorType : public DvFixedVectorType {
    DV_BASE_HEADER(DvColorVectorType)

public:
    DvColorVectorType();
    ~DvColorVectorType() override;

    //! True when the first component is the float null.
    static Boolean isNullColor(const void* cell);

    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    //! Stores the neutral grey 0.8, 0.8, 0.8.
    void safeZeroValue(void* cell) const override;
    //! A shared neutral grey cell.
    const void* safeZerop() const override;
};

#endif
