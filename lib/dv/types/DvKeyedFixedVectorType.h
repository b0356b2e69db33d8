// Fixed vectors with one element per row of a key table.
#ifndef LIB_DV_TYPES_DVKEYEDFIXEDVECTORTYPE_H
#define LIB_DV_TYPES_DVKEYEDFIXEDVECTORTYPE_H

#include "lib/dv/types/DvFixedVectorType.h"

class DvTable;

//! Keyed fixed vector cell type.
class DvKeyedFixedVectorType : public DvFixedVectorType {
    DV_BASE_HEADER(DvKeyedFixedVectorType)

public:
    //! One element of subType per row of key (not null; referenced).
    DvKeyedFixedVectorType(DvDataType* subType, DvTable* key);
    ~DvKeyedFixedVectorType() override;

    //! Same class, element type, count and key table.
    Boolean isSameType(const DvBase* other) const override;
    //! The key table.
    DvTable* getKeyTable() const { return _keyTable; }

private:
    DvTable* _keyTable;  //!< referenced
};

#endif
