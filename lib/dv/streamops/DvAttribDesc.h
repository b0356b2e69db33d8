// One attribute of a record schema: a name and a cell type. Descriptors
// are shared between schemas copied from one another.
#ifndef LIB_DV_STREAMOPS_DVATTRIBDESC_H
#define LIB_DV_STREAMOPS_DVATTRIBDESC_H

#include "lib/dv/misc/DvBase.h"
#include "lib/dv/misc/DvName.h"

class DvDataType;

//! Attribute descriptor.
class DvAttribDesc : public DvBase {
    DV_BASE_HEADER(DvAttribDesc)

public:
    //! No name, no type.
    DvAttribDesc();
    //! Releases the type.
    ~DvAttribDesc() override;

    //! Replaces the type (referenced; may be null).
    void setType(DvDataType* newType);

    DvName name;       //!< assigned by the creator
    DvDataType* type;  //!< referenced by the descriptor, or null
};

#endif
