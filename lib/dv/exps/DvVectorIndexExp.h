// One element of a vector-valued operand at a fixed position.
#ifndef LIB_DV_EXPS_DVVECTORINDEXEXP_H
#define LIB_DV_EXPS_DVVECTORINDEXEXP_H

#include "lib/dv/exps/DvVectorToValueExp.h"

//! Vector element node; its type is the element type.
class DvVectorIndexExp : public DvVectorToValueExp {
    DV_BASE_HEADER(DvVectorIndexExp)

public:
    //! Element index of child's value.
    DvVectorIndexExp(DvExp* child, dvCount index);
    ~DvVectorIndexExp() override;

    //! The element, copied; a value with too few elements (a short
    //! variable vector) gives the element type's zero.
    void* evaluateInternal(DvEvalState* state) override;
    //! The element position.
    dvCount index() const { return _index; }

private:
    dvCount _index;  //!< element position
};

#endif
