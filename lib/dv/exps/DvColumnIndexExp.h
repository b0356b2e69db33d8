// A leaf reading the cell of the evaluated row in the column at a position.
#ifndef LIB_DV_EXPS_DVCOLUMNINDEXEXP_H
#define LIB_DV_EXPS_DVCOLUMNINDEXEXP_H

#include "lib/dv/exps/DvExp.h"

//! Column reference by position.
class DvColumnIndexExp : public DvExp {
    DV_BASE_HEADER(DvColumnIndexExp)

public:
    //! Column column read with type.
    DvColumnIndexExp(dvCount column, DvDataType* type);
    //! Column whichColumnIndex with the type of that column of sampleTable.
    DvColumnIndexExp(dvCount whichColumnIndex, DvTable* sampleTable);
    ~DvColumnIndexExp() override;

    void* evaluateInternal(DvEvalState* state) override;
    //! The column position.
    dvCount columnIndex() const { return _columnIndex; }

private:
    dvCount _columnIndex;  //!< position in the evaluated table
};

#endif
