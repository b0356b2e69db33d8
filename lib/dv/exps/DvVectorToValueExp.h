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

    //! The operand's vector type, or null when it is no vector.
    DvVectorType* childVectorType() const { return _childVectorType; }

protected:
    //! Holds child; records DVE_EXPECTED_VECTOR when it is no vector.
    explicit DvVectorToValueExp(DvExp* child);

    DvExp* _child;                    //!< referenced operand
    DvVectorType* _childVectorType;   //!< the child's own type object, or null
};

#endif
