// Base of every table operator: configured once, applied many times. The
// key-generation mode decides whether a result inherits the source's keys.
#ifndef LIB_DV_OPS_DVOP_H
#define LIB_DV_OPS_DVOP_H

#include <cstdint>

#include "lib/dv/misc/DvBase.h"

//! Operator base.
class DvOp : public DvBase {
    DV_BASE_HEADER(DvOp)

public:
    //! What a result table gets of the source's key list.
    enum keyGeneration : int32_t {
        KEY_NONE = 0,            //!< no key list
        KEY_PRESERVE = 1,        //!< the source's key list, shared
        KEY_GENERATE = 2,        //!< accepted by no operator
        KEY_GENERATE_TABLE = 3   //!< accepted by no operator
    };

    DvOp() : _keyGeneration(KEY_NONE) {}
    ~DvOp() override;

    //! True for the modes this operator can honour.
    virtual int checkKeyGeneration(keyGeneration kg);
    //! Sets the mode (which must be honoured); returns the answer.
    int setKeyGeneration(keyGeneration kg);
    //! The current mode.
    keyGeneration getKeyGeneration() const { return _keyGeneration; }

protected:
    keyGeneration _keyGeneration;  //!< current mode
};

#endif
