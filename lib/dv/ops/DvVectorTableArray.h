// A table whose array variables are fixed-vector columns (one element per
// position along one or two dimensions), shown at a position: every vector
// column becomes a scalar column holding the element there, or a value
// interpolated between the neighbouring elements at a fractional position.
#ifndef LIB_DV_OPS_DVVECTORTABLEARRAY_H
#define LIB_DV_OPS_DVVECTORTABLEARRAY_H

#include <cstdint>

#include "lib/dv/misc/DvName.h"
#include "lib/dv/tables/DvTableArray.h"

class DvExp;

//! Vector table array over up to two dimensions.
class DvVectorTableArray : public DvTableArray {
    DV_BASE_HEADER(DvVectorTableArray)

public:
    //! Columns vectorColumns of tables shaped like sampleTable are vectors
    //! of the product of dimensionSizes elements, first dimension major.
    DvVectorTableArray(DvTable* sampleTable, unsigned nArrayDimensions, unsigned* dimensionSizes,
                       unsigned nVectorColumns, unsigned* vectorColumns);
    ~DvVectorTableArray() override;

    //! A new table (count 0, unnamed, no keys): vectorTable with each vector
    //! column replaced by its value at arrayIndices (one per dimension).
    DvTable* table(DvTable* vectorTable, const double* arrayIndices) override;

    //! The four neighbouring element numbers and the two fractions.
    void computeVectorIndicesAndFractionalOffsets(const double* arrayIndices, unsigned& a,
                                                  unsigned& b, unsigned& c, unsigned& d,
                                                  double& f0, double& f1) const;
    //! The interpolation expression of one vector column (count 0).
    DvExp* computeArrayColumnExp(DvTable* vectorTable, unsigned column, unsigned a, unsigned b,
                                 unsigned c, unsigned d, double f0, double f1) const;

private:
    uint32_t _nColumns;        //!< columns of every table passed in
    uint32_t _nDimensions;     //!< 0, 1 or 2
    char* _isVectorColumn;     //!< per column, 1 for a vector column
    uint32_t _nVectorColumns;  //!< number of vector columns
    DvName* _vectorNames;      //!< their names, ascending column order
    uint32_t _nElements;       //!< product of the sizes (1 without any)
    uint32_t* _dimensionSizes; //!< per dimension, or null
};

#endif
