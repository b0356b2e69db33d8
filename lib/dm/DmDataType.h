// A double cell type that can carry up to five dimensions, each the rows of
// a key variable's table: one column of this type then stands for a field
// with a whole column of values per element (every combination of
// dimension indices), held in a DmFieldStorage.
#ifndef LIB_DM_DMDATATYPE_H
#define LIB_DM_DMDATATYPE_H

#include "lib/dm/DmIndexList.h"
#include "lib/dv/types/DvDoubleType.h"

class CfVarList;
class DvColumn;

//! Multi-dimensional double type.
class DmDataType : public DvDoubleType {
    DV_BASE_HEADER(DmDataType)

public:
    //! No dimensions: one element.
    DmDataType();
    ~DmDataType() override;

    //! Sets the dimensions once: one key variable each, the first varying
    //! slowest.
    void setDimensions(CfVarList* dimensions);
    //! The column of one element of a field column of this type (the
    //! column itself without dimensions; else a new column over the
    //! element's block).
    DvColumn* getElementColumn(DvColumn* column, DmIndexList& indices);

    //! Number of elements: the product of the dimension sizes.
    unsigned nArrayValues() const { return _nArrayValues; }
    //! The dimensions, or null.
    CfVarList* getDimensions() const { return _dimensions; }
    //! The stride of each dimension (none without dimensions).
    const DmIndexList& getFactors() const { return _factors; }

private:
    CfVarList* _dimensions;   //!< held, or null
    unsigned _nArrayValues;   //!< elements
    DmIndexList _factors;     //!< stride of each dimension
};

#endif
