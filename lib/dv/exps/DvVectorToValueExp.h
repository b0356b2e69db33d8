// Base of the nodes that turn a vector-valued operand into one scalar.
#ifndef LIB_DV_EXPS_DVVECTORTOVALUEEXP_H
#define LIB_DV_EXPS_DVVECTORTOVALUEEXP_H

#include "lib/dv/exps/DvExp.h"

class DvVectorType;

//! Abstract vector-to-scalar node.
class DvVectorToValueExp : public DvExp {
    DV_BASE_HEADER(DvVectorToValueExp)

public:
    ~DvVectorToValueExp() override;

    //! The operand's vector type as it is now, or null when it is no
    //! vector. Asked again after each evaluation: a name reference adopts
    //! its column's type object and drops the one it was built with.
    DvVectorType* childVectorType() const;

protected:
    //! Holds child; records DVE_EXPECTED_VECTOR when it is no vector.
    explicit DvVectorToValueExp(DvExp* child);

    DvExp* _child;  //!< referenced operand
};

#endif
